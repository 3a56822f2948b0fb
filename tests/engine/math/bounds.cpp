/*
 * Checks axis-aligned boxes held as a centre and half sizes, from building them out of corners to
 * growing, testing and transforming them. Derived corners and sizes are compared with a small
 * tolerance, while whole boxes are compared exactly, on values that floats hold without rounding.
 * Growing changes the box in place, so the steps of that test build on each other, whereas a
 * transform returns a new box and leaves the source as it was.
 */
#include "engine/math/bounds.hpp"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

namespace engine {
namespace {

// The tolerance applies to the length of the difference, so the errors on the three axes share it.
void ExpectNear(glm::vec3 actual, glm::vec3 expected) {
    EXPECT_LT(glm::length(actual - expected), 1e-5f)
        << "(" << actual.x << ", " << actual.y << ", " << actual.z << ") vs (" << expected.x << ", " << expected.y
        << ", " << expected.z << ")";
}

TEST(BoundsTest, CornersFromCentreAndExtents) {
    const Bounds bounds{{1, 2, 3}, {0.5f, 1, 2}};
    ExpectNear(bounds.Min(), {0.5f, 1, 1});
    ExpectNear(bounds.Max(), {1.5f, 3, 5});
    ExpectNear(bounds.Size(), {1, 2, 4});
    // Corners given the wrong way round on an axis still make the same box.
    EXPECT_EQ(Bounds::FromMinMax({1.5f, 1, 1}, {0.5f, 3, 5}), bounds);
}

TEST(BoundsTest, ContainsIncludesTheSurface) {
    const Bounds bounds{{0, 0, 0}, {1, 2, 3}};
    struct Case {
        glm::vec3 point;
        bool inside;
    };
    for (const Case& c : {Case{{0, 0, 0}, true}, Case{{1, 2, 3}, true}, Case{{-1, -2, -3}, true},
                          Case{{1.001f, 0, 0}, false}, Case{{0, -2.001f, 0}, false}, Case{{0, 0, 3.001f}, false}}) {
        EXPECT_EQ(bounds.Contains(c.point), c.inside) << c.point.x << ", " << c.point.y << ", " << c.point.z;
    }
}

TEST(BoundsTest, EncapsulateGrowsOnlyAsFarAsNeeded) {
    Bounds bounds{{0, 0, 0}, {1, 1, 1}};
    bounds.Encapsulate(glm::vec3(0.5f, 0.5f, 0.5f));
    EXPECT_EQ(bounds, (Bounds{{0, 0, 0}, {1, 1, 1}}));
    // From -1..1 on each axis, this point moves only max x to 3 and min z to -2.
    bounds.Encapsulate(glm::vec3(3, 0, -2));
    ExpectNear(bounds.Min(), {-1, -1, -2});
    ExpectNear(bounds.Max(), {3, 1, 1});
    // The added box spans y 4 to 6 and lies within the others' range on x and z, so only the top
    // rises.
    bounds.Encapsulate(Bounds{{0, 5, 0}, {0.5f, 1, 0.5f}});
    ExpectNear(bounds.Min(), {-1, -1, -2});
    ExpectNear(bounds.Max(), {3, 6, 1});
}

TEST(BoundsTest, TransformedHoldsTheMovedCorners) {
    const Bounds bounds{{1, 0, 0}, {1, 0.5f, 0.25f}};
    // Read right to left: scale, turn, then move. The centre (1, 0, 0) goes to (2, 0, 0), then (0,
    // 0, -2), then (0, 10, -2).
    const glm::mat4 transform = glm::translate(glm::mat4(1.0f), glm::vec3(0, 10, 0)) *
                                glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(0, 1, 0)) *
                                glm::scale(glm::mat4(1.0f), glm::vec3(2, 2, 2));
    const Bounds moved = bounds.Transformed(transform);
    // A quarter turn about Y swaps the x and z extents; the centre turns with it.
    ExpectNear(moved.center, glm::vec3(transform * glm::vec4(1, 0, 0, 1)));
    ExpectNear(moved.extents, {0.5f, 1, 2});
    // A 45 degree turn makes the tightest box around the diagonal corners.
    const Bounds square{{0, 0, 0}, {1, 1, 1}};
    const Bounds turned = square.Transformed(glm::rotate(glm::mat4(1.0f), glm::radians(45.0f), glm::vec3(0, 0, 1)));
    // Each of x and y gets cos 45 + sin 45 = 1.41421 from the unit extents.
    ExpectNear(turned.extents, {std::sqrt(2.0f), std::sqrt(2.0f), 1});
}

}  // namespace
}  // namespace engine
