#pragma once
// Lists of the components of one type, kept by the engine so that look-ups by type do not
// visit every object: for each type asked for, the components that exist (alive, on an
// object that is not a template) and those that are live (enabled on an object active in
// the hierarchy). A list is made on the first question about its type, from the objects
// there are then, and kept from then on as components come and go; when asked for after
// a change it is put back into FindObjectsOfType's order (objects in creation order, then
// the components of each in their order), so that answers match a walk over the objects.
// A list holds exactly one type: look-ups through it are for final types only.
#include <memory>
#include <vector>

namespace tessel
{
class Component;
class SceneObject;
struct ComponentType;

class ComponentTypeLists
{
public:
    enum Kind
    {
        Existing = 0,
        Live = 1,
        KindCount = 2
    };

    ComponentTypeLists() = default;
    ComponentTypeLists(const ComponentTypeLists&) = delete;
    ComponentTypeLists& operator=(const ComponentTypeLists&) = delete;

    // The components of `type` of that kind, in order; `objects` is the engine's store,
    // looked through when the list is first made.
    const std::vector<Component*>& Of(Kind kind, const ComponentType& type,
                                      const std::vector<std::unique_ptr<SceneObject>>& objects);
    // A component of a type with a list started to exist / to be live, or stopped.
    void Add(Kind kind, Component& component);
    void Remove(Kind kind, Component& component);
    void Clear();

private:
    struct List
    {
        std::vector<Component*> Items;
        bool bKept = false;
        bool bInOrder = true;
    };
    static bool Belongs(Kind kind, const Component& component);

    std::vector<List> Lists[KindCount];
};
} // namespace tessel
