#pragma once
// A number cube: its power and number, its colour and labels, what it does on each kind
// of contact, and the merge of two equal cubes, after which the survivor hops toward the
// nearest cube of its new power one physics step later.
//
// Contacts act only while bTrackCollisions is true. The faster of two equal touching cubes
// survives and grows; on exactly equal speeds neither merges on that report. After a merge
// or a doubler hit the cube ignores all contact for 0.1 s of game time.
#include "engine/physics/ContactListener.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/routine/Routine.h"
#include "game/core/CObject.h"

#include <cstdint>

namespace tessel::game
{
class ContactStayChecker;

class CubeCollider final : public CObject, public tessel::IContactListener
{
public:
    CubeCollider() = default;
    CubeCollider(const CubeCollider& other) = default;

    std::int32_t Pow = 0;
    // The companion that re-reports persisting contacts with other cubes.
    tessel::Handle<game::ContactStayChecker> ContactStayChecker;
    // Shown while the cube flies after its launch.
    tessel::Handle<tessel::SceneObject> Trail;
    // Every child carries a 3D text label showing Num.
    tessel::Handle<tessel::Transform> TextsParent;
    // Its own material's "_MainColor" is the power's colour.
    tessel::Handle<tessel::MeshRenderer> MeshRenderer;
    // Bounds of the random hop after a merge with no target.
    glm::vec3 RandomForceMin{0.0f};
    glm::vec3 RandomForceMax{0.0f};
    // Floor of the forward part of an aimed hop.
    float ZMinVelocity = -3.0f;
    std::int32_t Num = 0;
    bool bTrackCollisions = true;

    // Num = 2^pow, Pow = pow, colour and labels follow.
    void SetNumber(std::int32_t pow);
    void SetBasicParams() override;
    void OnInputEnded(const glm::vec3& StartForce) override;
    void DestroyThisObject(bool bShowVFX) override;
    // Back to the pool without effect, leaving the registry alone (it is being cleared).
    void DestroyThisObjectOnRestart();
    // DestroyThisObject(false) after `Sec` seconds of game time.
    void DestroyThisObjectWithDelay(float Sec);
    // Prepares a cube of the start layout at local `Pos`: kinematic, still, no gravity.
    void SetParamsForNewStart(const glm::vec3& Pos);
    // The merge test against another cube's collider; also called for persisting contacts.
    void HandleCollisionWithCube(tessel::Collider& Other);
    // The same, given this cube's body (RB) when the caller has it at hand, as a contact
    // callback does: persisting contacts then cost no look-up of it.
    void HandleCollisionWithCube(tessel::Collider& Other, tessel::Rigidbody* Body);

    void OnEnable() override;
    void Start() override;
    void OnContactBegin(const tessel::Contact& contact) override;
    void RemapReferences(const tessel::CloneMap& map) override;

private:
    void InvokedDestroy();
    void OnSomeCollision();
    void OnSomeCollision(tessel::Rigidbody& body);
    void DestroyOther(tessel::SceneObject& other);
    void CreateABoom();
    void HandleSoundVibro(bool bSuccess);
    void StartContactPause();
    tessel::Routine ContactPause();
    tessel::Routine DoubleTheNumber(bool bRemoveOldNumber);
    void SetTrailShown(bool bShown);

    bool bOnInput = false; // from the launch until the first reported contact
    // What SetTrailShown last made of Trail (only this component shows and hides it).
    enum class TrailShown : std::uint8_t
    {
        Unknown,
        No,
        Yes
    };
    TrailShown TrailState = TrailShown::Unknown;
};
} // namespace tessel::game
