#pragma once
// Implemented by components that want the contacts of their object. After each physics
// step the world reports, to every enabled component of both objects of a pair:
//   OnContactBegin  the first step in which two solid colliders touch;
//   OnContactStay   every later step while they keep touching;
//   OnTriggerEnter  the first step in which a collider overlaps a trigger (both sides hear
//                   it, each with the other side's collider); triggers get no stay reports.
// A pair that stops touching and touches again begins again. Two colliders touch when
// Bullet keeps a contact point for them (within its contact threshold of 0.02 units).
// Solid contacts need at least one dynamic body: kinematic bodies and static colliders
// report none among themselves, but do enter triggers.
namespace tessel
{
struct Contact;
class Collider;

class IContactListener
{
public:
    // Marks the component types that implement this interface (see ComponentType.h).
    using ContactListenerTag = IContactListener;

    virtual ~IContactListener() = default;
    virtual void OnContactBegin(const Contact& contact) { (void)contact; }
    virtual void OnContactStay(const Contact& contact) { (void)contact; }
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
};
} // namespace tessel
