#include "game/core/DeadEndTrigger.h"

#include "engine/physics/Collider.h"
#include "game/core/GameMode.h"

namespace tessel::game
{
void DeadEndTrigger::OnTriggerEnter(Collider& other)
{
    SceneObject& object = other.GetSceneObject();
    // Reached without creating one: a game mode made on demand here would have no field.
    if (object.CompareTag("Cube") && GameMode::Exist())
    {
        GameMode::I()->GameOver(object);
    }
}
} // namespace tessel::game
