// A physics step of 80 boxes resting on and knocked about a floor: the engine's world (push
// placements, Bullet step, write-back, contact tracking and dispatch to a listener on every
// box) against a raw Bullet world of the same bodies, stepped in the same run. The counter
// "ratio" is engine time over raw time.
#include "engine/core/Engine.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <benchmark/benchmark.h>
#include <btBulletDynamicsCommon.h>

#include <chrono>
#include <memory>
#include <vector>

namespace
{
constexpr int BoxCount = 80;
constexpr float StepSeconds = 0.02f;

btVector3 StartOf(int i)
{
    return btVector3(static_cast<float>(i % 10) * 1.02f - 5.0f, 0.5f + static_cast<float>(i / 40) * 1.05f,
                     static_cast<float>((i / 10) % 4) * 2.5f - 4.0f);
}

// Depends on nothing but its arguments, so both worlds can be given the same push. Round 0 picks
// boxes 0, 13, 26 and 39, round 1 picks 7, 20, 33 and 46; the modulo wraps later rounds back into
// range.
btVector3 KickOf(int round, int k, int& index)
{
    index = (round * 7 + k * 13) % BoxCount;
    return btVector3((k % 2 == 0) ? 3.0f : -3.0f, 1.0f, 0.5f);
}

class Listener : public tessel::Component, public tessel::IContactListener
{
public:
    long Heard = 0;
    void OnContactBegin(const tessel::Contact&) override { ++Heard; }
    void OnContactStay(const tessel::Contact&) override { ++Heard; }
};

// Member order matters here: the world is built from pointers to the members above it, and the
// bodies, declared after their shapes, are destroyed before them.
struct RawWorld
{
    // The constructor copies these three into every body, so they have to be assigned before a
    // RawWorld is created; a later change does not reach existing bodies.
    static inline float AngularDamping = 0.0f;
    static inline float LinearSleeping = 0.0f;
    static inline float AngularSleeping = 0.0f;

    btDefaultCollisionConfiguration Configuration;
    btCollisionDispatcher Dispatcher{&Configuration};
    btDbvtBroadphase Broadphase;
    btSequentialImpulseConstraintSolver Solver;
    btDiscreteDynamicsWorld World{&Dispatcher, &Broadphase, &Solver, &Configuration};
    btBoxShape FloorShape{btVector3(20.0f, 0.5f, 20.0f)};
    btCollisionObject Floor;
    std::vector<std::unique_ptr<btBoxShape>> Shapes;
    std::vector<std::unique_ptr<btRigidBody>> Bodies;

    RawWorld()
    {
        World.setGravity(btVector3(0.0f, -9.81f, 0.0f));
        Floor.setCollisionShape(&FloorShape);
        Floor.setWorldTransform(btTransform(btQuaternion::getIdentity(), btVector3(0.0f, -0.5f, 0.0f)));
        Floor.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT);
        Floor.setFriction(0.6f);
        World.addCollisionObject(&Floor, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        for (int i = 0; i < BoxCount; ++i)
        {
            Shapes.push_back(std::make_unique<btBoxShape>(btVector3(0.5f, 0.5f, 0.5f)));
            btVector3 inertia;
            // For a unit box of mass 1 this gives 1/6 about each axis. Left at zero, Bullet would
            // treat the inverse inertia as zero and the boxes could not be turned by contacts.
            Shapes.back()->calculateLocalInertia(1.0f, inertia);
            btRigidBody::btRigidBodyConstructionInfo info(1.0f, nullptr, Shapes.back().get(), inertia);
            // There is no motion state, so the body takes its starting placement from here.
            info.m_startWorldTransform = btTransform(btQuaternion::getIdentity(), StartOf(i));
            info.m_friction = 0.6f; // the engine's defaults: collider friction, angular drag
            info.m_angularDamping = AngularDamping;
            info.m_linearSleepingThreshold = LinearSleeping;
            info.m_angularSleepingThreshold = AngularSleeping;
            Bodies.push_back(std::make_unique<btRigidBody>(info));
            World.addRigidBody(Bodies.back().get());
        }
    }
    ~RawWorld()
    {
        // Bodies and floor are declared after the world and so die before it; they are taken out
        // first so that the world never holds pointers to destroyed objects.
        for (auto& body : Bodies)
        {
            World.removeRigidBody(body.get());
        }
        World.removeCollisionObject(&Floor);
    }
};
} // namespace

static void BM_PhysicsStep80Boxes(benchmark::State& state)
{
    tessel::Engine engine;
    tessel::PhysicsWorld world(engine);
    tessel::SceneObject& floor = engine.CreateObject("Floor");
    floor.GetTransform().SetPosition(glm::vec3(0.0f, -0.5f, 0.0f));
    floor.AddComponent<tessel::BoxCollider>()->Size = glm::vec3(40.0f, 1.0f, 40.0f);
    std::vector<tessel::Rigidbody*> boxes;
    for (int i = 0; i < BoxCount; ++i)
    {
        tessel::SceneObject& box = engine.CreateObject("Box");
        const btVector3 start = StartOf(i);
        box.GetTransform().SetPosition(glm::vec3(start.x(), start.y(), start.z()));
        boxes.push_back(box.AddComponent<tessel::Rigidbody>());
        box.AddComponent<tessel::BoxCollider>();
        box.AddComponent<Listener>();
    }
    // The raw bodies take their damping and sleeping thresholds from a live engine body, so both
    // worlds slow down and fall asleep by the same rules. This must come before the raw world is
    // constructed.
    RawWorld::AngularDamping = boxes[0]->GetBulletBody().getAngularDamping();
    RawWorld::LinearSleeping = boxes[0]->GetBulletBody().getLinearSleepingThreshold();
    RawWorld::AngularSleeping = boxes[0]->GetBulletBody().getAngularSleepingThreshold();
    RawWorld raw;

    const auto kick = [&](int round) {
        for (int k = 0; k < 4; ++k)
        {
            int index = 0;
            const btVector3 push = KickOf(round, k, index);
            boxes[static_cast<std::size_t>(index)]->AddForce(glm::vec3(push.x(), push.y(), push.z()),
                                                             tessel::ForceMode::Impulse);
            // Bullet's applyCentralImpulse does not wake a sleeping body, so without this the push
            // would not move a box that had come to rest.
            raw.Bodies[static_cast<std::size_t>(index)]->activate(true);
            raw.Bodies[static_cast<std::size_t>(index)]->applyCentralImpulse(push);
        }
    };
    // Runs 2 simulated seconds untimed, with kicks in rounds 0 to 9, so that timing starts with
    // boxes already in contact rather than at their first touch.
    for (int step = 0; step < 100; ++step) // settle onto the floor
    {
        if (step % 10 == 0)
        {
            kick(step / 10);
        }
        world.StepPhysics(StepSeconds);
        // Zero substeps makes Bullet take exactly one step of the given length, with no
        // accumulated remainder, matching the single StepPhysics call.
        raw.World.stepSimulation(StepSeconds, 0, StepSeconds);
    }

    using Clock = std::chrono::steady_clock;
    Clock::duration ours{};
    Clock::duration bare{};
    int step = 0;
    for (auto _ : state)
    {
        if (step % 10 == 0)
        {
            // Kicks fall outside the clock readings below, so they count in the library's own time
            // but not in the ratio or the two step counters.
            kick(step / 10);
        }
        ++step;
        const Clock::time_point start = Clock::now();
        world.StepPhysics(StepSeconds);
        const Clock::time_point middle = Clock::now();
        // Stepping the raw world right after the engine's in each iteration exposes both to much
        // the same machine conditions, which steadies the ratio.
        raw.World.stepSimulation(StepSeconds, 0, StepSeconds);
        const Clock::time_point end = Clock::now();
        ours += middle - start;
        bare += end - middle;
    }
    const double oursSeconds = std::chrono::duration<double>(ours).count();
    const double bareSeconds = std::chrono::duration<double>(bare).count();
    state.counters["ratio"] = bareSeconds > 0.0 ? oursSeconds / bareSeconds : 0.0;
    state.counters["engineStepUs"] = oursSeconds * 1e6 / static_cast<double>(state.iterations());
    state.counters["rawStepUs"] = bareSeconds * 1e6 / static_cast<double>(state.iterations());
}
BENCHMARK(BM_PhysicsStep80Boxes)->Unit(benchmark::kMicrosecond);
