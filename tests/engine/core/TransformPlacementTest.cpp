// World placement carried level by level matches the matrices, and change stamps tell
// whether a world placement may have changed: any write along the parent chain gives a
// new one, reads never do.
#include "engine/core/Engine.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace
{
using namespace tessel;

// Compares axis by axis with an absolute tolerance, because the two ways of computing a placement
// round differently.
void ExpectNear(const glm::vec3& a, const glm::vec3& b, float tolerance = 1e-4f)
{
    EXPECT_NEAR(a.x, b.x, tolerance);
    EXPECT_NEAR(a.y, b.y, tolerance);
    EXPECT_NEAR(a.z, b.z, tolerance);
}

// Three transforms in a line, with turns about three axes and uneven scales on the upper two, so
// that combining the levels in a wrong order gives visibly different points.
struct Chain
{
    explicit Chain(Engine& engine)
        : Root(engine.CreateObject("Root").GetTransform()), Middle(engine.CreateObject("Middle").GetTransform()),
          Leaf(engine.CreateObject("Leaf").GetTransform())
    {
        // Parented first with local values kept, so the numbers set below are local to each
        // parent.
        Middle.SetParent(&Root, false);
        Leaf.SetParent(&Middle, false);
        Root.SetLocalPosition({1.0f, -2.0f, 3.0f});
        Root.SetLocalEulerAngles({10.0f, 35.0f, -20.0f});
        Root.SetLocalScale({2.0f, 0.5f, 1.5f});
        Middle.SetLocalPosition({0.5f, 4.0f, -1.0f});
        Middle.SetLocalEulerAngles({-60.0f, 5.0f, 80.0f});
        Middle.SetLocalScale({0.75f, 3.0f, 1.0f});
        Leaf.SetLocalPosition({-2.0f, 1.0f, 0.25f});
    }
    // References to transforms that belong to the engine's objects, so a chain must not be used
    // after its engine is gone.
    Transform& Root;
    Transform& Middle;
    Transform& Leaf;
};

TEST(TransformPlacement, WorldPointsMatchTheMatricesAndRoundTrip)
{
    Engine engine;
    Chain chain(engine);
    // The vector is the leaf's local position, with w = 1 so that the matrix applies its
    // translation too.
    const glm::vec3 viaMatrix = glm::vec3(chain.Middle.GetLocalToWorldMatrix() * glm::vec4(-2.0f, 1.0f, 0.25f, 1.0f));
    ExpectNear(chain.Leaf.GetPosition(), viaMatrix);
    const glm::vec3 point{0.3f, -0.7f, 2.0f};
    ExpectNear(chain.Middle.TransformPoint(point),
               glm::vec3(chain.Middle.GetLocalToWorldMatrix() * glm::vec4(point, 1.0f)));
    ExpectNear(chain.Middle.InverseTransformPoint(chain.Middle.TransformPoint(point)), point);

    chain.Leaf.SetPosition({7.0f, 8.0f, -9.0f});
    ExpectNear(chain.Leaf.GetPosition(), {7.0f, 8.0f, -9.0f});
    // SetPosition takes a world point and stores a local one, which must agree with the inverse of
    // the parent's matrix.
    const glm::vec3 local = chain.Leaf.GetLocalPosition();
    ExpectNear(glm::vec3(glm::inverse(chain.Middle.GetLocalToWorldMatrix()) * glm::vec4(7.0f, 8.0f, -9.0f, 1.0f)),
               local);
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

    // Runs one write and expects a greater stamp than the last. The new stamp is then kept, so
    // each write is measured against the one before it.
    const auto changes = [&](const char* what, auto&& write) {
        SCOPED_TRACE(what);
        write();
        EXPECT_GT(leaf.GetPlacementStamp(), stamp);
        stamp = leaf.GetPlacementStamp();
    };
    // Two levels above the leaf, so the leaf's stamp has to reflect the whole parent chain.
    changes("root moved", [&] { chain.Root.SetLocalPosition({0.0f, 0.0f, 0.0f}); });
    changes("middle turned", [&] { chain.Middle.SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); });
    changes("middle scaled", [&] { chain.Middle.SetLocalScale(glm::vec3(1.0f)); });
    changes("leaf placed", [&] { chain.Leaf.SetPositionAndRotation({1, 2, 3}, glm::quat(1.0f, 0.0f, 0.0f, 0.0f)); });
    // The world placement is kept here, yet the stamp must still change.
    changes("leaf re-parented", [&] { chain.Leaf.SetParent(&chain.Root, true); });
    // Stamps follow writes and do not compare values, so a new stamp means that the placement may
    // have changed, not that it did.
    changes("same value written", [&] { chain.Leaf.SetLocalPosition(chain.Leaf.GetLocalPosition()); });

    // A transform outside the chain does not count.
    engine.CreateObject("Other").GetTransform().SetLocalPosition({5.0f, 5.0f, 5.0f});
    EXPECT_EQ(leaf.GetPlacementStamp(), stamp);
}
} // namespace
