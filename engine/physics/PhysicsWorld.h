#pragma once
// The Bullet world of an engine. Made by whoever runs the game (`PhysicsWorld world(engine)`):
// it registers itself as the engine's physics stepper and as PhysicsWorld::Current(), and
// undoes both when destroyed; bodies and colliders then leave it. One at a time; it must
// be destroyed before its engine. Objects that are live when it is made join it.
// Each StepPhysics call is exactly one Bullet step of the given length (no sub-steps):
// push placements, simulate, write placements back, then report contacts (ContactListener.h).
// The step's pairs are collected first as handles and dispatched afterwards; before each
// call both sides are checked again, so a callback may destroy (now or deferred), deactivate,
// re-parent or change objects: nothing is called on a collider, object or component that
// is gone, queued for destruction, disabled or inactive by then.
// Contact tracking reuses its arrays: a steady state allocates nothing per step.
// A body that leaves the world (disabled, or its object deactivated, as pooled copies are
// between uses) is parked rather than taken out of Bullet: it keeps its broadphase entry
// but collides with nothing, is not simulated and has no contact pairs. Coming back costs
// no allocation either, so pools can hand bodies out and take them back during play. A
// body is really taken out of Bullet only when it is destroyed, changes its shape, or the
// world goes away.
#include "engine/core/Engine.h"
#include "engine/core/Handle.h"
#include "engine/core/Ray.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

class btDiscreteDynamicsWorld;

namespace tessel
{
class Collider;
class IContactListener;
class Rigidbody;
struct Contact;

// What a ray met first.
struct RaycastHit
{
    Collider* HitCollider = nullptr;
    glm::vec3 Point{0.0f};
    glm::vec3 Normal{0.0f};
    float Distance = 0.0f; // along the ray from its origin
};

class PhysicsWorld final : public IPhysicsStepper
{
public:
    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    static PhysicsWorld* Current();

    glm::vec3 GetGravity() const { return Gravity; }
    void SetGravity(const glm::vec3& gravity);

    void StepPhysics(float seconds) override;

    // Bodies in the world (parked ones not counted).
    int BodyCount() const { return static_cast<int>(Bodies.size()); }
    int StaticColliderCount() const { return static_cast<int>(StaticColliders.size()); }
    std::int64_t StepCount() const { return Steps; }

    btDiscreteDynamicsWorld& GetBulletWorld() { return *DynamicsWorld; }

    // Counts changes to what the contact collection reads from Bullet's objects besides their
    // activation (collision flags, trigger marks, user pointers and indices, entries, static
    // placements); whoever makes one calls this.
    static void NoteObjectsChanged() { ++ObjectsVersion; }

    // Brings the object's bodies and colliders into or out of the world after one of them
    // was enabled, disabled or destroyed.
    void Reconcile(SceneObject& object);

    // The first collider in the world (triggers included) that the ray meets within
    // `maxDistance`, where the last physics step left everything; nothing when none.
    std::optional<RaycastHit> Raycast(const Ray& ray, float maxDistance) const;

private:
    friend class Collider;
    friend class Rigidbody;

    // A touching pair's record. It stays in its place of Records while the pair is found
    // step after step in the same place of Bullet's list of manifolds; a pair that rested
    // through a step keeps it as it was (see CollectPairs).
    struct Pair
    {
        Pair() {} // the fields are left for CollectPairs to write
        std::uint64_t Key;   // entry serials of both sides, the lower one first
        ObjectId A;          // collider with the lower serial
        ObjectId B;
        Collider* ColliderA; // valid while the engine's live version is CollectedVersion
        Collider* ColliderB;
        SceneObject* ObjectA; // the colliders' objects, valid as the colliders are
        SceneObject* ObjectB;
        std::uint32_t HearersA; // the objects' contact hearers when collected
        std::uint32_t HearersB;
        const void* Body0;    // its manifold's Bullet objects, in the manifold's order
        const void* Body1;
        glm::vec3 Point;
        glm::vec3 NormalOnA;      // from B toward A
        std::uint64_t CollectedIn; // the collection that found it last
        std::uint32_t Manifold;   // its manifold's place in Bullet's list
        std::uint32_t Heard;      // the callback its report calls (Heard), 0: none
        bool bTrigger;
        bool bResting; // neither side awake (see ContactListener.h)
        bool bBegan;
    };
    // A pair's place in key order: pairs are collected in Bullet's order and dispatched in
    // the order of their keys (older entries first).
    struct PairRef
    {
        std::uint64_t Key = 0;
        std::uint32_t Record = 0; // into Records
    };
    // What a place in Bullet's list of manifolds holds after a step.
    struct ManifoldMark
    {
        const void* Manifold = nullptr;
        std::uint64_t Key = 0;     // of its pair; 0: none reported
        std::uint32_t Record = 0;  // into Records
        // Its pair's record rests (as the record says; kept here too, so that the collection's
        // first test of a place reads the marks alone).
        bool bResting = false;
    };

    void AddBody(Rigidbody& body);
    void RemoveBody(Rigidbody& body);
    // Takes a body in the world out of Bullet and puts it back (its contact pairs end).
    void BulletRemove(Rigidbody& body);
    void BulletAdd(Rigidbody& body);
    // Leaves a body that goes out of the world in Bullet, inert (see the header comment).
    void Park(Rigidbody& body);
    // Takes a parked body out of Bullet for good.
    void Unpark(Rigidbody& body);
    void SetStatic(Collider& collider, bool bInWorld);
    void PlaceStatic(Collider& collider);
    void PlaceStaticIfChanged(Collider& collider);
    void PrefetchBody(std::size_t index) const;
    void PushPlacements();
    void PullPlacements();
    void CollectPairs();
    // Puts this step's pairs in key order (PairOrder), marks those that began and gives back
    // the records of those that ended; `inPlace` pairs were found where they were last step.
    void OrderPairs(std::size_t inPlace);
    std::uint32_t NewRecord();
    void FreeRecord(std::uint32_t record);
    void PrefetchPair(std::size_t order) const;
    void DispatchPairs();
    // Reports a pair to one side that hears `heard`, while nothing changed since the pairs
    // were collected.
    void Deliver(const Pair& pair, bool bSideA, std::uint32_t heard);
    // Reports a pair to one side with every check, from its component `first` on (0: from
    // the start; later, after a callback changed what is live).
    void DeliverChecked(const Pair& pair, bool bSideA, std::uint32_t heard, int first);
    // One side's view of a pair, with the colliders as collected.
    static Contact MakeContact(const Pair& pair, bool bSideA);
    // The callback a pair's report calls: trigger entered, contact began, persists or rests;
    // 0 for a trigger pair that goes on.
    static std::uint32_t Heard(const Pair& pair);
    // Nothing went live or dormant and no destroy was queued since the pairs were collected.
    bool IsUnchangedSinceCollect() const;
    static void Call(IContactListener& listener, const Pair& pair, const Contact& contact);

    Engine& Owner;
    glm::vec3 Gravity{0.0f, -9.81f, 0.0f};
    struct BulletParts;
    std::unique_ptr<BulletParts> Parts;
    btDiscreteDynamicsWorld* DynamicsWorld = nullptr;
    std::vector<Rigidbody*> Bodies;          // enabled bodies, in the world
    std::vector<Rigidbody*> ParkedBodies;    // out of the world, still in Bullet
    std::vector<Collider*> StaticColliders;  // colliders of objects without a body
    std::vector<Pair> Records;                // of the pairs, and free ones
    std::vector<std::uint32_t> FreeRecords;
    std::vector<PairRef> PairOrder;           // the latest collection's, by key, one per key
    std::vector<ManifoldMark> Marks;         // this step's, by manifold place
    std::vector<ManifoldMark> PreviousMarks; // last step's
    // Scratch of OrderPairs: the pairs that were not in place, and the merge.
    std::vector<PairRef> NewPairs;
    std::vector<PairRef> MergedPairs;
    std::uint64_t Collections = 0;
    std::int64_t Steps = 0;
    std::uint64_t CollectedVersion = 0; // the engine's live version when the pairs were collected
    std::uint64_t CollectedHearersVersion = 0; // and its contact hearers' version
    std::uint64_t CollectedObjectsVersion = 0; // and ObjectsVersion
    inline static std::uint64_t ObjectsVersion = 1;
    std::uint32_t NextEntrySerial = 1; // every entry into the world gets a new one
    bool bDispatching = false;
};
} // namespace tessel
