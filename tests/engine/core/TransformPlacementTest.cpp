// World placement carried level by level matches the matrices, and change stamps tell
// whether a world placement may have changed: any write along the parent chain gives a
// new one, reads never do.
#include "engine/core/Engine.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include <functional>

namespace
{
using namespace tessel;

void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Three levels, with a turned and unevenly scaled root over a turned and unevenly scaled middle.
// Such a world matrix has shear in it, so it cannot be rebuilt from one rotation and one scale per
// axis. The references point at transforms the engine made, so the engine must outlive the chain.
struct Chain
{
    explicit Chain(Engine& engine)
        : Root(engine.CreateObject("Root").GetTransform()), Middle(engine.CreateObject("Middle").GetTransform()),
          Leaf(engine.CreateObject("Leaf").GetTransform())
    {
        // The links come before the values, so the numbers below are local to each parent. With
        // false, a child keeps its local values rather than its place in the world.
        Middle.SetParent(&Root, false);
        Leaf.SetParent(&Middle, false);
        Root.SetLocalPosition({1.0f, -2.0f, 3.0f});
        Root.SetLocalEulerAngles({10.0f, 35.0f, -20.0f});
        Root.SetLocalScale({2.0f, 0.5f, 1.5f});
        Middle.SetLocalPosition({0.5f, 4.0f, -1.0f});
        Middle.SetLocalEulerAngles({-60.0f, 5.0f, 80.0f});
        Middle.SetLocalScale({0.75f, 3.0f, 1.0f});
        // The first test repeats these three numbers to work out the expected point, so both
        // places must change together.
        Leaf.SetLocalPosition({-2.0f, 1.0f, 0.25f});
    }
    Transform& Root;
    Transform& Middle;
    Transform& Leaf;
};

TEST(TransformPlacement, WorldPointsMatchTheMatricesAndRoundTrip)
{
    Engine engine;
    Chain chain(engine);
    // The vector is the leaf's local position, and w is 1 so that the middle's translation takes
    // part. The leaf's own rotation and scale cannot move its origin.
    const glm::vec3 viaMatrix = glm::vec3(chain.Middle.GetLocalToWorldMatrix() * glm::vec4(-2.0f, 1.0f, 0.25f, 1.0f));
    ExpectNear(chain.Leaf.GetPosition(), viaMatrix);
    const glm::vec3 point{0.3f, -0.7f, 2.0f};
    ExpectNear(chain.Middle.TransformPoint(point),
               glm::vec3(chain.Middle.GetLocalToWorldMatrix() * glm::vec4(point, 1.0f)));
    ExpectNear(chain.Middle.InverseTransformPoint(chain.Middle.TransformPoint(point)), point);

    chain.Leaf.SetPosition({7.0f, 8.0f, -9.0f});
    ExpectNear(chain.Leaf.GetPosition(), {7.0f, 8.0f, -9.0f});
    // Reading the world position back would also pass if setter and getter shared one mistake, so
    // the stored local position is checked against the inverse of the parent's matrix too.
    const glm::vec3 local = chain.Leaf.GetLocalPosition();
    ExpectNear(glm::vec3(glm::inverse(chain.Middle.GetLocalToWorldMatrix()) * glm::vec4(7.0f, 8.0f, -9.0f, 1.0f)),
               local);
}

// Under parents that are moved but neither turned nor scaled (a field's holder), placing a
// child gives exactly what carrying it through each level does: an offset per level.
TEST(TransformPlacement, PlacingUnderMovedOnlyParentsIsExact)
{
    Engine engine;
    Transform& holder = engine.CreateObject("Holder").GetTransform();
    Transform& inner = engine.CreateObject("Inner").GetTransform();
    Transform& child = engine.CreateObject("Child").GetTransform();
    inner.SetParent(&holder, false);
    child.SetParent(&inner, false);
    holder.SetLocalPosition({0.1f, -3.7f, 12.3f});
    inner.SetLocalPosition({-0.35f, 0.05f, 1.9f});
    const glm::vec3 position{1.234f, 0.517f, -7.89f};
    const glm::quat rotation = glm::normalize(glm::quat(0.9f, 0.1f, -0.3f, 0.2f));
    child.SetPositionAndRotation(position, rotation);
    // The comparison is exact, so the order of the subtractions counts: outer parent first, then
    // inner. Summing the offsets first may round differently. For x this is (1.234 - 0.1) + 0.35 =
    // 1.484.
    EXPECT_EQ(child.GetLocalPosition(), (position - glm::vec3(0.1f, -3.7f, 12.3f)) - glm::vec3(-0.35f, 0.05f, 1.9f));
    EXPECT_EQ(child.GetLocalRotation(), glm::normalize(glm::normalize(rotation)));

    // Turned, the parent carries the point through its rotation again.
    inner.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    // The turn has carried the child away, so the same placement is written again. It now goes
    // through a rotation, so these checks allow a tolerance.
    child.SetPositionAndRotation(position, rotation);
    ExpectNear(child.GetPosition(), position);
    ExpectNear(child.GetLocalPosition(), glm::vec3(glm::inverse(inner.GetLocalToWorldMatrix()) * glm::vec4(position, 1.0f)));
}

TEST(TransformPlacement, StampsChangeWithEveryWriteAlongTheChainOnly)
{
    Engine engine;
    Chain chain(engine);
    const Transform& leaf = chain.Leaf;
    std::uint64_t stamp = leaf.GetPlacementStamp();
    (void)leaf.GetPosition();
    (void)leaf.GetRotation();
    (void)leaf.GetLossyScale();
    EXPECT_EQ(leaf.GetPlacementStamp(), stamp) << "reads";

    // Runs one write, demands a stamp above the last one recorded, then records the new one. Each
    // write is thus measured against the one before it, and a stamp that differs but went down
    // fails.
    const auto changes = [&](const char* what, auto&& write) {
        SCOPED_TRACE(what);
        write();
        EXPECT_GT(leaf.GetPlacementStamp(), stamp);
        stamp = leaf.GetPlacementStamp();
    };
    changes("root moved", [&] { chain.Root.SetLocalPosition({0.0f, 0.0f, 0.0f}); });
    changes("middle turned", [&] { chain.Middle.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); });
    changes("middle scaled", [&] { chain.Middle.SetLocalScale(glm::vec3(1.0f)); });
    changes("leaf placed", [&] { chain.Leaf.SetPositionAndRotation({1, 2, 3}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); });
    // The leaf keeps its place in the world here, yet the stamp must grow: a write counts even
    // when the placement stays the same. From here on the middle is no longer above the leaf.
    changes("leaf re-parented", [&] { chain.Leaf.SetParent(&chain.Root, true); });
    changes("same value written", [&] { chain.Leaf.SetLocalPosition(chain.Leaf.GetLocalPosition()); });

    // A transform outside the chain does not count.
    engine.CreateObject("Other").GetTransform().SetLocalPosition({5.0f, 5.0f, 5.0f});
    EXPECT_EQ(leaf.GetPlacementStamp(), stamp);
}
} // namespace

namespace
{
// The local matrix of a transform made from scratch from its public local values.
glm::mat4 FreshLocalMatrix(const Transform& transform)
{
    // Built as translation times rotation times scale, so a point is scaled first, then turned,
    // then moved.
    glm::mat4 local = glm::translate(glm::mat4(1.0f), transform.GetLocalPosition());
    local *= glm::mat4_cast(transform.GetLocalRotation());
    return glm::scale(local, transform.GetLocalScale());
}

// The world matrix of a leaf made from scratch, level by level, from the public local values.
glm::mat4 FreshWorldMatrix(const Transform& transform)
{
    // The recursion climbs to the transform without a parent, whose local matrix is its world
    // matrix, and multiplies each child on the right on the way back. It asks for no kept matrix,
    // so a stale one cannot slip into the expected value.
    const glm::mat4 local = FreshLocalMatrix(transform);
    return transform.GetParent() ? FreshWorldMatrix(*transform.GetParent()) * local : local;
}

void ExpectSameMatrix(const glm::mat4& a, const glm::mat4& b)
{
    for (int column = 0; column < 4; ++column)
    {
        for (int row = 0; row < 4; ++row)
        {
            EXPECT_NEAR(a[column][row], b[column][row], 1e-4f) << "column " << column << " row " << row;
        }
    }
}

TEST(TransformPlacement, KeptMatricesFollowEveryChangeAlongTheChain)
{
    Engine engine;
    Chain chain(engine);
    Transform& other = engine.CreateObject("Other").GetTransform();
    other.SetLocalPosition({-4.0f, 0.0f, 2.0f});
    other.SetLocalEulerAngles({0.0f, 90.0f, 0.0f});
    // The changes are applied in turn to the same chain and add up, so their order matters: moving
    // the other parent affects the middle only because the entry before put it there.
    struct Change
    {
        const char* Name;
        std::function<void()> Apply;
    };
    const Change changes[] = {
        {"nothing", [] {}},
        {"the leaf moves", [&] { chain.Leaf.SetLocalPosition({3.0f, 0.0f, -1.0f}); }},
        {"the root moves", [&] { chain.Root.SetLocalPosition({0.0f, 5.0f, 0.0f}); }},
        {"the middle turns", [&] { chain.Middle.SetLocalRotation(glm::angleAxis(0.7f, glm::vec3(0, 1, 0))); }},
        {"the root grows", [&] { chain.Root.SetLocalScale({1.0f, 2.0f, 3.0f}); }},
        {"the root is placed", [&] { chain.Root.SetPositionAndRotation({1, 1, 1}, glm::quat(0.5f, 0.5f, 0.5f, 0.5f)); }},
        {"the middle is put in world terms", [&] { chain.Middle.SetPosition({2.0f, 2.0f, 2.0f}); }},
        {"the middle turns in world terms", [&] { chain.Middle.SetEulerAngles({0.0f, 0.0f, 45.0f}); }},
        {"the middle leaves its parent, staying put", [&] { chain.Middle.SetParent(nullptr, true); }},
        {"the middle goes under another, keeping its local values", [&] { chain.Middle.SetParent(&other, false); }},
        {"the other parent moves", [&] { other.SetLocalPosition({9.0f, 0.0f, 0.0f}); }},
        {"the leaf goes under the root, staying put", [&] { chain.Leaf.SetParent(&chain.Root, true); }},
    };
    for (const Change& change : changes)
    {
        SCOPED_TRACE(change.Name);
        // Read first, so that a kept matrix is there to go stale.
        (void)chain.Leaf.GetLocalToWorldMatrix();
        (void)chain.Middle.GetLocalToWorldMatrix();
        (void)chain.Leaf.GetLocalMatrix();
        change.Apply();
        ExpectSameMatrix(chain.Leaf.GetLocalToWorldMatrix(), FreshWorldMatrix(chain.Leaf));
        ExpectSameMatrix(chain.Middle.GetLocalToWorldMatrix(), FreshWorldMatrix(chain.Middle));
        ExpectSameMatrix(chain.Leaf.GetLocalMatrix(), FreshLocalMatrix(chain.Leaf));
    }
    // A copy of the tree has matrices of its own, made for its own placement.
    (void)chain.Root.GetLocalToWorldMatrix();
    // The copied root hangs under other while the original has no parent, so a matrix carried over
    // from the original would be wrong for it.
    SceneObject* copy = engine.Instantiate(chain.Root.GetSceneObject(), &other);
    ASSERT_NE(copy, nullptr);
    ExpectSameMatrix(copy->GetTransform().GetLocalToWorldMatrix(), FreshWorldMatrix(copy->GetTransform()));
    // By now the leaf is the root's child and the middle is under other, so the loop looks at the
    // copy of the leaf.
    for (const Transform* child : copy->GetTransform().GetChildren())
    {
        ExpectSameMatrix(child->GetLocalToWorldMatrix(), FreshWorldMatrix(*child));
    }
}
} // namespace
