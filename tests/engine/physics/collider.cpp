// Collider shapes: world bounds under scale and rotation, point containment,
// and the body a collider reports to.
#include "engine/physics/collider.hpp"

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/physics/rigidbody.hpp"

using namespace engine;

namespace {

// Compares axis by axis, so a failure names the axis that is off. The tolerance leaves room for
// expected values written to five digits, such as 0.70711.
void ExpectNear(glm::vec3 a, glm::vec3 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
    EXPECT_NEAR(a.z, b.z, eps);
}

// One row of the bounds table. Rows are filled by position, so a field added or moved here shifts
// the meaning of each row below.
struct BoundsCase {
    const char* name;
    int shape;            // 0 box, 1 sphere, 2 capsule
    glm::vec3 size;       // box size; sphere (radius, -, -); capsule (radius, height, direction)
    glm::vec3 center;     // local
    glm::vec3 parentScale;
    glm::vec3 scale;      // the collider's own object
    glm::vec3 euler;      // the collider's own object, degrees
    glm::vec3 position;   // the collider's own object, local to the parent at the origin
    glm::vec3 expectedCenter;
    glm::vec3 expectedExtents;
};

// Every row runs as its own test with its own world, so no objects carry over between rows.
class ColliderBounds : public ::testing::TestWithParam<BoundsCase> {
protected:
    World world;
};

TEST_P(ColliderBounds, FollowTheLossyScaleAndTheRotation) {
    const BoundsCase& c = GetParam();
    SceneObject* parent = world.CreateObject("Parent");
    // The parent stays unturned at the origin, so its scale is all that it passes down to the
    // shape.
    parent->GetTransform().SetLocalScale(c.parentScale);
    SceneObject* object = world.CreateObject("Shape", &parent->GetTransform());
    object->GetTransform().SetLocalScale(c.scale);
    object->GetTransform().SetLocalEulerAngles(c.euler);
    object->GetTransform().SetLocalPosition(c.position);
    // Held through the base type so that the centre and the bounds are handled the same way for
    // each shape. Any shape number other than 0 or 1 builds a capsule.
    Collider* collider = nullptr;
    switch (c.shape) {
        case 0: {
            auto* box = object->AddComponent<BoxCollider>();
            box->size = c.size;
            collider = box;
            break;
        }
        case 1: {
            auto* sphere = object->AddComponent<SphereCollider>();
            sphere->radius = c.size.x;
            collider = sphere;
            break;
        }
        default: {
            auto* capsule = object->AddComponent<CapsuleCollider>();
            capsule->radius = c.size.x;
            capsule->height = c.size.y;
            // The axis index travels in a float vector and is turned back into an int: 0 lies
            // along x, 1 along y.
            capsule->direction = static_cast<int>(c.size.z);
            collider = capsule;
            break;
        }
    }
    collider->center = c.center;
    // The world is never stepped here, so the bounds must come from the transform and fields as
    // they are now.
    const Bounds bounds = collider->Bounds();
    ExpectNear(bounds.center, c.expectedCenter);
    ExpectNear(bounds.extents, c.expectedExtents);
}

// In BoxScaledByItsParent the parent's x scale of 2 doubles both the position (1 to 2) and the
// half width (0.5 to 1). In CentreIsScaledAndTurned the centre (1, 0, 0) scales to (3, 0, 0),
// turns to (0, 0, -3) and, with the object at z 5, lands at z 2. In
// CapsuleRadiusTakesTheWiderCrossAxis the radius is 0.5 * 4 = 2, more than the half height of 1,
// so the shape becomes a ball of radius 2.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ColliderBounds,
    ::testing::Values(
        BoundsCase{"UnitBox", 0, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0.5f, 0.5f, 0.5f}},
        BoundsCase{"BoxScaledByItsParent", 0, {1, 2, 3}, {0, 0, 0}, {2, 1, 1}, {1, 1, 1}, {0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {1, 1, 1.5f}},
        BoundsCase{"BoxTurnedAQuarter", 0, {1, 2, 3}, {0, 0, 0}, {1, 1, 1}, {2, 1, 1}, {0, 90, 0}, {0, 0, 0}, {0, 0, 0}, {1.5f, 1, 1}},
        BoundsCase{"BoxTurnedAnEighth", 0, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0, 45, 0}, {0, 0, 0}, {0, 0, 0}, {0.70711f, 0.5f, 0.70711f}},
        BoundsCase{"NegativeScaleIsMirrorNotInsideOut", 0, {1, 1, 1}, {0, 0, 0}, {1, 1, 1}, {-2, 1, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 0.5f, 0.5f}},
        BoundsCase{"CentreIsScaledAndTurned", 0, {1, 1, 1}, {1, 0, 0}, {1, 1, 1}, {3, 1, 1}, {0, 90, 0}, {0, 0, 5}, {0, 0, 2}, {0.5f, 0.5f, 1.5f}},
        BoundsCase{"SphereTakesTheLargestAxis", 1, {0.5f, 0, 0}, {0, 0, 0}, {1, 1, 1}, {1, 3, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1.5f, 1.5f, 1.5f}},
        BoundsCase{"UprightCapsule", 2, {0.5f, 2, 1}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0.5f, 1, 0.5f}},
        BoundsCase{"CapsuleAlongXScaled", 2, {0.5f, 3, 0}, {0, 0, 0}, {1, 1, 1}, {2, 1, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {3, 0.5f, 0.5f}},
        BoundsCase{"CapsuleRadiusTakesTheWiderCrossAxis", 2, {0.5f, 2, 1}, {0, 0, 0}, {1, 1, 1}, {1, 1, 4}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {2, 2, 2}},
        BoundsCase{"CapsuleShorterThanItsCapsIsABall", 2, {1, 0.5f, 1}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {1, 1, 1}},
        BoundsCase{"CapsuleTippedOnItsSide", 2, {0.5f, 4, 1}, {0, 0, 0}, {1, 1, 1}, {1, 1, 1}, {0, 0, 90}, {0, 0, 0}, {0, 0, 0}, {2, 0.5f, 0.5f}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ColliderShapeTest, ContainsPointMatchesEachShapesSurface) {
    World world;
    SceneObject* object = world.CreateObject("Shape");
    // Once turned, the capsule runs from x 9 to 11, and its cap centres sit at x 9.5 and 10.5.
    object->GetTransform().SetPosition({10, 0, 0});
    object->GetTransform().SetLocalEulerAngles({0, 0, 90});  // local +y now points along world -x
    auto* capsule = object->AddComponent<CapsuleCollider>();  // radius 0.5, 2 long along local y
    EXPECT_TRUE(capsule->ContainsPoint({10, 0, 0}));
    // This is x 9.05, just inside the tip at 9.
    EXPECT_TRUE(capsule->ContainsPoint({8.95f + 0.1f, 0, 0}));   // near the tip along world x
    EXPECT_FALSE(capsule->ContainsPoint({8.9f, 0, 0}));
    EXPECT_FALSE(capsule->ContainsPoint({10, 0.6f, 0}));        // beside the middle
    EXPECT_TRUE(capsule->ContainsPoint({10.5f, 0.45f, 0}));     // on the straight part
    // Measured from the cap centre at 10.5 the point is 0.45 away on both axes, about 0.64 in all
    // and beyond the radius of 0.5. The point above, at the same height but level with the cap
    // centre, is only 0.45 away.
    EXPECT_FALSE(capsule->ContainsPoint({10.95f, 0.45f, 0}));   // the cap rounds that corner off

    auto* box = world.CreateObject("Box")->AddComponent<BoxCollider>();
    box->size = {2, 1, 1};
    // The box now spans x -1 to 1, y 0.5 to 1.5 and z -0.5 to 0.5.
    box->center = {0, 1, 0};
    EXPECT_TRUE(box->ContainsPoint({1, 1.5f, 0.5f}));  // on a corner counts
    EXPECT_FALSE(box->ContainsPoint({1.01f, 1, 0}));
    EXPECT_FALSE(box->ContainsPoint({0, 0.4f, 0}));
}

TEST(ColliderShapeTest, AttachedBodyIsTheNearestEnabledBodyUpTheHierarchy) {
    World world;
    SceneObject* outer = world.CreateObject("Outer");
    auto* outerBody = outer->AddComponent<Rigidbody>();
    SceneObject* inner = world.CreateObject("Inner", &outer->GetTransform());
    auto* innerBody = inner->AddComponent<Rigidbody>();
    // The part has no body of its own, so the search has to climb from its object.
    SceneObject* part = world.CreateObject("Part", &inner->GetTransform());
    auto* collider = part->AddComponent<SphereCollider>();
    auto* loose = world.CreateObject("Loose")->AddComponent<BoxCollider>();

    EXPECT_EQ(collider->AttachedBody(), innerBody);
    // A disabled body is passed over and the climb goes on to the next one up.
    innerBody->SetEnabled(false);
    EXPECT_EQ(collider->AttachedBody(), outerBody);
    // The outer body goes with its object, so its pointer must not be used past this point. The
    // loose box has no parent and no body, so its search ends in null.
    world.DestroyImmediate(outer);
    EXPECT_EQ(loose->AttachedBody(), nullptr);
}

}  // namespace
