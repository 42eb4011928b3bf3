/*
 * Tries the tagged object first; if it has no camera, or one that is not active and enabled, the
 * search by type decides.
 */
#include "game/framework/MainCamera.h"

#include "engine/core/Engine.h"
#include "engine/render/Camera.h"

namespace tessel::game
{
Camera* MainCamera(const Engine& engine)
{
    if (SceneObject* tagged = engine.FindWithTag("MainCamera"))
    {
        if (Camera* camera = tagged->GetComponent<Camera>(); camera && camera->IsActiveAndEnabled())
        {
            return camera;
        }
    }
    return engine.FindObjectOfType<Camera>();
}
} // namespace tessel::game
