/*
 * Looks up the other side's object and body through Other, which must not be null.
 */
#include "engine/physics/Contact.h"

#include "engine/core/SceneObject.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace tessel
{
// Defined here because the header only forward-declares Collider.
SceneObject& Contact::GetOtherObject() const { return Other->GetSceneObject(); }

Rigidbody* Contact::GetOtherBody() const { return Other->GetAttachedRigidbody(); }
} // namespace tessel
