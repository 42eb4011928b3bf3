// Component look-ups answer from a memo of casts per component type after the first time:
// the answers must be those of dynamic_cast, for bases at any offset, for types that are
// not there, and after more kinds of look-up than the memo holds.
#include "engine/core/Engine.h"

#include <gtest/gtest.h>

#include <array>

namespace
{
using namespace tessel;

struct Counting
{
    virtual ~Counting() = default;
    int Count = 11;
};

struct Naming
{
    virtual ~Naming() = default;
    int Name = 22;
};

// Its interfaces lie after the Component part, at different offsets.
class Both final : public Component, public Counting, public Naming
{
};

class OnlyNaming final : public Component, public Naming
{
};

template <int N>
struct Probe
{
    virtual ~Probe() = default;
};

template <int... Ns>
int FoundProbes(const SceneObject& object, std::integer_sequence<int, Ns...>)
{
    return ((object.GetComponent<Probe<Ns>>() != nullptr ? 1 : 0) + ...);
}

TEST(ComponentLookup, AnswersAsDynamicCastFromTheFirstLookupOn)
{
    Engine engine;
    SceneObject& first = engine.CreateObject("First");
    Both* both = first.AddComponent<Both>();
    SceneObject& second = engine.CreateObject("Second");
    OnlyNaming* naming = second.AddComponent<OnlyNaming>();
    for (int round = 0; round < 3; ++round) // the first asks RTTI, the later ones the memo
    {
        SCOPED_TRACE(round);
        EXPECT_EQ(first.GetComponent<Counting>(), dynamic_cast<Counting*>(both));
        EXPECT_EQ(first.GetComponent<Naming>(), dynamic_cast<Naming*>(both));
        EXPECT_EQ(first.GetComponent<Naming>()->Name, 22);
        EXPECT_EQ(first.GetComponent<Both>(), both);
        EXPECT_EQ(second.GetComponent<Naming>(), dynamic_cast<Naming*>(naming));
        EXPECT_EQ(second.GetComponent<Counting>(), nullptr);
        EXPECT_EQ(second.GetComponent<Both>(), nullptr);
    }
    // More kinds of look-up than the memo has room for: answers stay right.
    EXPECT_EQ(FoundProbes(first, std::make_integer_sequence<int, 40>{}), 0);
    EXPECT_EQ(first.GetComponent<Counting>()->Count, 11);
    EXPECT_EQ(first.GetComponent<Naming>(), dynamic_cast<Naming*>(both));
    EXPECT_EQ(second.GetComponent<Counting>(), nullptr);
}

TEST(ComponentLookup, ListsSkipDestroyedComponentsAndFollowAddedOnes)
{
    Engine engine;
    SceneObject& object = engine.CreateObject("Object");
    Both* first = object.AddComponent<Both>();
    Both* second = object.AddComponent<Both>();
    std::vector<Naming*> found;
    object.GetComponents<Naming>(found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[1], dynamic_cast<Naming*>(second));

    engine.DestroyImmediate(*first);
    EXPECT_EQ(object.GetComponent<Counting>(), dynamic_cast<Counting*>(second));
    EXPECT_EQ(object.GetComponent<Both>(), second); // a final type, found by its type alone
    engine.Step(0.01f); // the dead one leaves the lists at the end of the frame
    OnlyNaming* third = object.AddComponent<OnlyNaming>();
    found.clear();
    object.GetComponents<Naming>(found);
    ASSERT_EQ(found.size(), 2u);
    EXPECT_EQ(found[0], dynamic_cast<Naming*>(second));
    EXPECT_EQ(found[1], dynamic_cast<Naming*>(third));
    EXPECT_EQ(&object.GetComponentTypeAt(object.GetComponentCount() - 1), &third->GetType());
}
} // namespace
