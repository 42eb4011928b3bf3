#pragma once
// The volume at the near end of the field: a cube entering it ends the game. Perks are
// ignored.
#include "engine/physics/ContactListener.h"
#include "engine/core/Component.h"

namespace tessel::game
{
class DeadEndTrigger : public tessel::Component, public tessel::IContactListener
{
public:
    void OnTriggerEnter(tessel::Collider& other) override;
};
} // namespace tessel::game
