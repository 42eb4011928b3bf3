// The field's static physics with real cube copies in a physics world: the waiting cube
// rests clear of the dead end, a cube that goes back over the near edge falls into it,
// and the walls keep launched cubes in the lane.
#include "FieldTestScene.h"

#include "engine/core/Random.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Contact.h"
#include "engine/physics/ContactListener.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

using namespace tessel;
using namespace tessel::game;

namespace
{
// Notes the names of the objects that touch or enter its object.
class Witness : public Component, public IContactListener
{
public:
    std::vector<std::string> Entered;
    std::vector<std::string> Touched;
    void OnTriggerEnter(Collider& other) override { Entered.push_back(other.GetSceneObject().GetObjectName()); }
    void OnContactBegin(const Contact& contact) override
    {
        Touched.push_back(contact.GetOtherObject().GetObjectName());
    }
};

class FieldPhysics : public ::testing::Test
{
protected:
    FieldPhysics()
    {
        Random::Global().Seed(7);
        DeadEnd = Field.Parts.DeadEnd->AddComponent<Witness>();
    }

    // A cube copy at `local`, named `name`, with the template's body settings.
    Rigidbody& Cube(const std::string& name, const glm::vec3& local)
    {
        SceneObject& cube = Field.PlaceCube(local, 1);
        cube.SetName(name);
        return *cube.GetComponent<Rigidbody>();
    }

    void Run(float seconds) { TheEngine.RunUntilGameTime(TheEngine.GetClock().GameTime + seconds, 0.02f); }

    bool Entered(const std::string& name) const
    {
        return std::find(DeadEnd->Entered.begin(), DeadEnd->Entered.end(), name) != DeadEnd->Entered.end();
    }

    static glm::vec3 FieldPosition(const Rigidbody& body)
    {
        return body.GetTransform().GetPosition() - FieldLayout::CubeParentPosition;
    }

    Engine TheEngine;
    PhysicsWorld World{TheEngine};
    fieldtest::FieldScene Field{TheEngine};
    Witness* DeadEnd = nullptr;
};
} // namespace

TEST_F(FieldPhysics, WaitingCubeRestsOnTheFloorClearOfTheDeadEnd)
{
    // As loaded (no gravity until its first contact) and after a contact turned gravity on.
    for (bool bGravity : {false, true})
    {
        SCOPED_TRACE(bGravity ? "gravity" : "no gravity");
        Rigidbody& waiting = Cube(bGravity ? "Heavy" : "Floating", FieldLayout::LaunchSpot);
        waiting.SetUseGravity(bGravity);
        Run(3.0f);
        EXPECT_NEAR(FieldPosition(waiting).y, 0.0f, 0.02f);
        EXPECT_NEAR(FieldPosition(waiting).z, 0.0f, 0.01f);
        Engine::Current().DestroyImmediate(waiting.GetSceneObject());
    }
    EXPECT_TRUE(DeadEnd->Entered.empty());
}

TEST_F(FieldPhysics, OnlyACubeThatGoesOverTheNearEdgeFallsIntoTheDeadEnd)
{
    struct Case
    {
        const char* Name;
        float StartZ;
        float SpeedZ;
        bool bFalls;
    };
    const float edge = FieldLayout::NearEdgeZ;
    const float half = FieldLayout::CubeHalfSize;
    const Case cases[] = {
        {"JustBeyond", edge - half - 0.05f, 0.0f, true},
        {"PushedBack", 1.0f, -10.0f, true},
        {"HangingOverHalf", edge + 0.05f, 0.0f, false}, // centre still above the floor
        {"StoppedShort", 1.0f, -1.0f, false},
    };
    for (const Case& c : cases)
    {
        Rigidbody& cube = Cube(c.Name, {0.0f, 0.0f, c.StartZ});
        cube.SetUseGravity(true);
        cube.SetFreezeRotation(false);
        cube.SetVelocity({0.0f, 0.0f, c.SpeedZ});
        Run(2.0f);
        EXPECT_EQ(Entered(c.Name), c.bFalls) << c.Name << " ends at z " << FieldPosition(cube).z << " y "
                                             << FieldPosition(cube).y;
        Engine::Current().DestroyImmediate(cube.GetSceneObject());
    }
}

TEST_F(FieldPhysics, LaunchedCubesStayInTheLaneAndReachTheFarWall)
{
    struct Case
    {
        glm::vec3 Impulse;
        float StartX;
    };
    // As a fresh cube flies (no gravity, rotation frozen): straight, and aimed into each
    // side wall from the edge of the aiming range.
    const Case cases[] = {{{0.0f, 0.0f, 24.0f}, 0.0f}, {{14.0f, 0.0f, 18.0f}, 3.2f}, {{-14.0f, 0.0f, 18.0f}, -3.2f}};
    int index = 0;
    for (const Case& c : cases)
    {
        const std::string name = "Launched" + std::to_string(index++);
        Rigidbody& cube = Cube(name, {c.StartX, 0.0f, 0.0f});
        Witness* witness = cube.GetSceneObject().AddComponent<Witness>();
        cube.AddForce(c.Impulse, ForceMode::Impulse);
        bool bMetFarWall = false;
        for (int step = 0; step < 200; ++step)
        {
            Run(0.02f);
            for (const std::string& touched : witness->Touched)
            {
                bMetFarWall = bMetFarWall || touched == "FarWall";
            }
            const glm::vec3 at = FieldPosition(cube);
            ASSERT_LT(std::abs(at.x), FieldLayout::LaneHalfWidth) << name << " step " << step;
            ASSERT_LT(at.z, FieldLayout::FarWallZ) << name << " step " << step;
        }
        EXPECT_TRUE(bMetFarWall) << name;
        EXPECT_FALSE(Entered(name));
        EXPECT_EQ(Field.Parts.Walls[2]->GetTag(), "Faraway");
        Engine::Current().DestroyImmediate(cube.GetSceneObject());
    }
}
