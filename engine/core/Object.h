#pragma once
// Base of everything the engine creates and destroys: scene objects and components.
// Each live object holds a slot in one process-wide table; handles (Handle.h) name the
// slot and its generation, so a handle to a destroyed object reads as empty and can
// never reach a later object that reuses the slot.
#include <cassert>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tessel
{
class Object;

struct ObjectId
{
    std::uint32_t Index = 0; // 0 names no object
    std::uint32_t Generation = 0;

    friend bool operator==(const ObjectId&, const ObjectId&) = default;
    explicit operator bool() const { return Index != 0; }
};

namespace detail
{
struct ObjectSlot
{
    Object* Target = nullptr;
    std::uint32_t Generation = 1;
};

class ObjectTable
{
public:
    static ObjectId Register(Object* object);
    // The object is gone: handles to `id` read as empty from now on.
    static void Release(ObjectId id);
    static Object* Resolve(ObjectId id)
    {
        const std::vector<ObjectSlot>& slots = Slots();
        if (id.Index == 0 || id.Index >= slots.size())
        {
            return nullptr;
        }
        const ObjectSlot& slot = slots[id.Index];
        return slot.Generation == id.Generation ? slot.Target : nullptr;
    }
    static std::size_t LiveCount();

private:
    static std::vector<ObjectSlot>& Slots()
    {
        static std::vector<ObjectSlot> slots(1);
        return slots;
    }
    static std::vector<std::uint32_t>& FreeSlots()
    {
        static std::vector<std::uint32_t> freeSlots;
        return freeSlots;
    }
};
} // namespace detail

class Object
{
public:
    virtual ~Object();
    Object& operator=(const Object&) = delete;

    // Name shown in logs: a scene object's own name, a component's object's name.
    virtual std::string_view GetName() const = 0;
    ObjectId GetId() const { return Id; }
    // False from the moment the object is destroyed (even when its memory is freed later).
    bool IsAlive() const { return bAlive; }
    // True once a deferred destroy was asked for (the object is still alive until it runs).
    bool IsDestroyQueued() const { return bDestroyQueued; }

protected:
    Object();
    // A copy is a new object with an identity of its own.
    Object(const Object&);
    // Ends the object's identity: every handle to it reads as empty afterwards.
    void MarkDestroyed();
    void MarkDestroyQueued() { bDestroyQueued = true; }

private:
    ObjectId Id;
    bool bAlive = true;
    bool bDestroyQueued = false;
};
} // namespace tessel
