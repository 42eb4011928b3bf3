#pragma once
// What the engine knows of a component type: its name, how to copy one (for cloning),
// which per-frame callbacks it overrides (only those are scheduled), and whether it listens
// to physics contacts (so the physics world looks only at such components).
#include "engine/core/TypeName.h"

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
};

struct ComponentType
{
    std::string_view Name;
    // Copies a component of this type (fields only, no owner); null when the type cannot be copied.
    Component* (*Clone)(const Component& source) = nullptr;
    std::uint32_t Callbacks = 0;
};

template <class T>
const ComponentType& ComponentTypeOf();
} // namespace tessel
