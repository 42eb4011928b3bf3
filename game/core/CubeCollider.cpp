#include "game/core/CubeCollider.h"

#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/render/text/TextLabel3D.h"
#include "engine/tween/Tweens.h"
#include "game/core/AllCubes.h"
#include "game/core/Configs.h"
#include "game/core/ContactStayChecker.h"
#include "game/core/GameMode.h"
#include "game/core/GameSounds.h"
#include "game/core/Vibro.h"

#include <algorithm>
#include <cassert>
#include <charconv>

namespace tessel::game
{
namespace
{
constexpr float NewStartScale = 1.2f;
constexpr float ContactPauseSeconds = 0.1f;
constexpr float HopTorqueMax = 90.0f;

// The registry that lists `cube`: the one on the field it lies in (the registry's own
// transform is the parent of the field's cubes), else the game mode's.
AllCubes* Registry(const CubeCollider& cube)
{
    if (const Transform* parent = cube.GetTransform().GetParent())
    {
        if (AllCubes* registry = parent->GetSceneObject().GetComponent<AllCubes>())
        {
            return registry;
        }
    }
    return GameMode::Exist() ? GameMode::I()->AllCubes.Get() : nullptr;
}
} // namespace

void CubeCollider::RemapReferences(const CloneMap& map)
{
    CObject::RemapReferences(map);
    map.Remap(ContactStayChecker);
    map.Remap(Trail);
    map.Remap(TextsParent);
    map.Remap(MeshRenderer);
    TrailState = TrailShown::Unknown; // a copy has a trail of its own
}

// A power outside 0 to 30 gives Num 0, though Pow still takes the value passed in. For example, 3
// gives Num 8, the colour at index 2 and the text "8" on each label.
void CubeCollider::SetNumber(std::int32_t pow)
{
    // Powers past 30 do not fit the number; no game gets near them.
    Num = pow >= 0 && pow < 31 ? (std::int32_t{1} << pow) : 0;
    Pow = pow;
    if (tessel::MeshRenderer* renderer = MeshRenderer.Get())
    {
        renderer->GetMaterial().SetColor("_MainColor", Configs::I()->GetColor(Pow - 1));
    }
    if (Transform* texts = TextsParent.Get())
    {
        // Formatted on the stack: a label keeps its string's capacity, so steady play
        // does not allocate for a new number.
        char digits[16];
        // The largest number, 1073741824, needs 10 characters, so the buffer cannot run out.
        // to_chars writes no terminator, which is why the length comes from result.ptr.
        const auto result = std::to_chars(digits, digits + sizeof(digits), Num);
        const std::string_view text(digits, static_cast<std::size_t>(result.ptr - digits));
        for (Transform* child : texts->GetChildren())
        {
            if (TextLabel3D* label = child->GetSceneObject().GetComponent<TextLabel3D>())
            {
                label->Text.assign(text);
            }
        }
    }
}

void CubeCollider::OnEnable()
{
    // A copy taken from the pool again: a contact pause cut short when it went back (a
    // restart, a fall) left its persisting-contact checker off.
    if (game::ContactStayChecker* checker = ContactStayChecker.Get())
    {
        checker->SetEnabled(true);
    }
}

void CubeCollider::Start()
{
    // A cube numbered 1 to 30 before this runs keeps its number; one with Num or Pow at 0 becomes
    // a 2.
    if (Num == 0 || Pow == 0)
    {
        SetNumber(1);
    }
}

void CubeCollider::SetTrailShown(bool bShown)
{
    // Hidden again on every persisting contact: the state is remembered, so that this costs
    // no look-up of the trail once it is hidden.
    const TrailShown wanted = bShown ? TrailShown::Yes : TrailShown::No;
    if (TrailState == wanted)
    {
        return;
    }
    // Without a trail object the remembered state is left as it was, so a later call tries again.
    if (SceneObject* trail = Trail.Get())
    {
        trail->SetActive(bShown);
        TrailState = wanted;
    }
}

void CubeCollider::SetBasicParams()
{
    CObject::SetBasicParams();
    // DestroyThisObject switches tracking off, so a cube reused from the pool would ignore
    // contacts without this.
    bTrackCollisions = true;
    SetTrailShown(false);
}

void CubeCollider::OnInputEnded(const glm::vec3& StartForce)
{
    CObject::OnInputEnded(StartForce);
    SetTrailShown(true);
    // Arms a single plain-hit sound, which the next HandleSoundVibro call uses up.
    bOnInput = true;
}

void CubeCollider::DestroyThisObject(bool bShowVFX)
{
    // Found before the pool takes the cube off the field.
    AllCubes* registry = Registry(*this);
    CObject::DestroyThisObject(bShowVFX);
    RB->SetKinematic(true);
    RB->SetVelocity(glm::vec3(0.0f));
    bTrackCollisions = false;
    if (registry)
    {
        // Pow selects the list to search, so it must still be the power the cube was listed under.
        registry->Remove(Pow, GetTransform());
    }
}

void CubeCollider::DestroyThisObjectOnRestart()
{
    // The qualified call bypasses this class's override, whose Remove would alter the registry's
    // lists while they are being cleared.
    CObject::DestroyThisObject(false);
    RB->SetKinematic(true);
    RB->SetVelocity(glm::vec3(0.0f));
    bTrackCollisions = false;
}

void CubeCollider::DestroyThisObjectWithDelay(float Sec)
{
    CallAfter(Sec, [this] { InvokedDestroy(); });
}

void CubeCollider::InvokedDestroy() { DestroyThisObject(false); }

void CubeCollider::SetParamsForNewStart(const glm::vec3& Pos)
{
    Transform& transform = GetTransform();
    // A pop-out still running would go on changing the scale fixed on the next line.
    Tweens::Kill(transform);
    transform.SetLocalScale(glm::vec3(NewStartScale));
    RB->SetKinematic(true);
    bTrackCollisions = true;
    RB->SetVelocity(glm::vec3(0.0f));
    transform.SetLocalPosition(Pos);
    transform.SetLocalEulerAngles(glm::vec3(0.0f));
    // The cube stays unaffected by gravity until OnSomeCollision switches it on at a contact.
    RB->SetUseGravity(false);
    SetTrailShown(false);
}

// The other object's tag picks the reaction. With tracking off, or with a tag not listed here,
// only the rotation lock is released.
void CubeCollider::OnContactBegin(const Contact& contact)
{
    if (bTrackCollisions)
    {
        SceneObject& other = contact.GetOtherObject();
        if (other.CompareTag("Cube"))
        {
            HandleCollisionWithCube(contact.GetOther());
        }
        else if (other.CompareTag("Bomb"))
        {
            // The cube's own body is settled first and its own return to the pool comes last,
            // because after that the body is no longer in the world.
            RB->SetVelocity(glm::vec3(0.0f));
            OnSomeCollision();
            DestroyOther(other);
            CreateABoom();
        }
        else if (other.CompareTag("Doubler"))
        {
            // A doubler does the work of a merge without a second cube: the speed is cleared so
            // that the later hop starts from rest, and the number goes up by one power.
            RB->SetVelocity(glm::vec3(0.0f));
            OnSomeCollision();
            StartContactPause();
            StartRoutine(DoubleTheNumber(true));
            GameSounds::Play(ESoundType::DOUBLER);
            DestroyOther(other);
        }
        else if (other.CompareTag("Faraway"))
        {
            HandleSoundVibro(false);
            OnSomeCollision();
        }
    }
    // A cube that went back to the pool inside this callback has no body in the world;
    // the flag is kept for its next use all the same.
    if (Rigidbody* body = RB.Get())
    {
        body->SetFreezeRotation(false);
    }
}

void CubeCollider::OnSomeCollision() { OnSomeCollision(*RB); }

void CubeCollider::OnSomeCollision(Rigidbody& body)
{
    SetTrailShown(false);
    body.SetUseGravity(true);
}

void CubeCollider::DestroyOther(SceneObject& other)
{
    if (CObject* object = other.GetComponent<CObject>())
    {
        object->DestroyThisObject(true);
    }
    Vibro::Vibrate(VibroStrength::MED);
}

void CubeCollider::CreateABoom()
{
    bTrackCollisions = false;
    GameSounds::Play(ESoundType::BOMB);
    DestroyThisObject(true);
}

void CubeCollider::HandleCollisionWithCube(Collider& Other) { HandleCollisionWithCube(Other, RB.Get()); }

void CubeCollider::HandleCollisionWithCube(Collider& Other, Rigidbody* Body)
{
    assert((!Body || Body == RB.Get()) && "the body given is this cube's own");
    Rigidbody& body = Body ? *Body : *RB;
    // Runs before the merge test, so touching a cube of a different number also ends the flight
    // look and turns gravity on.
    OnSomeCollision(body);
    CubeCollider* other = Other.GetComponent<CubeCollider>();
    // Persisting contacts arrive without a check of bTrackCollisions, so both flags are tested
    // here. A cube in its contact pause can therefore neither absorb another nor be absorbed.
    if (other && other != this && other->Num == Num && bTrackCollisions && other->bTrackCollisions)
    {
        const glm::vec3 ownVelocity = body.GetVelocity();
        Rigidbody* otherBody = Other.GetAttachedRigidbody();
        assert(!otherBody || otherBody == other->RB.Get());
        const glm::vec3 otherVelocity = (otherBody ? otherBody : other->RB.Get())->GetVelocity();
        // Squared speeds order the same way as speeds and need no root. With own velocity (0, 0,
        // 3) and the other's (0, 0, 2), 9 > 4 holds and this cube survives; seen from the other
        // cube 4 > 9 fails, so the pair cannot absorb each other.
        if (glm::dot(ownVelocity, ownVelocity) > glm::dot(otherVelocity, otherVelocity))
        {
            // This also turns off the other cube's tracking, so a further report of the same
            // contact fails the test above.
            other->DestroyThisObject(true);
            RB->SetVelocity(glm::vec3(0.0f));
            StartContactPause();
            StartRoutine(DoubleTheNumber(true));
            HandleSoundVibro(true);
        }
    }
    // After a merge this call is silent, because the success call has already cleared bOnInput.
    HandleSoundVibro(false);
}

// A plain hit is heard only while bOnInput is set, so cubes that jostle later stay quiet; a
// success is played regardless.
void CubeCollider::HandleSoundVibro(bool bSuccess)
{
    if (bOnInput || bSuccess)
    {
        Vibro::Vibrate(bSuccess ? VibroStrength::MED : VibroStrength::LIGHT);
        GameSounds::Play(bSuccess ? ESoundType::SUCCESS_HIT : ESoundType::SIMPLE_HIT);
    }
    bOnInput = false;
}

void CubeCollider::StartContactPause() { StartRoutine(ContactPause()); }

Routine CubeCollider::ContactPause()
{
    if (game::ContactStayChecker* checker = ContactStayChecker.Get())
    {
        checker->SetEnabled(false);
    }
    bTrackCollisions = false;
    co_await WaitForSeconds(ContactPauseSeconds);
    bTrackCollisions = true;
    // The handle is resolved again because a pointer taken before the wait might no longer be
    // valid.
    if (game::ContactStayChecker* checker = ContactStayChecker.Get())
    {
        checker->SetEnabled(true);
    }
}

Routine CubeCollider::DoubleTheNumber(bool bRemoveOldNumber)
{
    if (bRemoveOldNumber)
    {
        if (AllCubes* registry = Registry(*this))
        {
            registry->Remove(Pow, GetTransform());
        }
    }
    SetNumber(Pow + 1);
    // Listed under the new power at once, so that a save or a restart in the coming
    // physics step sees it like every other cube (the search below skips the cube itself).
    if (AllCubes* registry = Registry(*this))
    {
        registry->Add(Pow, GetTransform());
    }
    if (GameMode::Exist())
    {
        GameMode::I()->SetMaxNumber(Pow);
        GameMode::I()->IncreaseScore(Num);
        GameMode::I()->ShowMergePoints(Num, GetTransform().GetPosition());
    }
    co_await WaitForPhysicsStep();

    Transform* target = nullptr;
    if (AllCubes* registry = Registry(*this))
    {
        target = registry->GetClosest(Pow, &GetTransform());
    }
    Random& random = Random::Global();
    glm::vec3 hop;
    if (target)
    {
        const glm::vec3 own = GetTransform().GetPosition();
        const glm::vec3 goal = target->GetPosition();
        hop.x = goal.x - own.x;
        hop.z = std::max(goal.z - own.z, ZMinVelocity);
        hop.y = random.Range(RandomForceMin.y, RandomForceMax.y);
    }
    else
    {
        hop.x = random.Range(RandomForceMin.x, RandomForceMax.x);
        hop.y = random.Range(RandomForceMin.y, RandomForceMax.y);
        hop.z = random.Range(RandomForceMin.z, RandomForceMax.z);
    }
    RB->AddForce(hop, ForceMode::Impulse);
    const float tx = random.Range(0.0f, HopTorqueMax);
    const float ty = random.Range(0.0f, HopTorqueMax);
    const float tz = random.Range(0.0f, HopTorqueMax);
    RB->AddTorque(glm::vec3(tx, ty, tz), ForceMode::Force);
}
} // namespace tessel::game
