#include "game/framework/FaceToCamera.h"

#include "engine/core/SceneObject.h"
#include "game/framework/MainCamera.h"

#include <glm/gtc/quaternion.hpp>

namespace tessel::game
{
void FaceToCamera::OnEnable() { FaceToMe = MainCamera(GetSceneObject().GetEngine()); }

void FaceToCamera::LateUpdate()
{
    const Camera* camera = FaceToMe.Get();
    if (!camera)
    {
        return;
    }
    const Transform& view = camera->GetTransform();
    // Looking at its own position plus the camera's forward: the camera's own orientation.
    GetTransform().SetRotation(glm::quatLookAtLH(view.Forward(), view.Up()));
}
} // namespace tessel::game
