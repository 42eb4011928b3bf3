#pragma once
// A launchable perk: the bomb or the doubler (two templates of this one component, told
// apart by Type). It shows its trail in flight and is removed with its effect when it
// reaches a "Faraway" object; the cube it hits does the rest.
#include "engine/physics/ContactListener.h"
#include "game/core/CObject.h"

namespace tessel::game
{
class Perk : public CObject, public tessel::IContactListener
{
public:
    Perk() = default;
    Perk(const Perk&) = default;

    // Optional flight trail.
    tessel::Handle<tessel::SceneObject> Trail;

    void OnInputEnded(const glm::vec3& StartForce) override;
    void OnEnable() override;
    void OnContactBegin(const tessel::Contact& contact) override;
    void RemapReferences(const tessel::CloneMap& map) override;
};
} // namespace tessel::game
