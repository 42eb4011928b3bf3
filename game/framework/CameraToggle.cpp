/*
 * Looks up the object's own camera in Awake and compares it with the main camera in Start.
 */
#include "game/framework/CameraToggle.h"

#include "engine/core/SceneObject.h"
#include "game/framework/MainCamera.h"

namespace tessel::game
{
void CameraToggle::Awake() { CamComp = GetComponent<Camera>(); }

void CameraToggle::Start()
{
    const Camera* main = MainCamera(GetSceneObject().GetEngine());
    // Without the null test, two missing cameras would count as a match.
    GetSceneObject().SetActive(main != nullptr && main == CamComp.Get());
}
} // namespace tessel::game
