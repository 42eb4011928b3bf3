#pragma once
// What the engine knows of a component type: its name, how to copy one (for cloning),
// which per-frame callbacks it overrides (only those are scheduled), and whether it listens
// to physics contacts and to which of them (so the physics world looks only at such
// components), and a memo of its casts (see ComponentCastMemo).
#include "engine/core/TypeName.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <type_traits>

namespace tessel
{
class Component;

enum ComponentCallback : std::uint32_t
{
    CallsUpdate = 1u << 0,
    CallsLateUpdate = 1u << 1,
    CallsFixedUpdate = 1u << 2,
    // The type declares `using ContactListenerTag = ...` (it listens to physics contacts).
    ListensToContacts = 1u << 3,
    // Which of the listener's callbacks the type overrides.
    HearsContactBegin = 1u << 4,
    HearsContactStay = 1u << 5,
    HearsTriggerEnter = 1u << 6,
    // Hears OnContactStay also while both sides of the pair rest (see ContactListener.h).
    HearsRestingStay = 1u << 7,
};

// Casts of components of one type to the types they are looked up as (GetComponent and
// the like). For a given most-derived type a base lies at a fixed offset, so RTTI is asked
// once per pair of types and the answer kept here; look-ups run every physics step.
struct ComponentCastMemo
{
    struct Entry
    {
        const void* Target = nullptr; // the key of the type cast to (detail::CastKey)
        std::ptrdiff_t Offset = 0;
        bool bMatches = false;
    };
    // Looked up by the key's address: an entry at the key's own slot or the one after it.
    static constexpr int Size = 16;
    Entry Entries[Size];

    static int SlotOf(const void* key)
    {
        // Keys are bytes next to each other: mixed (Fibonacci hashing) before taking the slot.
        const auto address = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(key));
        const std::uint64_t mixed = address * 0x9E3779B97F4A7C15ull;
        return static_cast<int>(mixed >> 60); // 16 slots
    }
    static_assert(Size == 16, "SlotOf takes the top four bits");
};

struct ComponentType
{
    std::string_view Name;
    // Copies a component of this type (fields only, no owner); null when the type cannot be copied.
    Component* (*Clone)(const Component& source) = nullptr;
    std::uint32_t Callbacks = 0;
    // For types that listen to contacts: a component of this type as the listener interface
    // its type names in ContactListenerTag (to be cast back to exactly that type); else null.
    void* (*AsContactListener)(Component& component) = nullptr;
    mutable ComponentCastMemo Casts{};
    // Index of the engine's lists of components of this type (ComponentTypeLists), given
    // when one is first asked for; -1 until then.
    mutable int ListIndex = -1;
};

template <class T>
const ComponentType& ComponentTypeOf();
} // namespace tessel
