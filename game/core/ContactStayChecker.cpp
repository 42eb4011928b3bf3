#include "game/core/ContactStayChecker.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Contact.h"

namespace tessel::game
{
void ContactStayChecker::OnContactStay(const Contact& contact)
{
    if (contact.GetOtherObject().CompareTag("Cube"))
    {
        if (game::CubeCollider* cube = CubeCollider.Get())
        {
            cube->HandleCollisionWithCube(contact.GetOther());
        }
    }
}
} // namespace tessel::game
