/*
 * Shows the trail from launch on and removes the perk on contact with a "Faraway" object. Enabling
 * hides the trail, so a perk used again waits without it.
 */
#include "game/core/Perk.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Contact.h"

namespace tessel::game
{
void Perk::RemapReferences(const CloneMap& map)
{
    // The base class remaps its own handles first.
    CObject::RemapReferences(map);
    map.Remap(Trail);
}

void Perk::OnInputEnded(const glm::vec3& StartForce)
{
    CObject::OnInputEnded(StartForce);
    if (SceneObject* trail = Trail.Get())
    {
        trail->SetActive(true);
    }
}

void Perk::OnEnable()
{
    if (SceneObject* trail = Trail.Get())
    {
        trail->SetActive(false);
    }
}

void Perk::OnContactBegin(const Contact& contact)
{
    if (contact.GetOtherObject().CompareTag("Faraway"))
    {
        DestroyThisObject(true);
    }
}
} // namespace tessel::game
