// The curve deformer on the rope tube: straight at factor 0, bent by the
// curve along the tube, the sign choosing the side, normals following the bend.
#include "engine/render/curve_deformer.hpp"

#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/world.hpp"
#include "engine/render/mesh_builder.hpp"

using namespace engine;

namespace {

constexpr float kLength = 4.0f;

class CurveDeformerTest : public ::testing::Test {
protected:
    CurveDeformer& Deformer() {
        if (!deformer) deformer = world.CreateObject("Half")->AddComponent<CurveDeformer>();
        return *deformer;
    }
    Mesh Bent(float factor) {
        Deformer().SetFactor(factor);
        Mesh out;
        Deformer().Deform(tube, out);
        return out;
    }

    World world;
    Mesh tube = MakeTube(0.1f, kLength, 8, 16);
    CurveDeformer* deformer = nullptr;
};

TEST_F(CurveDeformerTest, FactorZeroLeavesTheMeshExactlyAsItWas) {
    Bent(0.7f);  // a factor that went back to 0 must leave nothing behind
    const Mesh out = Bent(0.0f);
    EXPECT_EQ(out.Positions(), tube.Positions());
    EXPECT_EQ(out.Normals(), tube.Normals());
    EXPECT_EQ(out.Uvs(), tube.Uvs());
    EXPECT_EQ(out.Indices(), tube.Indices());
    EXPECT_EQ(out.Bounds(), tube.Bounds());
}

TEST_F(CurveDeformerTest, DefaultShapeDisplacesByFactorTimesTSquaredAlongTheDirection) {
    const Mesh out = Bent(0.5f);
    ASSERT_EQ(out.VertexCount(), tube.VertexCount());
    for (int i = 0; i < tube.VertexCount(); ++i) {
        const float t = tube.Uvs()[i].y;  // the tube's fraction along its length
        const glm::vec3 moved = out.Positions()[i] - tube.Positions()[i];
        EXPECT_NEAR(moved.x, 0.5f * t * t, 1e-5f) << "vertex " << i << " t " << t;
        EXPECT_FLOAT_EQ(moved.y, 0.0f);
        EXPECT_FLOAT_EQ(moved.z, 0.0f);
    }
}

TEST_F(CurveDeformerTest, TheSignChoosesTheSide) {
    const Mesh plus = Bent(0.8f);
    const Mesh minus = Bent(-0.8f);
    for (int i = 0; i < tube.VertexCount(); ++i) {
        const glm::vec3 up = plus.Positions()[i] - tube.Positions()[i];
        const glm::vec3 down = minus.Positions()[i] - tube.Positions()[i];
        EXPECT_NEAR(up.x, -down.x, 1e-6f) << "vertex " << i;
    }
    // The far end moves the full factor: the bounds show it.
    EXPECT_NEAR(plus.Bounds().Max().x, tube.Bounds().Max().x + 0.8f, 1e-5f);
    EXPECT_NEAR(minus.Bounds().Min().x, tube.Bounds().Min().x - 0.8f, 1e-5f);
}

TEST_F(CurveDeformerTest, AnAuthoredCurveShapesTheBendAlongTheTube) {
    // A wobble: still at both bobbins, the full factor in the middle.
    Deformer().SetCurve(Curve({{0.0f, 0.0f, 0.0f, 0.0f}, {0.5f, 1.0f, 0.0f, 0.0f}, {1.0f, 0.0f, 0.0f, 0.0f}}));
    Deformer().SetDirection({0, 1, 0});
    const Mesh out = Bent(0.3f);
    struct Case {
        float t;
        float expected;  // displacement along +y
    };
    // Hermite with flat keys: 3s^2 - 2s^3 on each half, s = 2t or 2 - 2t.
    const Case cases[] = {{0.0f, 0.0f}, {0.25f, 0.3f * 0.5f}, {0.5f, 0.3f}, {0.75f, 0.3f * 0.5f}, {1.0f, 0.0f}};
    for (const Case& c : cases) {
        int checked = 0;
        for (int i = 0; i < tube.VertexCount(); ++i) {
            if (std::abs(tube.Uvs()[i].y - c.t) > 1e-6f) continue;
            const glm::vec3 moved = out.Positions()[i] - tube.Positions()[i];
            EXPECT_NEAR(moved.y, c.expected, 1e-5f) << "t " << c.t;
            EXPECT_NEAR(moved.x, 0.0f, 1e-6f);
            ++checked;
        }
        EXPECT_GT(checked, 0) << "no ring at t " << c.t;
    }
}

TEST_F(CurveDeformerTest, TIsMeasuredOverTheMeshExtentAlongTheAxis) {
    // The same tube moved 3 units along the axis, with axis and direction not
    // of unit length, bends the same way.
    const Mesh reference = Bent(0.6f);
    Mesh shifted;
    Append(shifted, tube, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 3)));
    Deformer().SetAxis({0, 0, 5});
    Deformer().SetDirection({2, 0, 0});
    Mesh out;
    Deformer().Deform(shifted, out);
    for (int i = 0; i < tube.VertexCount(); ++i) {
        const glm::vec3 expected = reference.Positions()[i] - tube.Positions()[i];
        const glm::vec3 moved = out.Positions()[i] - shifted.Positions()[i];
        EXPECT_NEAR(moved.x, expected.x, 1e-5f) << "vertex " << i;
    }
}

TEST_F(CurveDeformerTest, NormalsStayUnitAndAcrossTheBentTube) {
    const float factor = 1.2f;
    const Mesh out = Bent(factor);
    for (int i = 0; i < tube.VertexCount(); ++i) {
        const glm::vec3 n = out.Normals()[i];
        EXPECT_NEAR(glm::length(n), 1.0f, 1e-5f);
        if (std::abs(tube.Normals()[i].z) > 1e-3f) continue;  // cap discs face along the axis
        // The bent centre line at t heads along +z, leaning by the curve's slope.
        const float t = tube.Uvs()[i].y;
        const glm::vec3 tangent = glm::normalize(glm::vec3(factor * 2.0f * t / kLength, 0.0f, 1.0f));
        EXPECT_NEAR(glm::dot(n, tangent), 0.0f, 2e-3f) << "vertex " << i << " t " << t;
    }
}

TEST_F(CurveDeformerTest, BendingInPlaceMatchesBendingIntoACopy) {
    const Mesh copy = Bent(-0.4f);
    Mesh in_place = tube;
    Deformer().Deform(in_place, in_place);
    EXPECT_EQ(in_place.Positions(), copy.Positions());
    EXPECT_EQ(in_place.Normals(), copy.Normals());
}

TEST_F(CurveDeformerTest, VersionChangesWithEverySettingButNotWithAnUnchangedFactor) {
    const auto v0 = Deformer().Version();
    Deformer().SetFactor(0.0f);  // already 0
    EXPECT_EQ(Deformer().Version(), v0);
    Deformer().SetFactor(0.2f);
    const auto v1 = Deformer().Version();
    EXPECT_NE(v1, v0);
    Deformer().SetDirection({0, 1, 0});
    EXPECT_NE(Deformer().Version(), v1);
}

}  // namespace
