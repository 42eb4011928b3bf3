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
// A pair rests while neither side is awake: both are sleeping bodies or static colliders.
// Bullet then leaves the pair alone (its contact and both sides' velocities, zero, stay as
// they are until one side wakes), and a listener type that declares
//   static constexpr bool bHearsRestingContacts = false;
// gets no OnContactStay for it meanwhile; the pair goes on, so it does not begin again
// when a side wakes. By default OnContactStay comes every step, resting or not.
namespace tessel
{
struct Contact;
class Collider;

class IContactListener
{
public:
    // Marks the component types that implement this interface (see ComponentType.h).
    using ContactListenerTag = IContactListener;
    // Whether OnContactStay comes for resting pairs too (see above); a type may hide it.
    static constexpr bool bHearsRestingContacts = true;

    virtual ~IContactListener() = default;
    virtual void OnContactBegin(const Contact& contact) { (void)contact; }
    virtual void OnContactStay(const Contact& contact) { (void)contact; }
    virtual void OnTriggerEnter(Collider& other) { (void)other; }
};
} // namespace tessel
