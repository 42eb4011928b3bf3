// The engine's per-type lists of live components answer as a scan of every object would:
// FindObjectsOfType filtered by IsActiveAndEnabled, in the same order, through any mix of
// enabling, activating, re-parenting, cloning and destroying.
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using namespace tessel;

class Marker final : public Component
{
};

class Other final : public Component
{
};

template <class T>
std::vector<T*> ByScan(const Engine& engine)
{
    std::vector<T*> found;
    engine.FindObjectsOfType(found);
    std::erase_if(found, [](const T* component) { return !component->IsActiveAndEnabled(); });
    return found;
}

template <class T>
std::vector<T*> ByList(Engine& engine)
{
    std::vector<T*> live;
    engine.GetLiveComponents(live);
    return live;
}

// The objects made so far (some destroyed by now), and a seeded source of choices.
struct Playground
{
    Engine TheEngine;
    Random Choices{0x11fe11u};
    std::vector<Handle<SceneObject>> Objects;

    SceneObject* Pick()
    {
        std::vector<SceneObject*> alive;
        for (const Handle<SceneObject>& handle : Objects)
        {
            if (SceneObject* object = handle.Get(); object && object->IsAlive())
            {
                alive.push_back(object);
            }
        }
        return alive.empty() ? nullptr : alive[static_cast<std::size_t>(Choices.Range(0, static_cast<int>(alive.size())))];
    }

    void Make()
    {
        SceneObject& object = TheEngine.CreateObject("Object " + std::to_string(Objects.size()));
        // Markers before, between and after other components, so that the order on an object counts.
        if (Choices.Value() < 0.3f)
        {
            object.AddComponent<Other>();
        }
        object.AddComponent<Marker>();
        if (Choices.Value() < 0.3f)
        {
            object.AddComponent<Marker>()->SetEnabled(Choices.Value() < 0.5f);
        }
        Objects.emplace_back(&object);
    }

    // One random change of the scene; none of them skips the frame's deferred work.
    void Change()
    {
        SceneObject* object = Pick();
        const int choice = Choices.Range(0, 9);
        if (!object || choice == 0)
        {
            Make();
            return;
        }
        switch (choice)
        {
        case 1:
            if (Marker* marker = object->GetComponent<Marker>())
            {
                marker->SetEnabled(!marker->IsEnabled());
            }
            break;
        case 2:
            object->SetActive(!object->IsActiveSelf());
            break;
        case 3:
            if (SceneObject* parent = Pick(); parent && parent != object && !parent->GetTransform().IsChildOf(object->GetTransform()))
            {
                object->GetTransform().SetParent(&parent->GetTransform());
            }
            break;
        case 4:
            object->GetTransform().SetParent(nullptr);
            break;
        case 5:
            if (SceneObject* copy = TheEngine.Instantiate(*object))
            {
                Objects.emplace_back(copy);
            }
            break;
        case 6:
            TheEngine.Destroy(*object);
            break;
        case 7:
            TheEngine.DestroyImmediate(*object);
            break;
        default:
            object->AddComponent<Marker>();
            break;
        }
    }
};

TEST(LiveComponents, ListsAnswerAsAScanOfEveryObjectThroughAnyChange)
{
    Playground playground;
    Engine& engine = playground.TheEngine;
    // Objects live before the first question are found by it.
    for (int i = 0; i < 20; ++i)
    {
        playground.Make();
    }
    for (int round = 0; round < 400; ++round)
    {
        SCOPED_TRACE(round);
        playground.Change();
        if (round % 3 == 0)
        {
            engine.Step(1.0f / 60.0f); // deferred destroys and the compaction of the store
        }
        ASSERT_EQ(ByList<Marker>(engine), ByScan<Marker>(engine));
        // A type asked for late starts from what is live then.
        if (round >= 200)
        {
            ASSERT_EQ(ByList<Other>(engine), ByScan<Other>(engine));
        }
    }
    EXPECT_FALSE(ByList<Marker>(engine).empty()) << "the run left something live to compare";
}

TEST(LiveComponents, TemplatesAreNeverListedTheirCopiesAre)
{
    Engine engine;
    SceneObject& original = engine.GetScenes().GetActiveScene().CreateTemplate("Template");
    original.AddComponent<Marker>();
    EXPECT_TRUE(ByList<Marker>(engine).empty());
    SceneObject* copy = engine.Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ByList<Marker>(engine), std::vector<Marker*>{copy->GetComponent<Marker>()});
    EXPECT_EQ(ByList<Marker>(engine), ByScan<Marker>(engine));
}

TEST(LiveComponents, EveryEngineKeepsItsOwnLists)
{
    Marker* first = nullptr;
    {
        Engine engine;
        first = engine.CreateObject("First").AddComponent<Marker>();
        EXPECT_EQ(ByList<Marker>(engine), std::vector<Marker*>{first});
    }
    Engine engine;
    EXPECT_TRUE(ByList<Marker>(engine).empty());
    Marker* second = engine.CreateObject("Second").AddComponent<Marker>();
    EXPECT_EQ(ByList<Marker>(engine), std::vector<Marker*>{second});
}
} // namespace
