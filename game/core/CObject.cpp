/*
 * Takes a pooled object through one use: SetBasicParams resets it and grows it from almost
 * nothing, OnInputStarted pins it under the finger, OnInputEnded lets physics take over, and
 * DestroyThisObject hands it back. RB must be set before the first three.
 */
#include "game/core/CObject.h"

#include "engine/core/SceneObject.h"
#include "engine/tween/Tweens.h"
#include "game/framework/PoolExtensionMethods.h"
#include "game/framework/TheObjectPool.h"

namespace tessel::game
{
namespace
{
constexpr float LoadedScale = 1.2f;
constexpr float PopOutStartScale = 0.001f;
constexpr float PopOutSeconds = 0.4f;
} // namespace

void CObject::OnInputStarted(const glm::vec3& touchPos)
{
    RB->SetKinematic(true);
    RB->SetVelocity(glm::vec3(0.0f));
    GetTransform().SetLocalPosition(touchPos);
}

void CObject::DestroyThisObject(bool bShowVFX)
{
    Transform& transform = GetTransform();
    if (bShowVFX)
    {
        TheObjectPool::Get(VFXName, transform.GetPosition() + VFXOffset, glm::quat(1.0f, 0.0f, 0.0f, 0.0f), true);
    }
    // A pop-out still running would go on scaling the copy while it waits in the pool.
    Tweens::Kill(transform);
    PoolDestroy(&GetSceneObject());
}

void CObject::OnInputEnded(const glm::vec3& StartForce)
{
    // Comes before the impulse, since a kinematic body does not respond to forces.
    RB->SetKinematic(false);
    RB->AddForce(StartForce, ForceMode::Impulse);
    bIsLoaded = false;
}

void CObject::SetBasicParams()
{
    Transform& transform = GetTransform();
    RB->SetVelocity(glm::vec3(0.0f));
    transform.SetLocalPosition(glm::vec3(0.0f));
    transform.SetLocalEulerAngles(glm::vec3(0.0f));
    // A tween left from an earlier use would overwrite the start scale set next.
    Tweens::Kill(transform);
    transform.SetLocalScale(glm::vec3(PopOutStartScale));
    Tweens::ScaleTo(transform, glm::vec3(LoadedScale), PopOutSeconds).SetEase(Ease::OutBounce).SetRealTime();
    RB->SetKinematic(false);
    bIsLoaded = true;
}
} // namespace tessel::game
