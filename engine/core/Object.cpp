/*
 * Hands out and withdraws the identities that handles resolve through. Constructing an Object
 * takes a table slot, and MarkDestroyed, called early or from the destructor, gives it up exactly
 * once.
 */
#include "engine/core/Object.h"

namespace tessel
{
namespace detail
{
ObjectId ObjectTable::Register(Object* object)
{
    std::vector<ObjectSlot>& slots = Slots();
    std::vector<std::uint32_t>& freeSlots = FreeSlots();
    std::uint32_t index;
    if (!freeSlots.empty())
    {
        index = freeSlots.back();
        freeSlots.pop_back();
    }
    else
    {
        index = static_cast<std::uint32_t>(slots.size());
        slots.emplace_back();
    }
    slots[index].Target = object;
    // A reused slot keeps the generation that Release raised: after {5, 1} is released, the next
    // object there gets {5, 2}.
    return ObjectId{index, slots[index].Generation};
}

void ObjectTable::Release(ObjectId id)
{
    std::vector<ObjectSlot>& slots = Slots();
    assert(id.Index != 0 && id.Index < slots.size() && slots[id.Index].Generation == id.Generation);
    ObjectSlot& slot = slots[id.Index];
    slot.Target = nullptr;
    // A new generation invalidates every handle to the old one; a slot whose counter
    // would wrap is retired instead of reused.
    if (++slot.Generation != 0)
    {
        FreeSlots().push_back(id.Index);
    }
}

// The 1 is slot 0, which names no object and is never handed out.
std::size_t ObjectTable::LiveCount() { return Slots().size() - 1 - FreeSlots().size(); }
} // namespace detail

Object::Object() : Id(detail::ObjectTable::Register(this)) {}

Object::Object(const Object&) : Id(detail::ObjectTable::Register(this)) {}

Object::~Object()
{
    // A second Release could hit a slot that already belongs to another object.
    if (bAlive)
    {
        MarkDestroyed();
    }
}

void Object::MarkDestroyed()
{
    if (bAlive)
    {
        bAlive = false;
        detail::ObjectTable::Release(Id);
    }
}
} // namespace tessel
