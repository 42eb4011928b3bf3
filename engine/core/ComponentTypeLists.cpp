/*
 * Keeps, for each kind and component type that was asked about, an array of the matching
 * components. Nothing is kept for a type until Of is called for it. That call walks the object
 * store once, and from then on Add and Remove maintain the array in constant time through the slot
 * number stored in each component. Those two only mark the order as lost, and the next Of call
 * sorts the array, so many changes between two questions cost one sort.
 */
#include "engine/core/ComponentTypeLists.h"

#include "engine/core/Component.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <cassert>
#include <utility>

namespace tessel
{
namespace
{
// The lists start with room for a busy scene, so that steady play does not grow them.
constexpr std::size_t ReservedComponents = 512;
// Shared by all instances, because the index is stored in the type itself. A type keeps its number
// when lists are cleared or another instance asks about it.
int NextListIndex = 0;
} // namespace

bool ComponentTypeLists::Belongs(Kind kind, const Component& component)
{
    // The owner is checked for null before it is asked whether it is a template. Live adds bLive
    // to the same conditions.
    return component.IsAlive() && component.Owner && !component.Owner->IsTemplate() &&
           (kind == Existing || component.bLive);
}

void ComponentTypeLists::Add(Kind kind, Component& component)
{
    const int index = component.Type ? component.Type->ListIndex : -1;
    std::vector<List>& lists = Lists[kind];
    // A type can have an index while this kind's array is still too short for it: if only Existing
    // was asked about, Lists[Live] has not grown yet.
    if (index < 0 || index >= static_cast<int>(lists.size()) || !Belongs(kind, component))
    {
        return;
    }
    List& list = lists[static_cast<std::size_t>(index)];
    int& slot = component.TypeListSlots[kind];
    // A list that is not kept yet needs no entry, since Of will find the component in its walk. A
    // slot of 0 or more means it is already listed.
    if (!list.bKept || slot >= 0)
    {
        return;
    }
    slot = static_cast<int>(list.Items.size());
    list.Items.push_back(&component);
    list.bInOrder = false;
}

void ComponentTypeLists::Remove(Kind kind, Component& component)
{
    int& slot = component.TypeListSlots[kind];
    if (slot < 0)
    {
        return;
    }
    List& list = Lists[kind][static_cast<std::size_t>(component.Type->ListIndex)];
    const auto place = static_cast<std::size_t>(slot);
    assert(place < list.Items.size() && list.Items[place] == &component);
    // The last item fills the gap: removing A from [A, B, C] leaves [C, B]. When the component is
    // itself last, the next line writes its own slot again, so the slot may be reset to -1 only
    // afterwards.
    list.Items[place] = list.Items.back();
    list.Items[place]->TypeListSlots[kind] = slot;
    list.Items.pop_back();
    slot = -1;
    list.bInOrder = false;
}

void ComponentTypeLists::Clear()
{
    for (std::vector<List>& lists : Lists)
    {
        for (List& list : lists)
        {
            for (Component* component : list.Items)
            {
                component->TypeListSlots[&lists - Lists] = -1;
            }
        }
        lists.clear();
    }
}

const std::vector<Component*>& ComponentTypeLists::Of(Kind kind, const ComponentType& type,
                                                      const std::vector<std::unique_ptr<SceneObject>>& objects)
{
    if (type.ListIndex < 0)
    {
        type.ListIndex = NextListIndex++;
    }
    std::vector<List>& lists = Lists[kind];
    const auto index = static_cast<std::size_t>(type.ListIndex);
    if (index >= lists.size())
    {
        lists.resize(index + 1);
    }
    List& list = lists[index];
    if (!list.bKept)
    {
        list.bKept = true;
        list.Items.reserve(ReservedComponents);
        for (const auto& object : objects)
        {
            if (!object || !object->IsAlive())
            {
                continue;
            }
            for (const SceneObject::ComponentSlot& slot : object->Components)
            {
                if (slot.Type == &type && Belongs(kind, *slot.Part))
                {
                    slot.Part->TypeListSlots[kind] = static_cast<int>(list.Items.size());
                    list.Items.push_back(slot.Part.get());
                }
            }
        }
        list.bInOrder = false;
    }
    if (!list.bInOrder)
    {
        // Objects keep their relative places when the store is compacted, so the order
        // stays right until a component joins or leaves.
        const auto orderOf = [](const Component* component) {
            const SceneObject& owner = *component->Owner;
            std::size_t place = 0;
            while (place < owner.Components.size() && owner.Components[place].Part.get() != component)
            {
                ++place;
            }
            return std::pair{owner.StoreIndex, place};
        };
        std::sort(list.Items.begin(), list.Items.end(),
                  [&orderOf](const Component* a, const Component* b) { return orderOf(a) < orderOf(b); });
        for (std::size_t i = 0; i < list.Items.size(); ++i)
        {
            // Sorting moved the items, and Remove finds a component by its slot, so the slots are
            // written anew.
            list.Items[i]->TypeListSlots[kind] = static_cast<int>(i);
        }
        list.bInOrder = true;
    }
    return list.Items;
}
} // namespace tessel
