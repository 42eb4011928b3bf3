/*
 * Builds a playable scene in code, so that tests can put cubes and perks on a field and step the
 * engine by hand. LoadScene() registers Build() as the maker of "MyMain" and has the scene opened,
 * either directly or by a session object. Build() makes the pools, the static boxes and the
 * registry with its game mode, and stores pointers to the main parts in the fixture. The place
 * helpers take objects from those pools and put them under Registry, so LoadScene() must come
 * first. RunSteps() and RunSeconds() then move time on.
 */
#pragma once
// A small game scene for the gameplay tests: an engine with a Bullet world, an object pool
// with cube, bomb, doubler and effect templates, a floor, a far wall tagged "Faraway", a
// dead-end trigger, the cube registry with the game mode, touch control and start layout.
// Cubes are 1.2 units wide and rest at local y 0 on the floor.
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"
#include "engine/prefs/ScopedInMemoryPrefs.h"
#include "engine/render/text/TextLabel3D.h"
#include "game/core/AllCubes.h"
#include "game/core/Configs.h"
#include "engine/tween/Tweens.h"
#include "game/core/ContactStayChecker.h"
#include "game/core/CustomUtils.h"
#include "game/core/CubeCollider.h"
#include "game/core/DeadEndTrigger.h"
#include "game/core/GameMode.h"
#include "game/core/NewStartAnimation.h"
#include "game/core/Perk.h"
#include "game/core/TouchControl.h"
#include "game/core/Vibro.h"
#include "game/framework/PoolObject.h"
#include "game/framework/TheObjectPool.h"
#include "game/session/GameInst.h"
#include "sdk/haptics/RecordingHaptics.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace gameplaytest
{
using namespace tessel;
using namespace tessel::game;

inline constexpr float CubeEdge = 1.2f;

struct SceneOptions
{
    // When false, Mode, Touch and Start stay null; the registry and the pools are made either way.
    bool bWithGameMode = true;
    bool bWithSession = false; // a GameInst, so that the game mode lays out a start
    // One layout of two cubes at x -1.5 and 1.5. With an edge of 1.2 their inner faces are at -0.9
    // and 0.9, which leaves a lane 1.8 wide, so a cube launched straight along x 0 passes with 0.3
    // to spare on each side.
    std::vector<StartCubesList> Layouts{{{{{-1.5f, 0.0f, 6.0f}, 1}, {{1.5f, 0.0f, 6.0f}, 2}}}};
    int CubePoolSize = 40;
};

inline SceneObject& MakeLaunchable(Scene& scene, const std::string& name, const std::string& tag)
{
    SceneObject& prefab = scene.CreateTemplate(name);
    prefab.SetTag(tag);
    prefab.AddComponent<PoolObject>();
    Rigidbody* body = prefab.AddComponent<Rigidbody>();
    body->SetUseGravity(false);
    body->SetFreezeRotation(true);
    prefab.AddComponent<BoxCollider>()->Friction = 0.2f;
    // The trail must be the first child: the cube and perk templates fetch it with GetChild(0), so
    // other children have to be added after this.
    SceneObject& trail = scene.CreateTemplate("Trail");
    trail.GetTransform().SetParent(&prefab.GetTransform(), false);
    return prefab;
}

inline SceneObject& MakeCubeTemplate(Scene& scene)
{
    SceneObject& prefab = MakeLaunchable(scene, "Cube", "Cube");
    CubeCollider* cube = prefab.AddComponent<CubeCollider>();
    cube->RB = prefab.GetComponent<Rigidbody>();
    cube->VFXName = "CubeVFX";
    cube->Trail = &prefab.GetTransform().GetChild(0)->GetSceneObject();
    // The x range is centred on 0 while y and z stay positive, so a force drawn between these
    // corners points up and towards larger z.
    cube->RandomForceMin = {-1.0f, 2.0f, 1.0f};
    cube->RandomForceMax = {1.0f, 3.0f, 2.0f};
    SceneObject& texts = scene.CreateTemplate("Texts");
    texts.GetTransform().SetParent(&prefab.GetTransform(), false);
    for (int face = 0; face < 2; ++face)
    {
        SceneObject& label = scene.CreateTemplate("Label");
        label.GetTransform().SetParent(&texts.GetTransform(), false);
        label.AddComponent<TextLabel3D>();
    }
    cube->TextsParent = &texts.GetTransform();
    ContactStayChecker* checker = prefab.AddComponent<ContactStayChecker>();
    checker->CubeCollider = cube;
    cube->ContactStayChecker = checker;
    return prefab;
}

inline SceneObject& MakePerkTemplate(Scene& scene, bool bBomb)
{
    SceneObject& prefab = MakeLaunchable(scene, bBomb ? "Bomb" : "Doubler", bBomb ? "Bomb" : "Doubler");
    Perk* perk = prefab.AddComponent<Perk>();
    perk->Type = bBomb ? CType::BOMB : CType::DOUBLER;
    perk->RB = prefab.GetComponent<Rigidbody>();
    perk->VFXName = bBomb ? "BombVFX" : "DoublerVFX";
    perk->Trail = &prefab.GetTransform().GetChild(0)->GetSceneObject();
    return prefab;
}

inline SceneObject& MakeEffectTemplate(Scene& scene, const std::string& name)
{
    SceneObject& prefab = scene.CreateTemplate(name);
    prefab.AddComponent<PoolObject>()->Lifetime = 1.0f;
    return prefab;
}

inline SceneObject& MakeStaticBox(Scene& scene, const std::string& name, const glm::vec3& position,
                                  const glm::vec3& size)
{
    SceneObject& box = scene.CreateObject(name);
    box.GetTransform().SetPosition(position);
    box.AddComponent<BoxCollider>()->Size = size;
    return box;
}

// The engine, the physics world and the scene "MyMain" described above.
class GameplayTest : public ::testing::Test
{
protected:
    // This value is static and outlives a test, while each test has its own engine. The reset
    // keeps the haptics of one test from affecting the next.
    GameplayTest() { Vibro::LastVibroTime = 0.0f; }

    void LoadScene(const SceneOptions& options = {})
    {
        // The builder runs later, when the scene is opened. It captures options by value because
        // the parameter may refer to a default temporary that is gone once LoadScene() returns.
        TheEngine.GetScenes().Register("MyMain", [this, options](Scene& scene) { Build(scene, options); });
        if (options.bWithSession)
        {
            SceneObject& session = TheEngine.CreateObject("GameInst");
            session.AddComponent<GameInst>();
            TheEngine.Step(Frame); // the session's start-up opens "MyMain"
            TheEngine.Step(Frame);
        }
        else
        {
            TheEngine.GetScenes().LoadScene("MyMain");
        }
    }

    void Build(Scene& scene, const SceneOptions& options)
    {
        SceneObject& poolHolder = scene.CreateObject("ObjectPool");
        TheObjectPool* pool = poolHolder.AddComponent<TheObjectPool>();
        pool->Pools.push_back(Pool{"CubePrefab", MakePrefabList({&MakeCubeTemplate(scene)}), options.CubePoolSize,
                                   ResizePolicy::GROW});
        pool->Pools.push_back(Pool{"BombPrefab", MakePrefabList({&MakePerkTemplate(scene, true)}), 2, ResizePolicy::GROW});
        pool->Pools.push_back(
            Pool{"DoublerPrefab", MakePrefabList({&MakePerkTemplate(scene, false)}), 2, ResizePolicy::GROW});
        // These names have to match the VFXName values set in the cube and perk templates.
        for (const char* effect : {"CubeVFX", "BombVFX", "DoublerVFX"})
        {
            pool->Pools.push_back(Pool{effect, MakePrefabList({&MakeEffectTemplate(scene, effect)}), 4, ResizePolicy::REUSE});
        }
        scene.CreateObject("Configs").AddComponent<Configs>()->ColorScheme = {{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};

        // The top is at -1.1 + 0.5 = -0.6, half a cube edge below 0, which is why cubes rest at y
        // 0. The floor runs from z -5 to 25.
        MakeStaticBox(scene, "Floor", {0.0f, -1.1f, 10.0f}, {20.0f, 1.0f, 30.0f});
        MakeStaticBox(scene, "FarWall", {0.0f, 1.0f, 20.0f}, {20.0f, 4.0f, 1.0f}).SetTag("Faraway");
        // Spans y -5 to -3 and z -9 to -3, so it lies below the floor's front edge at z -5. As a
        // trigger it reports what falls in without stopping it.
        SceneObject& deadEnd = MakeStaticBox(scene, "DeadEnd", {0.0f, -4.0f, -6.0f}, {20.0f, 2.0f, 6.0f});
        deadEnd.GetComponent<BoxCollider>()->bIsTrigger = true;
        deadEnd.AddComponent<DeadEndTrigger>();

        SceneObject& field = scene.CreateObject("Cubes");
        Registry = field.AddComponent<AllCubes>();
        if (options.bWithGameMode)
        {
            SceneObject& modeObject = scene.CreateObject("GameMode");
            Mode = modeObject.AddComponent<GameMode>();
            Mode->AllCubes = Registry;
            Mode->StartForce = {0.0f, 0.0f, 20.0f};
            Touch = modeObject.AddComponent<TouchControl>();
            Touch->GameMode = Mode;
            Mode->TouchControl = Touch;
            Start = modeObject.AddComponent<NewStartAnimation>();
            Start->PositionsList = options.Layouts;
            Start->FallTime = 3.0f;
            Start->Duration = 0.5f;
            Start->Delay = 0.1f;
            Mode->NewStartAnimation = Start;
            SceneObject& aimLine = scene.CreateObject("AimLine");
            aimLine.SetActive(false);
            Mode->AimLine = &aimLine;
        }
    }

    // A cube of `pow` from the pool on the field at local `position`, dynamic, listed.
    CubeCollider& PlaceCube(int pow, const glm::vec3& position, const glm::vec3& velocity = glm::vec3(0.0f))
    {
        SceneObject* object = CustomUtils::GetCubeFromPool(&Registry->GetTransform(), pow);
        EXPECT_NE(object, nullptr);
        CubeCollider& cube = *object->GetComponent<CubeCollider>();
        cube.SetBasicParams();
        // A tween still running on the transform would overwrite the scale and position set next,
        // so it is ended first. The kill follows SetBasicParams(), so a tween started there is
        // ended too.
        Tweens::Kill(cube.GetTransform());
        cube.GetTransform().SetLocalScale(glm::vec3(CubeEdge));
        cube.GetTransform().SetLocalPosition(position);
        cube.RB->SetVelocity(velocity);
        // Lists the cube directly, without telling the game mode, so placing a cube changes
        // neither the score nor MaxPow().
        Registry->Add(pow, cube.GetTransform());
        return cube;
    }

    // Works like PlaceCube() but does not list the perk, so registry counts leave perks out.
    Perk& PlacePerk(bool bBomb, const glm::vec3& position, const glm::vec3& velocity)
    {
        Perk* perk = bBomb ? CustomUtils::GetBomb() : CustomUtils::GetDoubler();
        EXPECT_NE(perk, nullptr);
        perk->GetTransform().SetParent(&Registry->GetTransform(), true);
        perk->SetBasicParams();
        Tweens::Kill(perk->GetTransform());
        perk->GetTransform().SetLocalScale(glm::vec3(CubeEdge));
        perk->GetTransform().SetLocalPosition(position);
        perk->RB->SetVelocity(velocity);
        return *perk;
    }

    // Each frame lasts exactly one fixed step, so a count of frames serves as a count of physics
    // steps.
    void RunSteps(int steps) { TheEngine.RunFrames(steps, Time::FixedDeltaTime); }
    void RunSeconds(double seconds) { TheEngine.RunUntilGameTime(TheEngine.GetClock().GameTime + seconds, Frame); }

    // Removed objects go back to the pool inactive and are not deleted, so a reference from a
    // place helper can still be asked after the removal.
    static bool IsOnField(const Component& component) { return component.GetSceneObject().IsActiveInHierarchy(); }

    static constexpr float Frame = 1.0f / 60.0f;
    ScopedInMemoryPrefs Prefs;
    sdk::ScopedRecordingHaptics Haptics;
    // The order of these members matters: World and TouchInput take the engine in their
    // constructors, so they must follow it and are destroyed before it. Prefs and Haptics come
    // earlier and outlast the engine.
    Engine TheEngine;
    PhysicsWorld World{TheEngine};
    Input TouchInput{TheEngine};
    LogCapture Logs;
    AllCubes* Registry = nullptr;
    GameMode* Mode = nullptr;
    TouchControl* Touch = nullptr;
    NewStartAnimation* Start = nullptr;
};
} // namespace gameplaytest
