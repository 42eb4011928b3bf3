#include "engine/physics/PhysicsWorld.h"

#include "engine/core/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/physics/BulletConvert.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

#include <BulletCollision/CollisionDispatch/btSimulationIslandManager.h>

#include <algorithm>
#include <cassert>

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

} // namespace tessel
