#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cassert>
#include <iterator>

// The solver, world and broadphase below use Bullet's protected members (its work pools,
// the lists of bodies and collision objects, the broadphase's stage lists) as they are in
// this version; another one needs them read again before this check moves.
static_assert(BT_BULLET_VERSION == 324, "engine/physics is written against Bullet 3.24");

namespace tessel
{
using bullet::ToBt;
using bullet::ToGlm;

namespace
{
PhysicsWorld* CurrentWorld = nullptr;

constexpr int InitialPairCapacity = 256;
// Bullet's pools of contact manifolds and pair algorithms hold 4096 of each by default
// (4.4 MB, every page touched as the free lists are laid out). A lane holds a few dozen
// bodies, each touching a handful of others: a quarter of that is ample, and a pool that
// runs out only falls back to the heap.
constexpr int CollisionPoolSize = 1024;

btDefaultCollisionConstructionInfo CollisionPools()
{
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = CollisionPoolSize;
    info.m_defaultMaxCollisionAlgorithmPoolSize = CollisionPoolSize;
    return info;
}
// How many bodies ahead the loops over them fetch a body's parts.
constexpr std::size_t PrefetchAhead = 4;
constexpr std::size_t CacheLine = 64;
// Where in Bullet 3.24's manifolds (the version required above) the contact collection
// reads first: the two bodies and the point count. Only prefetched: an offset that is off
// costs a wasted fetch, never a wrong read.
constexpr std::size_t ManifoldBodiesAt = 840;
constexpr std::size_t ManifoldBodiesEnd = 864;
// How many manifolds ahead the collection fetches those fields.
constexpr int ManifoldsAhead = 8;

// Contact points the solver has room for per body in Bullet (resting on the floor and
// pressed against neighbours on every side, a cube has about a dozen).
constexpr int ReservedContactsPerBody = 16;
constexpr int ReservedStaticObjects = 32;

// Bullet's solver sizes its work arrays to the contacts of each step exactly, so a step
// with more contacts than any before reallocates them. This one keeps room reserved for
// the bodies in the world, set as bodies join (during set-up, not in play).
class PresizedSolver final : public btSequentialImpulseConstraintSolver
{
public:
    void Reserve(int bodies)
    {
        const int contacts = bodies * ReservedContactsPerBody;
        m_tmpSolverBodyPool.reserve(bodies + 1); // and the fixed body
        m_tmpSolverContactConstraintPool.reserve(contacts);
        m_tmpSolverContactFrictionConstraintPool.reserve(contacts);
        m_orderTmpConstraintPool.reserve(contacts);
        m_orderFrictionConstraintPool.reserve(contacts);
        m_kinematicBodyUniqueIdToSolverBodyTable.reserve(bodies);
    }
};

// Parked bodies keep their broadphase entry (making and dropping one allocates) but leave
// both lists that every step walks: the moving bodies (damping, predicted motion,
// integration, sleep) and the collision objects (bounds, islands, kinematic state), so
// that they cost nothing there; they go back on both when they come back. Bullet's own
// removal of a body tolerates its absence from either list (an object off the list has
// the array index -1, and is then looked for and not found).
class ParkingWorld final : public btDiscreteDynamicsWorld
{
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    void Park(btRigidBody& body)
    {
        m_nonStaticRigidBodies.remove(&body);
        const int index = body.getWorldArrayIndex();
        const int last = m_collisionObjects.size() - 1;
        assert(index >= 0 && index <= last && m_collisionObjects[index] == &body);
        m_collisionObjects.swap(index, last);
        m_collisionObjects.pop_back();
        if (index < last)
        {
            m_collisionObjects[index]->setWorldArrayIndex(index);
        }
        body.setWorldArrayIndex(-1);
    }
    void Unpark(btRigidBody& body)
    {
        m_nonStaticRigidBodies.push_back(&body);
        body.setWorldArrayIndex(m_collisionObjects.size());
        m_collisionObjects.push_back(&body);
    }
};

// A parked body's broadphase entry is off the step's bounds update, so Bullet would move it
// to its tree of resting entries after a few steps and back when the body returns, which
// allocates tree nodes both times. While parked it therefore leaves the broadphase's lists
// of entries by the step they last moved in (its tree leaf stays), and comes back on the
// current step's list; an entry must be on a list when Bullet moves or destroys it.
class ParkingBroadphase final : public btDbvtBroadphase
{
public:
    void Park(btBroadphaseProxy& entry)
    {
        auto& proxy = static_cast<btDbvtProxy&>(entry);
        btDbvtProxy*& list = m_stageRoots[proxy.stage];
        if (proxy.links[0])
        {
            proxy.links[0]->links[1] = proxy.links[1];
        }
        else
        {
            assert(list == &proxy);
            list = proxy.links[1];
        }
        if (proxy.links[1])
        {
            proxy.links[1]->links[0] = proxy.links[0];
        }
        proxy.links[0] = proxy.links[1] = nullptr;
    }
    void Unpark(btBroadphaseProxy& entry)
    {
        auto& proxy = static_cast<btDbvtProxy&>(entry);
        if (proxy.stage == STAGECOUNT)
        {
            // In the resting tree since before it was parked: it stays there and on that list.
            Relink(proxy, m_stageRoots[STAGECOUNT]);
            return;
        }
        proxy.stage = m_stageCurrent;
        Relink(proxy, m_stageRoots[m_stageCurrent]);
    }

private:
    static void Relink(btDbvtProxy& proxy, btDbvtProxy*& list)
    {
        proxy.links[0] = nullptr;
        proxy.links[1] = list;
        if (list)
        {
            list->links[0] = &proxy;
        }
        list = &proxy;
    }
};

// Whether the collider, or its object or an ancestor, waits for a deferred destroy.
// btCollisionObject::isActive with one load and no branch: a pair of which neither side is
// awake is passed over by Bullet's step. Activation states are Bullet's small constants.
bool IsAwake(const btCollisionObject& object)
{
    constexpr unsigned asleep = (1u << ISLAND_SLEEPING) | (1u << DISABLE_SIMULATION) | (1u << FIXED_BASE_MULTI_BODY);
    const auto state = static_cast<unsigned>(object.getActivationState());
    return state >= 32 || ((1u << state) & asleep) == 0;
}
static_assert(ISLAND_SLEEPING < 32 && DISABLE_SIMULATION < 32 && FIXED_BASE_MULTI_BODY < 32);

bool IsGoingAway(const Collider& collider)
{
    if (collider.IsDestroyQueued())
    {
        return true;
    }
    for (const Transform* t = &collider.GetTransform(); t; t = t->GetParent())
    {
        if (t->GetSceneObject().IsDestroyQueued())
        {
            return true;
        }
    }
    return false;
}

bool CanReceive(const Engine& engine, const Collider* collider)
{
    // The walk up the hierarchy is only needed while something waits to be destroyed.
    return collider && collider->IsActiveAndEnabled() && (!engine.HasQueuedDestroys() || !IsGoingAway(*collider));
}

Collider* Resolve(ObjectId id) { return static_cast<Collider*>(detail::ObjectTable::Resolve(id)); }

} // namespace

struct PhysicsWorld::BulletParts
{
    btDefaultCollisionConfiguration Configuration{CollisionPools()};
    btCollisionDispatcher Dispatcher{&Configuration};
    ParkingBroadphase Broadphase;
    PresizedSolver Solver;
    int SolverReservedBodies = 0;
    ParkingWorld World{&Dispatcher, &Broadphase, &Solver, &Configuration};
};

PhysicsWorld::PhysicsWorld(Engine& engine) : Owner(engine)
{
    assert(!CurrentWorld && "one physics world at a time");
    Parts = std::make_unique<BulletParts>();
    DynamicsWorld = &Parts->World;
    DynamicsWorld->setGravity(ToBt(Gravity));
    Records.reserve(InitialPairCapacity);
    FreeRecords.reserve(InitialPairCapacity);
    PairOrder.reserve(InitialPairCapacity);
    Marks.reserve(InitialPairCapacity);
    PreviousMarks.reserve(InitialPairCapacity);
    NewPairs.reserve(InitialPairCapacity);
    MergedPairs.reserve(InitialPairCapacity);
    CurrentWorld = this;
    Owner.SetPhysicsStepper(this);
    // Bodies and colliders that went live before the world existed join it now.
    std::vector<Collider*> colliders;
    Owner.FindObjectsOfType<Collider>(colliders);
    std::vector<Rigidbody*> bodies;
    Owner.FindObjectsOfType<Rigidbody>(bodies);
    for (Collider* collider : colliders)
    {
        Reconcile(collider->GetSceneObject());
    }
    for (Rigidbody* body : bodies)
    {
        Reconcile(body->GetSceneObject());
    }
}

PhysicsWorld::~PhysicsWorld()
{
    while (!Bodies.empty())
    {
        RemoveBody(*Bodies.back());
    }
    while (!ParkedBodies.empty())
    {
        Unpark(*ParkedBodies.back());
    }
    while (!StaticColliders.empty())
    {
        SetStatic(*StaticColliders.back(), false);
    }
    if (Engine::HasCurrent() && &Engine::Current() == &Owner)
    {
        Owner.SetPhysicsStepper(nullptr);
    }
    CurrentWorld = nullptr;
}

PhysicsWorld* PhysicsWorld::Current() { return CurrentWorld; }

void PhysicsWorld::SetGravity(const glm::vec3& gravity)
{
    Gravity = gravity;
    DynamicsWorld->setGravity(ToBt(gravity));
    for (Rigidbody* body : Bodies)
    {
        body->ApplyGravity();
        body->Wake();
    }
}

std::optional<RaycastHit> PhysicsWorld::Raycast(const Ray& ray, float maxDistance) const
{
    const glm::vec3 direction = glm::normalize(ray.Direction);
    const btVector3 from = bullet::ToBt(ray.Origin);
    const btVector3 to = bullet::ToBt(ray.Origin + direction * maxDistance);
    btCollisionWorld::ClosestRayResultCallback closest(from, to);
    DynamicsWorld->rayTest(from, to, closest);
    if (!closest.hasHit() || !closest.m_collisionObject)
    {
        return std::nullopt;
    }
    RaycastHit hit;
    hit.HitCollider = static_cast<Collider*>(closest.m_collisionObject->getUserPointer());
    if (!hit.HitCollider)
    {
        return std::nullopt;
    }
    hit.Point = bullet::ToGlm(closest.m_hitPointWorld);
    hit.Normal = bullet::ToGlm(closest.m_hitNormalWorld);
    hit.Distance = closest.m_closestHitFraction * maxDistance;
    return hit;
}

void PhysicsWorld::Reconcile(SceneObject& object)
{
    // Decided from the components' flags rather than from which enable callbacks have run, so
    // that an object coming back enters the world once, with its shape, whatever the order of
    // its components' OnEnable calls. A component inside its OnDisable counts as gone, unless
    // only its object is going inactive: then the body keeps its shape and is parked, so that
    // a pooled copy comes back without being rebuilt in Bullet.
    const bool bObjectActive = object.IsActiveInHierarchy();
    const auto counts = [bObjectActive](const Component& component, bool bLeaving) {
        return component.IsAlive() && component.IsEnabled() && !(bLeaving && bObjectActive);
    };
    // Components are told apart through their types' cast memos: pooled copies come and go
    // during play, and asking RTTI for every component of each is most of what that costs.
    Rigidbody* shapedBody = nullptr; // gets the shape, in the world or not
    Collider* shapeCollider = nullptr;
    const int count = object.GetComponentCount();
    for (int i = 0; i < count; ++i)
    {
        Component& component = object.GetComponentAt(i);
        if (auto* body = detail::CastComponent<Rigidbody>(component))
        {
            if (counts(*body, body->bLeaving))
            {
                if (shapedBody)
                {
                    Log::Warning("An object has more than one body; only the first is simulated", body);
                }
                else
                {
                    shapedBody = body;
                }
            }
        }
        else if (auto* collider = detail::CastComponent<Collider>(component))
        {
            if (!shapeCollider && counts(*collider, collider->bLeaving))
            {
                shapeCollider = collider;
            }
        }
    }
    Rigidbody* activeBody = bObjectActive ? shapedBody : nullptr;
    for (int i = 0; i < count; ++i)
    {
        Component& component = object.GetComponentAt(i);
        if (auto* body = detail::CastComponent<Rigidbody>(component))
        {
            if (body != activeBody && body->World)
            {
                RemoveBody(*body);
            }
            body->UseShapeOf(body == shapedBody ? shapeCollider : nullptr);
            if (body == activeBody && !body->World)
            {
                AddBody(*body);
            }
        }
        else if (auto* collider = detail::CastComponent<Collider>(component))
        {
            SetStatic(*collider, bObjectActive && !shapedBody && counts(*collider, collider->bLeaving));
        }
    }
}

void PhysicsWorld::AddBody(Rigidbody& body)
{
    assert(!body.World);
    body.World = this;
    body.Placement = &body.GetTransform();
    Bodies.push_back(&body);
    body.ApplyGravity();
    body.PushPlacement(true);
    BulletAdd(body);
}

void PhysicsWorld::RemoveBody(Rigidbody& body)
{
    assert(body.World == this);
    Park(body);
    std::erase(Bodies, &body);
    body.World = nullptr;
    body.ClearMotion();
}

void PhysicsWorld::Park(Rigidbody& body)
{
    btRigidBody& bt = body.GetBulletBody();
    btBroadphaseProxy* proxy = bt.getBroadphaseHandle();
    assert(proxy && body.ParkedIn == nullptr);
    // No filter group matches an empty one, so the broadphase pairs it with nothing; the
    // pairs it has end now, with their manifolds (given back to the dispatcher's pools).
    proxy->m_collisionFilterGroup = 0;
    proxy->m_collisionFilterMask = 0;
    DynamicsWorld->getBroadphase()->getOverlappingPairCache()->removeOverlappingPairsContainingProxy(
        proxy, DynamicsWorld->getDispatcher());
    bt.forceActivationState(DISABLE_SIMULATION);
    Parts->World.Park(bt);
    Parts->Broadphase.Park(*proxy);
    body.ParkedIn = this;
    ParkedBodies.push_back(&body);
    NoteObjectsChanged();
}

void PhysicsWorld::Unpark(Rigidbody& body)
{
    assert(body.ParkedIn == this);
    std::erase(ParkedBodies, &body);
    body.ParkedIn = nullptr;
    btRigidBody& bt = body.GetBulletBody();
    Parts->Broadphase.Unpark(*bt.getBroadphaseHandle());
    DynamicsWorld->removeRigidBody(&bt);
    // A plain body again: free to be simulated when it next enters a world.
    bt.forceActivationState(ACTIVE_TAG);
    NoteObjectsChanged();
}

void PhysicsWorld::BulletAdd(Rigidbody& body)
{
    btRigidBody& bt = body.GetBulletBody();
    if (body.ParkedIn == this)
    {
        // Back from the park: the same broadphase entry, open to every group again. Its
        // bounds are re-entered as a teleport so that the broadphase looks for overlaps at
        // once (a box that did not move would otherwise not be searched).
        std::erase(ParkedBodies, &body);
        body.ParkedIn = nullptr;
        btBroadphaseProxy* proxy = bt.getBroadphaseHandle();
        proxy->m_collisionFilterGroup = btBroadphaseProxy::DefaultFilter;
        proxy->m_collisionFilterMask = btBroadphaseProxy::AllFilter;
        Parts->World.Unpark(bt);
        Parts->Broadphase.Unpark(*proxy);
        bt.forceActivationState(ACTIVE_TAG);
        bt.setDeactivationTime(0.0f);
        DynamicsWorld->updateSingleAabb(&bt);
        Parts->Broadphase.setAabbForceUpdate(proxy, proxy->m_aabbMin, proxy->m_aabbMax, DynamicsWorld->getDispatcher());
    }
    else
    {
        // Kinematic and dynamic bodies share one filter group, so switching needs no
        // re-insertion; kinematic bodies therefore also report contacts with static colliders.
        DynamicsWorld->addRigidBody(&bt, btBroadphaseProxy::DefaultFilter, btBroadphaseProxy::AllFilter);
        const int bodies = static_cast<int>(Bodies.size() + ParkedBodies.size());
        if (bodies > Parts->SolverReservedBodies)
        {
            // In steps of a quarter more, so that a pool filling up reserves a few times only.
            Parts->SolverReservedBodies = std::max(bodies, Parts->SolverReservedBodies * 5 / 4 + 8);
            Parts->Solver.Reserve(Parts->SolverReservedBodies);
            // The world's own arrays of objects likewise, with room for the static colliders:
            // its list of collision objects, and the union-find of the islands that each step
            // sizes to that list, so that parked bodies coming back to play never grow them.
            const int objects = Parts->SolverReservedBodies + ReservedStaticObjects;
            DynamicsWorld->getCollisionObjectArray().reserve(objects);
            btUnionFind& islands = DynamicsWorld->getSimulationIslandManager()->getUnionFind();
            const int islandsInUse = islands.getNumElements();
            islands.allocate(objects);
            islands.allocate(islandsInUse);
        }
    }
    body.ApplyMass();
    body.ApplyGravity();
    if (!body.IsKinematic())
    {
        bt.activate(true);
    }
    body.WorldEntry = NextEntrySerial++;
    bt.setUserIndex(static_cast<int>(body.WorldEntry));
    NoteObjectsChanged();
}

void PhysicsWorld::BulletRemove(Rigidbody& body)
{
    assert(body.ParkedIn == nullptr);
    DynamicsWorld->removeRigidBody(&body.GetBulletBody());
    NoteObjectsChanged();
}

void PhysicsWorld::SetStatic(Collider& collider, bool bInWorld)
{
    if (bInWorld == (collider.StaticWorld != nullptr))
    {
        return;
    }
    NoteObjectsChanged();
    if (!bInWorld)
    {
        DynamicsWorld->removeCollisionObject(collider.StaticObject.get());
        std::erase(StaticColliders, &collider);
        collider.StaticWorld = nullptr;
        return;
    }
    if (!collider.StaticObject)
    {
        collider.StaticObject = std::make_unique<btCollisionObject>();
    }
    btCollisionObject& object = *collider.StaticObject;
    object.setCollisionShape(&collider.GetShape());
    object.setUserPointer(&collider);
    collider.SyncShape(collider.GetTransform().GetLossyScale());
    PlaceStatic(collider);
    DynamicsWorld->addCollisionObject(&object, btBroadphaseProxy::StaticFilter,
                                      btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
    object.forceActivationState(ISLAND_SLEEPING);
    collider.StaticWorld = this;
    collider.WorldEntry = NextEntrySerial++;
    object.setUserIndex(static_cast<int>(collider.WorldEntry));
    StaticColliders.push_back(&collider);
}

void PhysicsWorld::PlaceStatic(Collider& collider)
{
    btCollisionObject& object = *collider.StaticObject;
    const Transform& transform = collider.GetTransform();
    const glm::vec3 position = transform.GetPosition();
    const glm::quat rotation = transform.GetRotation();
    const glm::vec3 scale = transform.GetLossyScale();
    const glm::vec3 center = collider.ShapeOffset(scale);
    object.setWorldTransform(bullet::MakeTransform(position + rotation * center, rotation));
    int flags = btCollisionObject::CF_STATIC_OBJECT;
    if (collider.bIsTrigger)
    {
        flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    }
    object.setCollisionFlags(flags);
    object.setUserIndex2(collider.bIsTrigger ? 1 : 0);
    object.setFriction(collider.Friction);
    object.setRestitution(collider.Bounce);
    collider.PlacedStamp = transform.GetPlacementStamp();
    collider.PlacedScale = scale;
    collider.PlacedOffset = center;
    collider.PlacedMaterial = collider.GetMaterial();
    NoteObjectsChanged();
}

void PhysicsWorld::PlaceStaticIfChanged(Collider& collider)
{
    // Walls and floors rarely move: one stamp and the public fields are compared, and the
    // world placement is worked out again only after a change.
    const Transform& transform = collider.GetTransform();
    const bool bMoved = transform.GetPlacementStamp() != collider.PlacedStamp;
    const glm::vec3 scale = bMoved ? transform.GetLossyScale() : collider.PlacedScale;
    const bool bResized = collider.SyncShape(scale);
    if (bMoved || bResized || collider.ShapeOffset(scale) != collider.PlacedOffset ||
        collider.GetMaterial() != collider.PlacedMaterial)
    {
        PlaceStatic(collider);
    }
}

void PhysicsWorld::StepPhysics(float seconds)
{
    assert(!bDispatching && "a contact callback stepped the world");
    PushPlacements();
    DynamicsWorld->stepSimulation(seconds, 0, seconds);
    PullPlacements();
    CollectPairs();
    DispatchPairs();
    ++Steps;
}

void PhysicsWorld::PrefetchBody(std::size_t index) const
{
    // Each body's parts lie apart in memory and are read once per step, after the simulation
    // has pushed them out of the cache: the loops over the bodies ask for the parts of a
    // body a few places ahead (its record first, then what it points to).
    if (index + 2 * PrefetchAhead < Bodies.size())
    {
        __builtin_prefetch(Bodies[index + 2 * PrefetchAhead]);
    }
    if (index + PrefetchAhead < Bodies.size())
    {
        const Rigidbody& ahead = *Bodies[index + PrefetchAhead];
        __builtin_prefetch(ahead.Placement);
        __builtin_prefetch(ahead.ShapeCollider);
    }
}

void PhysicsWorld::PushPlacements()
{
    for (std::size_t i = 0; i < Bodies.size(); ++i)
    {
        PrefetchBody(i);
        Rigidbody* body = Bodies[i];
        const Transform& transform = *body->Placement;
        // Most objects were not touched by code since the last step: their world values are
        // still the ones placed, and reading them again is skipped.
        const std::uint64_t stamp = transform.GetPlacementStamp();
        const bool bTouched = stamp != body->PlacedStamp;
        const glm::vec3 scale = bTouched ? transform.GetLossyScale() : body->PlacedScale;
        bool bResized = false;
        if (body->bShapeFollowsScale && body->ShapeCollider->SyncShape(scale))
        {
            body->ApplyMass();
            bResized = true;
        }
        body->RefreshCollisionFlags();
        bool bMovedByCode = false;
        if (bTouched)
        {
            bMovedByCode = transform.GetPosition() != body->PlacedPosition ||
                           transform.GetRotation() != body->PlacedRotation || scale != body->PlacedScale;
            if (!bMovedByCode)
            {
                body->PlacedStamp = stamp; // written with the values it had
            }
        }
        if (body->IsKinematic() && body->bHasMoveTarget)
        {
            // Moved over the step: Bullet derives the velocity from the two placements.
            const glm::vec3 center = body->ShapeCollider ? body->ShapeCollider->ShapeOffset(scale) : glm::vec3(0.0f);
            body->Body->setWorldTransform(bullet::MakeTransform(
                body->MoveTargetPosition + body->MoveTargetRotation * center, body->MoveTargetRotation));
        }
        else if (bMovedByCode || bResized)
        {
            body->PushPlacement(true);
            body->Wake();
        }
    }
    for (Collider* collider : StaticColliders)
    {
        PlaceStaticIfChanged(*collider);
    }
}

void PhysicsWorld::PullPlacements()
{
    for (std::size_t i = 0; i < Bodies.size(); ++i)
    {
        PrefetchBody(i);
        Rigidbody* body = Bodies[i];
        if (body->IsKinematic())
        {
            if (body->bHasMoveTarget)
            {
                body->bHasMoveTarget = false;
                Transform& transform = *body->Placement;
                transform.SetPositionAndRotation(body->MoveTargetPosition, body->MoveTargetRotation);
                body->PlacedPosition = transform.GetPosition();
                body->PlacedRotation = transform.GetRotation();
                body->PlacedStamp = transform.GetChangeStamp();
            }
        }
        else
        {
            // A body that fell asleep in this step still moved in it.
            const bool bAwake = body->Body->isActive();
            if (bAwake || body->bAwakeLastStep)
            {
                body->KeepFrozenAxes();
                body->PullPlacement();
            }
            body->bAwakeLastStep = bAwake;
        }
    }
}

std::uint32_t PhysicsWorld::NewRecord()
{
    if (!FreeRecords.empty())
    {
        const std::uint32_t record = FreeRecords.back();
        FreeRecords.pop_back();
        return record;
    }
    Records.emplace_back();
    return static_cast<std::uint32_t>(Records.size() - 1);
}

void PhysicsWorld::FreeRecord(std::uint32_t record) { FreeRecords.push_back(record); }

void PhysicsWorld::CollectPairs()
{
    ++Collections;
    Marks.swap(PreviousMarks);
    NewPairs.clear();
    std::size_t inPlace = 0;
    // Colliders in Bullet's world are live: until something goes live or dormant, or a
    // destroy is queued, the pairs' colliders need no checks before their callbacks.
    CollectedVersion = Owner.GetLiveVersion();
    // Unless a component that hears contacts came or went, the objects hear what they did.
    const bool bHearersAsBefore = Owner.GetContactHearersVersion() == CollectedHearersVersion;
    CollectedHearersVersion = Owner.GetContactHearersVersion();
    // Nor did anything change what Bullet's objects tell of their colliders (see below).
    const bool bAllAsBefore = bHearersAsBefore && ObjectsVersion == CollectedObjectsVersion;
    CollectedObjectsVersion = ObjectsVersion;
    btDispatcher& dispatcher = *DynamicsWorld->getDispatcher();
    const int manifolds = dispatcher.getNumManifolds();
    btPersistentManifold* const* all = dispatcher.getInternalManifoldPointer();
    Marks.resize(static_cast<std::size_t>(manifolds));
    // Through plain pointers: the stores below would make the vectors' own be loaded again
    // at every use (the records' only after NewRecord, which may move them).
    ManifoldMark* const marks = Marks.data();
    const ManifoldMark* const previousMarks = PreviousMarks.data();
    const std::size_t previousCount = PreviousMarks.size();
    // The places where a pair may still rest as it was (none when anything changed).
    const std::size_t restingCount = bAllAsBefore ? previousCount : 0;
    Pair* records = Records.data();
    for (int i = 0; i < manifolds; ++i)
    {
        // The manifolds were pushed out of the cache by the simulation (and a large field's
        // do not fit in it): the fields read first are asked for ahead of their use. The
        // bodies are few and shared by many manifolds, so mostly still in the cache.
        const auto* ahead = reinterpret_cast<const char*>(all[std::min(i + ManifoldsAhead, manifolds - 1)]);
        __builtin_prefetch(ahead + ManifoldBodiesAt);
        __builtin_prefetch(ahead + ManifoldBodiesEnd);
        const btPersistentManifold& manifold = *all[i];
        const auto place = static_cast<std::size_t>(i);
        ManifoldMark& mark = marks[place];
        // Most pairs rest, in the same place as last step: when nothing changed the objects'
        // flags, colliders, entries or hearers since, the same manifold of the same two Bullet
        // objects holds the same pair, which Bullet left alone (neither side awake at the last
        // collection nor now), so its record and mark stand without looking further.
        if (place < restingCount && previousMarks[place].bResting && previousMarks[place].Manifold == &manifold)
        {
            const ManifoldMark& previous = previousMarks[place];
            const btCollisionObject* objectA = manifold.getBody0();
            const btCollisionObject* objectB = manifold.getBody1();
            Pair& pair = records[previous.Record];
            if (pair.Body0 == objectA && pair.Body1 == objectB && !IsAwake(*objectA) && !IsAwake(*objectB))
            {
                mark = previous;
                ++inPlace;
                pair.CollectedIn = Collections;
                pair.bBegan = false;
                pair.Heard = pair.bTrigger ? 0 : std::uint32_t{HearsRestingStay};
                continue;
            }
        }
        mark.Manifold = &manifold;
        mark.Key = 0;
        mark.bResting = false;
        if (manifold.getNumContacts() == 0)
        {
            continue;
        }
        const btCollisionObject* objectA = manifold.getBody0();
        const btCollisionObject* objectB = manifold.getBody1();
        auto* a = static_cast<Collider*>(objectA->getUserPointer());
        auto* b = static_cast<Collider*>(objectB->getUserPointer());
        if (!a || !b || a == b)
        {
            continue;
        }
        const bool bTrigger = (objectA->getUserIndex2() | objectB->getUserIndex2()) != 0;
        if (!bTrigger && objectA->isStaticOrKinematicObject() && objectB->isStaticOrKinematicObject())
        {
            continue; // neither side moves by itself: no solid contact to report
        }
        // The entry serial and the trigger flag ride on the Bullet objects (user indices).
        auto serialA = static_cast<std::uint32_t>(objectA->getUserIndex());
        auto serialB = static_cast<std::uint32_t>(objectB->getUserIndex());
        const bool bSwapped = serialB < serialA;
        if (bSwapped)
        {
            std::swap(a, b);
            std::swap(serialA, serialB);
        }
        // Pairs are known by the entry serials of their sides: a collider that left the world
        // comes back with a new serial, so its pairs begin again.
        mark.Key = (static_cast<std::uint64_t>(serialA) << 32) | serialB;
        // Bullet's own test for passing a pair over in its step.
        const bool bResting = !IsAwake(*objectA) && !IsAwake(*objectB);
        // The same manifold in the same place with the same key holds the same two entries,
        // so the same colliders: the pair keeps its record and its place in the key order.
        const ManifoldMark* previous = place < previousCount ? &previousMarks[place] : nullptr;
        const bool bInPlace = previous && previous->Manifold == &manifold && previous->Key == mark.Key;
        std::uint32_t record = 0;
        bool bFill = true;
        if (bInPlace)
        {
            record = previous->Record;
            ++inPlace;
            // Resting at the last collection and now, neither side was awake in the step
            // between, so Bullet left the manifold as it was: the record stands, with only what
            // code may have changed since read again (the trigger flag below). The objects'
            // hearers are read from the objects, all over memory, only when any changed.
            Pair& pair = records[record];
            bFill = !(bResting && pair.bResting);
            if (!bHearersAsBefore)
            {
                pair.HearersA = pair.ObjectA->GetContactHearers();
                pair.HearersB = pair.ObjectB->GetContactHearers();
            }
        }
        else
        {
            record = NewRecord();
            records = Records.data();
            NewPairs.push_back({mark.Key, record});
            // Filled in place: a record built aside and copied in stalls on its partial writes.
            Pair& pair = records[record];
            pair.Key = mark.Key;
            pair.A = a->GetId();
            pair.B = b->GetId();
            pair.ColliderA = a;
            pair.ColliderB = b;
            // Read here, where the loads of successive pairs overlap, rather than in the
            // dispatch, where each waits behind the callbacks before it.
            pair.ObjectA = &a->GetSceneObject();
            pair.ObjectB = &b->GetSceneObject();
            pair.HearersA = pair.ObjectA->GetContactHearers();
            pair.HearersB = pair.ObjectB->GetContactHearers();
            pair.Body0 = manifold.getBody0();
            pair.Body1 = manifold.getBody1();
        }
        mark.Record = record;
        Pair& pair = records[record];
        if (bFill)
        {
            const btManifoldPoint& point = manifold.getContactPoint(0);
            const glm::vec3 normalOnB = ToGlm(point.m_normalWorldOnB);
            pair.Point = ToGlm((point.getPositionWorldOnA() + point.getPositionWorldOnB()) * 0.5f);
            pair.NormalOnA = bSwapped ? -normalOnB : normalOnB;
            pair.bResting = bResting;
        }
        mark.bResting = pair.bResting;
        pair.CollectedIn = Collections;
        pair.Manifold = static_cast<std::uint32_t>(i);
        pair.bTrigger = bTrigger;
        pair.bBegan = false; // until OrderPairs finds it new
        // Heard(pair) for a pair that goes on, as most do (the record's resting flag is this
        // step's either way).
        pair.Heard = bTrigger ? 0 : std::uint32_t{bResting ? HearsRestingStay : HearsContactStay};
    }
    OrderPairs(inPlace);
}

void PhysicsWorld::OrderPairs(std::size_t inPlace)
{
    // Pairs come in Bullet's order and go out by key. Most of them were there last step, in
    // the same place of Bullet's list of manifolds (which changes only as manifolds come and
    // go): those keep their place in last step's order, which is by key already. Only the
    // others are sorted and merged in (pairs that began, and pairs whose manifold moved in
    // the list as others were released), so a steady step neither sorts, searches nor moves
    // anything.
    if (NewPairs.empty() && inPlace == PairOrder.size())
    {
        return;
    }
    const auto byKey = [](const PairRef& x, const PairRef& y) { return x.Key < y.Key; };
    std::sort(NewPairs.begin(), NewPairs.end(), byKey);
    for (const PairRef& ref : NewPairs)
    {
        // Touching last step, in another place, or new.
        Pair& pair = Records[ref.Record];
        pair.bBegan = !std::binary_search(PairOrder.begin(), PairOrder.end(), ref, byKey);
        pair.Heard = Heard(pair);
    }
    // Merged by key. Last step's pairs that were not found in place have ended (or come back
    // in another place, as a new record): their records are given back. A second manifold of
    // a pair (a key met twice) is dropped, the one in place kept; its mark goes too, so that
    // no later step takes up its record.
    MergedPairs.clear();
    std::size_t i = 0;
    std::size_t j = 0;
    while (i < PairOrder.size() || j < NewPairs.size())
    {
        if (i < PairOrder.size() && Records[PairOrder[i].Record].CollectedIn != Collections)
        {
            FreeRecord(PairOrder[i++].Record);
            continue;
        }
        const bool bTakeOld = j == NewPairs.size() || (i < PairOrder.size() && PairOrder[i].Key <= NewPairs[j].Key);
        const PairRef next = bTakeOld ? PairOrder[i++] : NewPairs[j++];
        if (MergedPairs.empty() || MergedPairs.back().Key != next.Key)
        {
            MergedPairs.push_back(next);
        }
        else
        {
            ManifoldMark& dropped = Marks[Records[next.Record].Manifold];
            dropped.Key = 0;
            dropped.bResting = false;
            FreeRecord(next.Record);
        }
    }
    PairOrder.swap(MergedPairs);
}

void PhysicsWorld::PrefetchPair(std::size_t order) const
{
    // Every report reads both objects and calls their listeners, which lie all over memory
    // and were pushed out of the cache by the simulation: the objects of a pair a few places
    // ahead are fetched, and the listeners of a nearer one (whose objects came in by then).
    // Only while the collected colliders are known to be live.
    if (Owner.GetLiveVersion() != CollectedVersion || Owner.HasQueuedDestroys())
    {
        return;
    }
    // Objects that hear nothing are not looked at, and so not fetched.
    const auto forHearingSides = [](const Pair& pair, auto&& visit) {
        if (pair.HearersA != 0)
        {
            visit(*pair.ObjectA);
        }
        if (pair.HearersB != 0)
        {
            visit(*pair.ObjectB);
        }
    };
    if (order + PrefetchAhead < PairOrder.size())
    {
        forHearingSides(Records[PairOrder[order + PrefetchAhead].Record], [](const SceneObject& object) {
            const auto* bytes = reinterpret_cast<const char*>(&object);
            for (std::size_t offset = 0; offset < sizeof(SceneObject); offset += CacheLine)
            {
                __builtin_prefetch(bytes + offset);
            }
        });
    }
    if (order + PrefetchAhead / 2 < PairOrder.size())
    {
        forHearingSides(Records[PairOrder[order + PrefetchAhead / 2].Record], [](const SceneObject& object) {
            for (int i = 0; i < object.GetContactListenerCount(); ++i)
            {
                __builtin_prefetch(object.GetContactListener(i).Listener);
            }
        });
    }
}

void PhysicsWorld::DispatchPairs()
{
    bDispatching = true;
    // Only a callback can change what is live: it is looked at again after each report.
    bool bUnchanged = IsUnchangedSinceCollect();
    for (std::size_t order = 0; order < PairOrder.size(); ++order)
    {
        const Pair& pair = Records[PairOrder[order].Record];
        const std::uint32_t heard = pair.Heard;
        // Until something changes, the hearers collected with the pair are the objects':
        // a pair that neither side hears (resting cubes, the floor, the walls) is passed
        // over here, which is most of them.
        if (bUnchanged ? !((pair.HearersA | pair.HearersB) & heard) : heard == 0)
        {
            continue;
        }
        PrefetchPair(order);
        for (const bool bSideA : {true, false})
        {
            if (!IsUnchangedSinceCollect())
            {
                DeliverChecked(pair, bSideA, heard, 0);
            }
            else if ((bSideA ? pair.HearersA : pair.HearersB) & heard)
            {
                Deliver(pair, bSideA, heard);
            }
        }
        bUnchanged = IsUnchangedSinceCollect();
    }
    bDispatching = false;
}

std::uint32_t PhysicsWorld::Heard(const Pair& pair)
{
    if (pair.bTrigger)
    {
        return pair.bBegan ? std::uint32_t{HearsTriggerEnter} : 0; // triggers get no stay reports
    }
    if (pair.bBegan)
    {
        return HearsContactBegin;
    }
    return pair.bResting ? HearsRestingStay : HearsContactStay;
}

bool PhysicsWorld::IsUnchangedSinceCollect() const
{
    return Owner.GetLiveVersion() == CollectedVersion && !Owner.HasQueuedDestroys();
}

Contact PhysicsWorld::MakeContact(const Pair& pair, bool bSideA)
{
    Contact contact;
    contact.Point = pair.Point;
    contact.Normal = bSideA ? pair.NormalOnA : -pair.NormalOnA;
    contact.This = bSideA ? pair.ColliderA : pair.ColliderB;
    contact.Other = bSideA ? pair.ColliderB : pair.ColliderA;
    return contact;
}

void PhysicsWorld::Deliver(const Pair& pair, bool bSideA, std::uint32_t heard)
{
    const SceneObject& receiver = bSideA ? *pair.ObjectA : *pair.ObjectB;
    const int listeners = receiver.GetContactListenerCount();
    if (listeners < 0)
    {
        DeliverChecked(pair, bSideA, heard, 0); // more listeners than the object keeps a list of
        return;
    }
    const Contact contact = MakeContact(pair, bSideA);
    // Nothing changed since the pairs were collected: the object's list of its live
    // listeners is exact, and is walked until a callback changes what is live.
    for (int k = 0; k < listeners; ++k)
    {
        const SceneObject::ContactListenerEntry entry = receiver.GetContactListener(k);
        if (!(entry.Callbacks & heard))
        {
            continue;
        }
        // Components' types name this interface as their ContactListenerTag.
        Call(*static_cast<IContactListener*>(entry.Listener), pair, contact);
        if (!IsUnchangedSinceCollect())
        {
            // From here on with every check, after the component that was called.
            DeliverChecked(pair, bSideA, heard, entry.Index + 1);
            return;
        }
    }
}

void PhysicsWorld::DeliverChecked(const Pair& pair, bool bSideA, std::uint32_t heard, int first)
{
    const ObjectId selfId = bSideA ? pair.A : pair.B;
    const ObjectId otherId = bSideA ? pair.B : pair.A;
    // As collected; the objects of a destroy that is queued stay in memory until the
    // frame's end.
    Contact contact = MakeContact(pair, bSideA);
    Collider* self = contact.This;
    Collider* other = contact.Other;
    SceneObject* receiver = bSideA ? pair.ObjectA : pair.ObjectB;
    // After a callback of this report (first > 0) everything is looked at again before the
    // next component is called; from the start, both sides are checked here.
    bool bChecked = first == 0;
    if (bChecked)
    {
        self = Resolve(selfId);
        if (!self || !(self->GetSceneObject().GetContactHearers() & heard))
        {
            return;
        }
        other = Resolve(otherId);
        if (!CanReceive(Owner, self) || !CanReceive(Owner, other))
        {
            return;
        }
        receiver = &self->GetSceneObject();
    }
    const Handle<SceneObject> object(receiver);
    for (int i = first;; ++i)
    {
        if (!bChecked && !IsUnchangedSinceCollect())
        {
            // A callback ran and changed what is live: it may have destroyed the receiver.
            receiver = object.Get();
        }
        if (!receiver || i >= receiver->GetComponentCount())
        {
            return;
        }
        // The object keeps its live listeners in component order (unless it has more than
        // its list holds): the components between are passed over in one go.
        if (const int listeners = receiver->GetContactListenerCount(); listeners >= 0)
        {
            int next = -1;
            for (int k = 0; k < listeners && next < 0; ++k)
            {
                const SceneObject::ContactListenerEntry& entry = receiver->GetContactListener(k);
                next = entry.Index >= i && (entry.Callbacks & heard) ? entry.Index : -1;
            }
            if (next < 0)
            {
                return;
            }
            i = next;
        }
        if (!(receiver->GetComponentTypeAt(i).Callbacks & heard))
        {
            continue;
        }
        Component& component = receiver->GetComponentAt(i);
        if (!component.IsActiveAndEnabled() || component.IsDestroyQueued())
        {
            continue;
        }
        auto* listener = detail::CastComponent<IContactListener>(component);
        if (!listener)
        {
            continue;
        }
        if (!bChecked && !IsUnchangedSinceCollect())
        {
            // An earlier callback may have destroyed, deactivated or moved either side.
            self = Resolve(selfId);
            other = Resolve(otherId);
            if (!CanReceive(Owner, self) || !CanReceive(Owner, other) || &self->GetSceneObject() != receiver)
            {
                return;
            }
        }
        bChecked = false;
        contact.This = self;
        contact.Other = other;
        Call(*listener, pair, contact);
    }
}

void PhysicsWorld::Call(IContactListener& listener, const Pair& pair, const Contact& contact)
{
    if (pair.bTrigger)
    {
        listener.OnTriggerEnter(*contact.Other);
    }
    else if (pair.bBegan)
    {
        listener.OnContactBegin(contact);
    }
    else
    {
        listener.OnContactStay(contact);
    }
}
} // namespace tessel
