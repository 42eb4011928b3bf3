#pragma once
// Re-reports every persisting contact between its cube and another cube to the cube's
// merge test, so that two equal cubes resting against each other merge once their speeds
// differ. Disabled during the cube's contact pause.
#include "engine/physics/ContactListener.h"
#include "game/core/CubeCollider.h"

namespace tessel::game
{
class ContactStayChecker final : public tessel::Component, public tessel::IContactListener
{
public:
    ContactStayChecker() = default;
    ContactStayChecker(const ContactStayChecker&) = default;

    // Two resting cubes both stand still: the merge test cannot pass between them, and all
    // else it does was done at the first report, so it is not repeated until one moves.
    static constexpr bool bHearsRestingContacts = false;

    tessel::Handle<game::CubeCollider> CubeCollider;

    void OnContactStay(const tessel::Contact& contact) override;
    void RemapReferences(const tessel::CloneMap& map) override { map.Remap(CubeCollider); }
};
} // namespace tessel::game
