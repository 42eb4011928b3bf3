// The engine's per-type lists answer as a walk over every object would: look-ups by a
// final type (FindObjectOfType, FindObjectsOfType, GetLiveComponents) give what a look-up
// by an interface (which visits every object) gives, in the same order, through any mix
// of enabling, activating, re-parenting, cloning and destroying.
#include "engine/core/Engine.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"

#include <gtest/gtest.h>

#include <string>
#include <type_traits>
#include <vector>

namespace
{
using namespace tessel;

// Interfaces: a look-up by one of them cannot use a list and visits every object.
struct MarkerFace
{
    virtual ~MarkerFace() = default;
};

struct OtherFace
{
    virtual ~OtherFace() = default;
};

class Marker final : public Component, public MarkerFace
{
};

class Other final : public Component, public OtherFace
{
};

template <class T>
using FaceOf = std::conditional_t<std::is_same_v<T, Marker>, MarkerFace, OtherFace>;

// The components of type T found by visiting every object (through T's interface).
template <class T>
std::vector<T*> ByScan(const Engine& engine, bool bIncludeInactive = false)
{
    std::vector<FaceOf<T>*> faces;
    engine.FindObjectsOfType(faces, bIncludeInactive);
    std::vector<T*> found;
    for (FaceOf<T>* face : faces)
    {
        found.push_back(dynamic_cast<T*>(face));
    }
    return found;
}

template <class T>
std::vector<T*> LiveByScan(const Engine& engine)
{
    std::vector<T*> found = ByScan<T>(engine);
    std::erase_if(found, [](const T* component) { return !component->IsActiveAndEnabled(); });
    return found;
}

template <class T>
std::vector<T*> ByType(const Engine& engine, bool bIncludeInactive = false)
{
    std::vector<T*> found;
    engine.FindObjectsOfType(found, bIncludeInactive);
    return found;
}

template <class T>
T* FirstOf(const std::vector<T*>& components)
{
    return components.empty() ? nullptr : components.front();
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
        ASSERT_EQ(ByList<Marker>(engine), LiveByScan<Marker>(engine));
        for (bool bIncludeInactive : {false, true})
        {
            ASSERT_EQ(ByType<Marker>(engine, bIncludeInactive), ByScan<Marker>(engine, bIncludeInactive));
            ASSERT_EQ(engine.FindObjectOfType<Marker>(bIncludeInactive), FirstOf(ByScan<Marker>(engine, bIncludeInactive)));
        }
        // A type asked for late starts from what there is then.
        if (round >= 200)
        {
            ASSERT_EQ(ByList<Other>(engine), LiveByScan<Other>(engine));
            ASSERT_EQ(ByType<Other>(engine, true), ByScan<Other>(engine, true));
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
    EXPECT_EQ(engine.FindObjectOfType<Marker>(true), nullptr);
    SceneObject* copy = engine.Instantiate(original);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(ByList<Marker>(engine), std::vector<Marker*>{copy->GetComponent<Marker>()});
    EXPECT_EQ(ByList<Marker>(engine), LiveByScan<Marker>(engine));
    EXPECT_EQ(engine.FindObjectOfType<Marker>(true), copy->GetComponent<Marker>());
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
