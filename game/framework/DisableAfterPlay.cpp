/*
 * Times the end of an object from its particle effect, scheduling AfterPlay at each enable.
 */
#include "game/framework/DisableAfterPlay.h"

#include "engine/core/SceneObject.h"
#include "engine/routine/Routine.h"
#include "game/framework/PoolExtensionMethods.h"

namespace tessel::game
{
void DisableAfterPlay::OnEnable()
{
    const ParticleSystem* effect = PS.Get();
    if (!effect || effect->SimulationSpeed <= 0.0f)
    {
        return;
    }
    // Duration 3 at speed 2 with Delay 0.5 waits 2 seconds. The check above keeps the divisor
    // positive.
    CallAfter(effect->Duration / effect->SimulationSpeed + Delay, [this] { AfterPlay(); });
}

void DisableAfterPlay::AfterPlay()
{
    if (bDestroy)
    {
        PoolDestroy(&GetSceneObject());
    }
    else
    {
        GetSceneObject().SetActive(false);
    }
}
} // namespace tessel::game
