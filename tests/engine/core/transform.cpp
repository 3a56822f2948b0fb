// Transform hierarchy: world and local values, re-parenting, child order.
#include "engine/core/transform.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/math/euler.hpp"

using namespace engine;

namespace {

// Checks that Transform derives world values from local ones through its parent chain, and what
// re-parenting does to pose, activity and sibling order. The fixture makes two root objects,
// parent and child, which stay unlinked until a test parents them. ExpectNear compares axis by
// axis with a tolerance, since rotations leave small rounding errors that an exact comparison
// would reject.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

class TransformTest : public ::testing::Test {
protected:
    World world;
    Transform& parent = world.CreateObject("Parent")->GetTransform();
    Transform& child = world.CreateObject("Child")->GetTransform();
};

TEST_F(TransformTest, WorldValuesComposeTheParentChain) {
    parent.SetLocalPosition({1, 2, 3});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.SetLocalScale(glm::vec3(2));
    child.SetParent(&parent, false);
    child.SetLocalPosition({0, 0, 1});  // one unit along the parent's forward, which now points at +x
    // Local (0, 0, 1) is doubled by the parent's scale and turned to +x, giving (2, 0, 0), then
    // moved by (1, 2, 3).
    ExpectNear(child.Position(), {3, 2, 3});
    ExpectNear(child.Forward(), {1, 0, 0});
    ExpectNear(child.LossyScale(), glm::vec3(2));
    ExpectNear(child.InverseTransformPoint(child.Position()), {0, 0, 0});

    child.SetPosition({1, 2, 5});
    // The world offset from the parent is (0, 0, 2). The scale halves it to 1, and the parent's
    // right axis points at world -z, so it becomes -1 in local x.
    ExpectNear(child.LocalPosition(), {-1, 0, 0});
}

TEST_F(TransformTest, ReparentKeepsOrDropsTheWorldPose) {
    parent.SetLocalPosition({10, 0, 0});
    parent.SetLocalEulerAngles({0, 0, 90});
    child.SetLocalPosition({1, 1, 1});

    child.SetParent(&parent, true);
    ExpectNear(child.Position(), {1, 1, 1});
    glm::vec3 kept = child.LocalPosition();

    Transform& other = world.CreateObject("Other")->GetTransform();
    other.SetParent(&parent, false);
    // The same numbers set as local values end up elsewhere, which shows that the child above kept
    // its place through a changed local position.
    other.SetLocalPosition({1, 1, 1});
    EXPECT_GT(glm::distance(other.Position(), glm::vec3(1, 1, 1)), 1.0f);
    EXPECT_NE(kept, glm::vec3(1, 1, 1));

    child.SetParent(nullptr, true);
    ExpectNear(child.Position(), {1, 1, 1});
    EXPECT_EQ(world.Roots().back(), &child);
}

TEST_F(TransformTest, ReparentingUnderOwnChildIsRefused) {
    child.SetParent(&parent);
    // Has to exist before the refused call to catch its error.
    LogCapture log;
    parent.SetParent(&child);
    EXPECT_EQ(log.Texts(LogLevel::Error), std::vector<std::string>{"Can't parent Parent under its own child Child"});
    EXPECT_EQ(parent.Parent(), nullptr);
    EXPECT_EQ(child.Parent(), &parent);
}

TEST_F(TransformTest, SiblingOrder) {
    Transform& a = world.CreateObject("a", &parent)->GetTransform();
    Transform& b = world.CreateObject("b", &parent)->GetTransform();
    Transform& c = world.CreateObject("c", &parent)->GetTransform();
    EXPECT_EQ(c.GetSiblingIndex(), 2);
    // The order goes from a, b, c to c, a, b.
    c.SetAsFirstSibling();
    EXPECT_EQ(parent.GetChild(0), &c);
    EXPECT_EQ(a.GetSiblingIndex(), 1);
    // An index past the end is held to the last place, giving c, b, a.
    a.SetSiblingIndex(99);
    EXPECT_EQ(parent.GetChild(2), &a);
    EXPECT_EQ(b.GetSiblingIndex(), 1);
    EXPECT_EQ(parent.Find("a"), &a);
}

TEST_F(TransformTest, ReparentingUnderAnInactiveParentDeactivates) {
    struct Probe : Component {
        int disables = 0;
        void OnDisable() override { ++disables; }
    };
    Probe* probe = child.Object()->AddComponent<Probe>();
    parent.Object()->SetActive(false);
    child.SetParent(&parent);
    EXPECT_FALSE(child.Object()->ActiveInHierarchy());
    // The child was active before the move, so the new parent's state reaches it as one OnDisable.
    EXPECT_EQ(probe->disables, 1);
}

TEST_F(TransformTest, RotateInSelfAndWorldSpace) {
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.Rotate({90, 0, 0}, Space::Self);  // pitches about its own right axis, which is world -z
    ExpectNear(parent.Forward(), {0, -1, 0});
    parent.SetLocalEulerAngles({0, 90, 0});
    parent.Rotate({90, 0, 0}, Space::World);  // about world +x: forward (+x) stays
    ExpectNear(parent.Forward(), {1, 0, 0});
}

}  // namespace
