// One frame of the game scene "MyMain" with 40, 80 or 160 cubes asked for on the field
// (the benchmark's argument; "cubes" counts those there), played through injected
// touches (launches, contacts, merges, hops, the next-cube routine, effects, trails),
// against a raw Bullet world of the same bodies stepped in the same run.
//
// The raw world is a plain btDiscreteDynamicsWorld that mirrors the engine's Bullet world:
// the same static field (floor, walls, dead-end trigger) and, after every frame that ran a
// physics step, the same bodies with the same box shapes, placements, velocities, masses,
// damping, friction, bounce, sleep state and filters (bodies that came into play are
// added, those that left are removed; the copy is not timed). It is then stepped as many
// 0.02 s steps as the engine's frame ran. The engine keeps its pooled bodies between uses
// in Bullet's broadphase, inert (no filter group, off every step's lists); the raw world
// holds the same inert entries, with the same bounds, since their leaves make the
// broadphase's tree larger and its searches longer in both. It lives for the whole run, so
// its pairs and manifolds carry over from step to step as the engine's do; the counters
// "contacts" and "rawContacts" (contact points after a step) show both worlds touch alike.
// Merges thin the field out, so twice a second it is filled back (not timed). The lane
// holds about twenty cubes a layer, so a larger field stands in layers, up to eight high.
//
// Counters: "ratio" is the engine's frame (without drawing) over the raw Bullet steps;
// "renderRatio" adds the frame renderer drawing through the null device; "frameUs",
// "renderUs" (of it "sceneUs", "textUs" and "uiUs": meshes, 3D labels, the UI) and
// "rawUs" are per frame, "tickUs" and "rawTickUs" the part of "frameUs" and "rawUs" inside
// Bullet's simulation steps (so "frameUs" - "tickUs" is what the engine and the game add),
// "steps" physics steps per frame, "bodies" the bodies in play, "parked" the inert entries
// of bodies kept for later.
#include "HeadlessGame.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/Camera.h"
#include "game/core/AllCubes.h"
#include "game/core/CObject.h"
#include "game/core/GameMode.h"
#include "game/net/ServerConnection.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <chrono>
#include <limits>
#include <memory>
#include <vector>

namespace
{
using namespace tessel;
using namespace tessel::game;

constexpr int FieldLayers = 8;
constexpr float FrameSeconds = 1.0f / 60.0f;
constexpr float StepSeconds = 0.02f;
constexpr int WarmUpFrames = 600;
// A set number of frames (a little over five minutes of play), so that every run times the
// same frames of the same game.
constexpr int FramesTimed = 20000;
// Merges thin the field out; twice a second it is filled back.
constexpr int TopUpFrames = 30;

// A plain Bullet world mirroring another world's live bodies and static objects. Sync
// makes it hold the same bodies in the same state (placement, velocities, sleep, mass,
// filters): bodies that went live are added, bodies that left are removed, the others are
// set to their source's state. It lives as long as the run, so its pairs, manifolds and
// pools carry over from step to step as the engine's do.
struct RawWorld
{
    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld World{&Dispatcher, &Broadphase, &Solver, &Configuration};

    struct Mirror
    {
        const btRigidBody* Source = nullptr;
        std::unique_ptr<btBoxShape> Shape;
        std::unique_ptr<btRigidBody> Body;
        bool bSeen = false;
    };
    std::vector<Mirror> Bodies;
    // An inert broadphase entry standing for a body the source world keeps parked.
    struct InertEntry
    {
        const btBroadphaseProxy* Source = nullptr;
        btDbvtProxy* Entry = nullptr;
        btVector3 Min;
        btVector3 Max;
        bool bSeen = false;
    };
    std::vector<InertEntry> Inert;
    std::vector<std::unique_ptr<btBoxShape>> StaticShapes;
    std::vector<std::unique_ptr<btCollisionObject>> Statics;

    explicit RawWorld(btDiscreteDynamicsWorld& source)
    {
        World.setGravity(source.getGravity());
        const btCollisionObjectArray& objects = source.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
        {
            const btCollisionObject& object = *objects[i];
            const auto* box = dynamic_cast<const btBoxShape*>(object.getCollisionShape());
            const btBroadphaseProxy* proxy = object.getBroadphaseHandle();
            if (!box || !proxy || !object.isStaticObject() || btRigidBody::upcast(&object))
            {
                continue;
            }
            StaticShapes.push_back(CopyShape(*box));
            auto copy = std::make_unique<btCollisionObject>();
            copy->setCollisionShape(StaticShapes.back().get());
            copy->setWorldTransform(object.getWorldTransform());
            copy->setCollisionFlags(object.getCollisionFlags());
            copy->setFriction(object.getFriction());
            copy->setRestitution(object.getRestitution());
            World.addCollisionObject(copy.get(), proxy->m_collisionFilterGroup, proxy->m_collisionFilterMask);
            copy->forceActivationState(object.getActivationState());
            Statics.push_back(std::move(copy));
        }
        Sync(source);
    }

    ~RawWorld()
    {
        for (InertEntry& inert : Inert)
        {
            DestroyInert(inert);
        }
        for (Mirror& mirror : Bodies)
        {
            World.removeRigidBody(mirror.Body.get());
        }
        for (auto& object : Statics)
        {
            World.removeCollisionObject(object.get());
        }
    }

    static std::unique_ptr<btBoxShape> CopyShape(const btBoxShape& box)
    {
        const btScalar margin = box.getMargin();
        auto shape = std::make_unique<btBoxShape>(box.getHalfExtentsWithMargin());
        shape->setMargin(margin);
        shape->setImplicitShapeDimensions(box.getHalfExtentsWithMargin() - btVector3(margin, margin, margin));
        return shape;
    }

    // Leaves of a broadphase tree.
    struct LeafVisitor : btDbvt::ICollide
    {
        std::vector<const btDbvtNode*>* Leaves = nullptr;
        using btDbvt::ICollide::Process;
        void Process(const btDbvtNode* leaf) override { Leaves->push_back(leaf); }
    };

    // The source's parked entries (no filter group: they pair with nothing) get inert
    // copies with the same tree bounds. Like the engine's, a copy is on none of the
    // broadphase's lists of entries by the step they last moved in, so it stays where it is.
    void SyncInert(btDiscreteDynamicsWorld& source)
    {
        auto& broadphase = static_cast<btDbvtBroadphase&>(*source.getBroadphase());
        std::vector<const btDbvtNode*> leaves;
        LeafVisitor visitor;
        visitor.Leaves = &leaves;
        for (btDbvt& set : broadphase.m_sets)
        {
            if (set.m_root)
            {
                btDbvt::enumLeaves(set.m_root, visitor);
            }
        }
        for (InertEntry& inert : Inert)
        {
            inert.bSeen = false;
        }
        for (const btDbvtNode* leaf : leaves)
        {
            const auto* proxy = static_cast<const btDbvtProxy*>(leaf->data);
            if (proxy->m_collisionFilterGroup != 0 || proxy->m_collisionFilterMask != 0)
            {
                continue;
            }
            const btVector3 min = leaf->volume.Mins();
            const btVector3 max = leaf->volume.Maxs();
            auto found =
                std::find_if(Inert.begin(), Inert.end(), [&](const InertEntry& e) { return e.Source == proxy; });
            if (found != Inert.end() && (found->Min != min || found->Max != max))
            {
                DestroyInert(*found); // parked again elsewhere
                *found = std::move(Inert.back());
                Inert.pop_back();
                found = Inert.end();
            }
            if (found == Inert.end())
            {
                InertEntry& inert = Inert.emplace_back();
                inert.Source = proxy;
                inert.Min = min;
                inert.Max = max;
                inert.Entry = static_cast<btDbvtProxy*>(
                    Broadphase.createProxy(min, max, BOX_SHAPE_PROXYTYPE, nullptr, 0, 0, &Dispatcher));
                Unlink(*inert.Entry);
                found = Inert.end() - 1;
            }
            found->bSeen = true;
        }
        for (std::size_t i = 0; i < Inert.size();)
        {
            if (Inert[i].bSeen)
            {
                ++i;
                continue;
            }
            DestroyInert(Inert[i]);
            Inert[i] = std::move(Inert.back());
            Inert.pop_back();
        }
    }

    void Unlink(btDbvtProxy& proxy)
    {
        btDbvtProxy*& list = Broadphase.m_stageRoots[proxy.stage];
        if (proxy.links[0])
        {
            proxy.links[0]->links[1] = proxy.links[1];
        }
        else
        {
            list = proxy.links[1];
        }
        if (proxy.links[1])
        {
            proxy.links[1]->links[0] = proxy.links[0];
        }
        proxy.links[0] = proxy.links[1] = nullptr;
    }

    // Bullet takes an entry off its stage's list when it destroys it: it goes back on first.
    void DestroyInert(InertEntry& inert)
    {
        btDbvtProxy& proxy = *inert.Entry;
        btDbvtProxy*& list = Broadphase.m_stageRoots[proxy.stage];
        proxy.links[0] = nullptr;
        proxy.links[1] = list;
        if (list)
        {
            list->links[0] = &proxy;
        }
        list = &proxy;
        Broadphase.destroyProxy(&proxy, &Dispatcher);
    }

    // Live bodies of `source`: those the engine has not parked (pooled copies between uses).
    void Sync(btDiscreteDynamicsWorld& source)
    {
        SyncInert(source);
        for (Mirror& mirror : Bodies)
        {
            mirror.bSeen = false;
        }
        const btCollisionObjectArray& objects = source.getCollisionObjectArray();
        for (int i = 0; i < objects.size(); ++i)
        {
            const btRigidBody* body = btRigidBody::upcast(objects[i]);
            const auto* box = body ? dynamic_cast<const btBoxShape*>(body->getCollisionShape()) : nullptr;
            if (!box || body->isStaticObject() || body->getActivationState() == DISABLE_SIMULATION)
            {
                continue;
            }
            auto found = std::find_if(Bodies.begin(), Bodies.end(), [&](const Mirror& m) { return m.Source == body; });
            if (found == Bodies.end())
            {
                Mirror& mirror = Bodies.emplace_back();
                mirror.Source = body;
                mirror.Shape = CopyShape(*box);
                btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, mirror.Shape.get());
                mirror.Body = std::make_unique<btRigidBody>(info);
                World.addRigidBody(mirror.Body.get(), body->getBroadphaseHandle()->m_collisionFilterGroup,
                                   body->getBroadphaseHandle()->m_collisionFilterMask);
                found = Bodies.end() - 1;
            }
            found->bSeen = true;
            // Shapes follow their object's scale (the waiting cube pops out from nearly nothing).
            if (found->Shape->getHalfExtentsWithMargin() != box->getHalfExtentsWithMargin() ||
                found->Shape->getMargin() != box->getMargin())
            {
                found->Shape->setMargin(box->getMargin());
                found->Shape->setImplicitShapeDimensions(box->getHalfExtentsWithMargin() -
                                                         btVector3(box->getMargin(), box->getMargin(), box->getMargin()));
            }
            CopyState(*body, *found->Body);
        }
        for (std::size_t i = 0; i < Bodies.size();)
        {
            if (Bodies[i].bSeen)
            {
                ++i;
                continue;
            }
            World.removeRigidBody(Bodies[i].Body.get());
            Bodies[i] = std::move(Bodies.back());
            Bodies.pop_back();
        }
    }

    static void CopyState(const btRigidBody& source, btRigidBody& body)
    {
        const auto invert = [](btScalar v) { return v > 0.0f ? 1.0f / v : 0.0f; };
        const btVector3 inverseInertia = source.getInvInertiaDiagLocal();
        body.setCollisionFlags(source.getCollisionFlags());
        body.setFlags(source.getFlags());
        body.setMassProps(invert(source.getInvMass()), btVector3(invert(inverseInertia.x()), invert(inverseInertia.y()),
                                                                 invert(inverseInertia.z())));
        body.updateInertiaTensor();
        body.setDamping(source.getLinearDamping(), source.getAngularDamping());
        body.setFriction(source.getFriction());
        body.setRestitution(source.getRestitution());
        body.setSleepingThresholds(source.getLinearSleepingThreshold(), source.getAngularSleepingThreshold());
        body.setAngularFactor(source.getAngularFactor());
        body.setLinearFactor(source.getLinearFactor());
        body.setWorldTransform(source.getWorldTransform());
        body.setInterpolationWorldTransform(source.getInterpolationWorldTransform());
        body.setLinearVelocity(source.getLinearVelocity());
        body.setAngularVelocity(source.getAngularVelocity());
        body.setInterpolationLinearVelocity(source.getInterpolationLinearVelocity());
        body.setInterpolationAngularVelocity(source.getInterpolationAngularVelocity());
        body.setGravity(source.getGravity());
        body.clearForces();
        body.applyCentralForce(source.getTotalForce());
        body.applyTorque(source.getTotalTorque());
        body.forceActivationState(source.getActivationState());
        body.setDeactivationTime(source.getDeactivationTime());
    }
};

// The game as the application assembles it, played by the --autoplay bot, with the first
// cube loaded.
struct GameRun : test::HeadlessGame
{
    GameRun() : HeadlessGame(0xbe7cull, 0xf1e1dull)
    {
        // The check before a video answers at once instead of asking the network, whose
        // answer would come at a different frame in every run and change the game from there.
        ServerConnection::SetPingAnswerForTests(true);
        Start(1234);
        for (int i = 0; i < 600 && !(GameMode::Exist() && GameMode::I()->LoadedCObject); ++i)
        {
            TheEngine.Step(FrameSeconds);
        }
    }

    AllCubes* Registry() { return GameMode::Exist() ? GameMode::I()->AllCubes.Get() : nullptr; }

    // Tops the field up to `target` cubes on free spots of a grid, from the pool.
    void FillField(int target)
    {
        if (AllCubes* registry = Registry())
        {
            Filler.Fill(*registry, target, FieldLayers);
        }
    }
};

int ContactPoints(btDispatcher& dispatcher)
{
    int points = 0;
    for (int i = 0; i < dispatcher.getNumManifolds(); ++i)
    {
        points += dispatcher.getManifoldByIndexInternal(i)->getNumContacts();
    }
    return points;
}

// The timed parts, kept out of line so that a profiler can be pointed at them alone.
[[gnu::noinline]] void TimedFrame(GameRun& run) { run.TheEngine.Step(FrameSeconds); }
// The time the frame renderer's three parts took, summed over the run.
struct DrawParts
{
    std::chrono::steady_clock::duration Scene{};
    std::chrono::steady_clock::duration Text{};
    std::chrono::steady_clock::duration Ui{};
};

// What FrameRenderer::RenderFrame does, with each part timed.
[[gnu::noinline]] void TimedDraw(GameRun& run, DrawParts& parts)
{
    using Clock = std::chrono::steady_clock;
    Camera* camera = run.TheEngine.FindObjectOfType<Camera>();
    if (!camera || !camera->IsActiveAndEnabled())
    {
        run.Renderer.RenderFrame(run.TheEngine, run.Device);
        return;
    }
    const auto a = Clock::now();
    run.Renderer.GetScene().Render(run.TheEngine, run.Device, *camera);
    const auto b = Clock::now();
    run.Renderer.GetText().Render(run.TheEngine, run.Device, *camera);
    const auto c = Clock::now();
    run.Renderer.GetUi().Render(run.TheEngine, run.Device);
    run.Device.EndFrame();
    const auto d = Clock::now();
    parts.Scene += b - a;
    parts.Text += c - b;
    parts.Ui += d - c;
}
[[gnu::noinline]] void TimedRawStep(RawWorld& raw) { raw.World.stepSimulation(StepSeconds, 0, StepSeconds); }

// The time Bullet's simulation steps take inside a world (from the start of each step's
// work to its end, after gravity and the kinematic bodies' motion are applied), measured
// through the world's own tick callbacks.
struct TickTimer
{
    std::chrono::steady_clock::time_point Start;
    std::chrono::steady_clock::duration Total{};

    void Attach(btDynamicsWorld& world)
    {
        world.setInternalTickCallback(&TickTimer::OnStart, this, true);
        world.setInternalTickCallback(&TickTimer::OnEnd, this, false);
    }
    static void Detach(btDynamicsWorld& world)
    {
        world.setInternalTickCallback(nullptr, nullptr, true);
        world.setInternalTickCallback(nullptr, nullptr, false);
    }
    static void OnStart(btDynamicsWorld* world, btScalar)
    {
        static_cast<TickTimer*>(world->getWorldUserInfo())->Start = std::chrono::steady_clock::now();
    }
    static void OnEnd(btDynamicsWorld* world, btScalar)
    {
        auto& self = *static_cast<TickTimer*>(world->getWorldUserInfo());
        self.Total += std::chrono::steady_clock::now() - self.Start;
    }
};
} // namespace

static void BM_GameFrameVsRawBullet(benchmark::State& state)
{
    const int fieldCubes = static_cast<int>(state.range(0));
    // The bot can drag while a field cube has just merged the waiting one away; the game
    // logs that as an error and loads the next cube. Not worth a line per frame here.
    Log::SetConsoleEnabled(false);
    GameRun run;
    if (!GameMode::Exist())
    {
        state.SkipWithError("the game scene did not open");
        return;
    }
    for (int i = 0; i < WarmUpFrames; ++i)
    {
        if (i % TopUpFrames == 0)
        {
            run.FillField(fieldCubes);
        }
        run.Bot.BeforeFrame();
        run.TheEngine.Step(FrameSeconds);
        run.Renderer.RenderFrame(run.TheEngine, run.Device);
    }
    run.FillField(fieldCubes);
    RawWorld raw(run.World.GetBulletWorld());
    TickTimer engineTicks;
    TickTimer rawTicks;
    engineTicks.Attach(run.World.GetBulletWorld());
    rawTicks.Attach(raw.World);

    using Clock = std::chrono::steady_clock;
    Clock::duration frames{};
    Clock::duration drawing{};
    Clock::duration bare{};
    long frame = 0;
    std::int64_t totalSteps = 0;
    long rawBodies = 0;
    long rawInert = 0;
    long engineContacts = 0;
    DrawParts parts;
    long rawContacts = 0;
    for (auto _ : state)
    {
        if (++frame % TopUpFrames == 0)
        {
            state.PauseTiming();
            run.FillField(fieldCubes);
            state.ResumeTiming();
        }
        run.Bot.BeforeFrame();
        const std::int64_t stepsBefore = run.World.StepCount();
        const Clock::time_point start = Clock::now();
        TimedFrame(run);
        const Clock::time_point stepped = Clock::now();
        // The raw world takes the bodies as the engine's step left them and steps them the
        // same number of times (0.02 s each) as this frame ran. It is synced before the
        // drawing, so that its data is no warmer from the copy than the engine's is.
        const std::int64_t steps = run.World.StepCount() - stepsBefore;
        if (steps > 0)
        {
            raw.Sync(run.World.GetBulletWorld());
            rawBodies += static_cast<long>(raw.Bodies.size());
            rawInert += static_cast<long>(raw.Inert.size());
            engineContacts += ContactPoints(*run.World.GetBulletWorld().getDispatcher());
        }
        const Clock::time_point drawStart = Clock::now();
        TimedDraw(run, parts);
        const Clock::time_point drawn = Clock::now();
        Clock::duration rawTime{};
        if (steps > 0)
        {
            const Clock::time_point rawStart = Clock::now();
            for (std::int64_t step = 0; step < steps; ++step)
            {
                TimedRawStep(raw);
            }
            rawTime = Clock::now() - rawStart;
            rawContacts += ContactPoints(raw.Dispatcher);
        }
        totalSteps += steps;
        frames += stepped - start;
        drawing += drawn - drawStart;
        bare += rawTime;
    }
    TickTimer::Detach(run.World.GetBulletWorld());
    const double frameSeconds = std::chrono::duration<double>(frames).count();
    const double drawSeconds = std::chrono::duration<double>(drawing).count();
    const double bareSeconds = std::chrono::duration<double>(bare).count();
    const auto perFrame = [&](double seconds) { return seconds * 1e6 / static_cast<double>(state.iterations()); };
    state.counters["ratio"] = bareSeconds > 0.0 ? frameSeconds / bareSeconds : 0.0;
    state.counters["renderRatio"] = bareSeconds > 0.0 ? (frameSeconds + drawSeconds) / bareSeconds : 0.0;
    state.counters["frameUs"] = perFrame(frameSeconds);
    state.counters["renderUs"] = perFrame(drawSeconds);
    state.counters["rawUs"] = perFrame(bareSeconds);
    state.counters["tickUs"] = perFrame(std::chrono::duration<double>(engineTicks.Total).count());
    state.counters["rawTickUs"] = perFrame(std::chrono::duration<double>(rawTicks.Total).count());
    state.counters["sceneUs"] = perFrame(std::chrono::duration<double>(parts.Scene).count());
    state.counters["textUs"] = perFrame(std::chrono::duration<double>(parts.Text).count());
    state.counters["uiUs"] = perFrame(std::chrono::duration<double>(parts.Ui).count());
    state.counters["steps"] = static_cast<double>(totalSteps) / static_cast<double>(state.iterations());
    const auto perSteppedFrame = [&](long count) {
        return totalSteps > 0 ? static_cast<double>(count) / static_cast<double>(totalSteps) : 0.0;
    };
    state.counters["bodies"] = perSteppedFrame(rawBodies);
    state.counters["parked"] = perSteppedFrame(rawInert);
    // Contact points after a step, in the engine's world and in the raw one: the same bodies
    // in the same places touch the same way.
    state.counters["contacts"] = perSteppedFrame(engineContacts);
    state.counters["rawContacts"] = perSteppedFrame(rawContacts);
    state.counters["cubes"] = run.Registry() ? test::FieldFiller::CubesOnField(*run.Registry()) : 0;
    Log::SetConsoleEnabled(true);
}
BENCHMARK(BM_GameFrameVsRawBullet)->Arg(40)->Arg(80)->Arg(160)->Unit(benchmark::kMicrosecond)->Iterations(FramesTimed);
