#pragma once
// While a scene object is cloned, maps each original object (the scene objects and
// components of the cloned tree) to its copy. Components remap the references they hold
// into the tree, so that a clone points at its own parts and not at the original's.
#include "engine/core/Handle.h"

#include <utility>
#include <vector>

namespace tessel
{
class CloneMap
{
public:
    void Add(const Object& original, Object& copy) { Pairs.emplace_back(original.GetId(), &copy); }

    // The copy of `original`, or nullptr when it is not part of the cloned tree.
    Object* Find(ObjectId original) const
    {
        for (const auto& [id, copy] : Pairs)
        {
            if (id == original)
            {
                return copy;
            }
        }
        return nullptr;
    }

    // Points `handle` at the copy of its object when that object was cloned too.
    template <class T>
    void Remap(Handle<T>& handle) const
    {
        if (Object* copy = Find(handle.GetId()))
        {
            handle = Handle<T>(static_cast<T*>(copy));
        }
    }
    template <class T>
    void Remap(T*& pointer) const
    {
        if (pointer)
        {
            if (Object* copy = Find(pointer->GetId()))
            {
                pointer = static_cast<T*>(copy);
            }
        }
    }

private:
    std::vector<std::pair<ObjectId, Object*>> Pairs;
};
} // namespace tessel
