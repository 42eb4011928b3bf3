#include "game/core/ContactStayChecker.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"

namespace tessel::game
{
void ContactStayChecker::OnContactStay(const Contact& contact)
{
    if (contact.GetOtherObject().CompareTag("Cube"))
    {
        if (game::CubeCollider* cube = CubeCollider.Get())
        {
            // The body that carries this collider is the cube's own (a look-up saved on
            // every persisting contact).
            cube->HandleCollisionWithCube(contact.GetOther(), contact.This->GetAttachedRigidbody());
        }
    }
}
} // namespace tessel::game
