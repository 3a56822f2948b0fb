/*
 * Checks the mesh builders by geometry. A table of shapes gives each builder's expected bounds, a
 * way to find a point inside, and for closed shapes a volume, and one test after another runs over
 * that table. The helpers at the top read triangles back through the index list and judge them by
 * facing, area and enclosed volume, so a missing, flipped or collapsed triangle shows up in any
 * shape. Further tests fix vertex counts and layout, the clamping of arguments with its warnings,
 * and how Append transforms and joins parts. Tests that read warnings create a LogCapture before
 * the call that logs them.
 */
#include "engine/render/mesh_builder.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/core/log.hpp"

namespace engine {
namespace {

constexpr float kPi = glm::pi<float>();

std::string Text(glm::vec3 v) {
    std::ostringstream out;
    out << "(" << v.x << ", " << v.y << ", " << v.z << ")";
    return out.str();
}

// Goes through the index list, three entries to a triangle, so the result follows the winding
// order. Neither triangle nor corner is checked against its range.
glm::vec3 Corner(const Mesh& mesh, int triangle, int corner) {
    return mesh.Positions()[mesh.Indices()[static_cast<std::size_t>(triangle * 3 + corner)]];
}

// Twice the triangle's area along its front-face normal (cross(b - a, c - a)).
glm::vec3 FaceCross(const Mesh& mesh, int triangle) {
    // For (0, 0, 0), (0, 1, 0), (1, 0, 0) the result is (0, 0, -1): clockwise as seen from the -z
    // side, which is the front.
    const glm::vec3 a = Corner(mesh, triangle, 0);
    return glm::cross(Corner(mesh, triangle, 1) - a, Corner(mesh, triangle, 2) - a);
}

// Volume enclosed by the front faces: positive when a closed mesh faces outward,
// short of the true volume when triangles are missing.
float SignedVolume(const Mesh& mesh) {
    // Each triangle forms a tetrahedron with the origin, whose signed volume is a . (b x c) / 6.
    // Triangles facing away from the origin add and those facing it subtract, so a closed mesh may
    // lie anywhere. For a unit cube about the origin each face gives 1/6, and the six make 1. The
    // sum is a double so that many small terms do not lose precision.
    double volume = 0.0;
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        volume += glm::dot(Corner(mesh, t, 0), glm::cross(Corner(mesh, t, 1), Corner(mesh, t, 2))) / 6.0;
    }
    return static_cast<float>(volume);
}

// Checks that every triangle has an area and faces the way its vertex normals
// say; returns how many do not.
int TrianglesAgainstNormals(const Mesh& mesh) {
    int wrong = 0;
    for (int t = 0; t < mesh.TriangleCount(); ++t) {
        const glm::vec3 face = FaceCross(mesh, t);
        // Tested before the normalize below, which would divide by zero for a triangle with no
        // area.
        if (glm::length(face) < 1e-9f) {
            ++wrong;
            continue;
        }
        for (int c = 0; c < 3; ++c) {
            const glm::vec3 normal = mesh.Normals()[mesh.Indices()[static_cast<std::size_t>(t * 3 + c)]];
            // On a round surface the vertex normals differ from the face normal, so they only have
            // to lie on the same side. The break counts a triangle once however many of its
            // corners disagree.
            if (glm::dot(glm::normalize(face), normal) <= 0.0f) {
                ++wrong;
                break;
            }
        }
    }
    return wrong;
}

// One row of the shape table. make is a function, so each test builds its own mesh, and center and
// extents (half-sizes) are compared with the bounds of that mesh.
struct ShapeCase {
    const char* name;
    std::function<Mesh()> make;
    glm::vec3 center;
    glm::vec3 extents;
    // A point inside the shape nearest to this surface point, so that the
    // surface point minus it leads outward (the middle, for a convex shape).
    std::function<glm::vec3(glm::vec3)> inside;
    // Left empty for open shapes, and for the coarse sphere: with 4 segments and 2 rings it is an
    // octahedron of volume 4/3, far short of the ball's 4.19.
    std::optional<float> volume;  // for closed shapes
};

glm::vec3 Origin(glm::vec3) { return glm::vec3(0.0f); }

// The coil of the shape table: its wire's centre line, found near a surface point by sampling.
constexpr float kCoilRadius = 0.3f, kCoilWire = 0.05f, kCoilLength = 1.2f;
constexpr int kCoilTurns = 4;
// Tries 3999 points and keeps the nearest. The wire is about 7.63 long, so the samples are some
// 0.002 apart, fine enough beside the wire's radius of 0.05.
glm::vec3 CoilCentreNear(glm::vec3 p) {
    glm::vec3 best(0.0f);
    float nearest = 1e9f;
    // Short of the very ends, so the wire's end caps lie beyond their centre.
    for (int i = 1; i < 4000; ++i) {
        const float t = static_cast<float>(i) / 4000.0f;
        // With 4 turns, t = 0.25 is one full turn: x has moved on by 0.3 and the point is back at
        // y = 0.3, z = 0.
        const float angle = 2.0f * kPi * static_cast<float>(kCoilTurns) * t;
        const glm::vec3 c(kCoilLength * t, kCoilRadius * std::cos(angle), kCoilRadius * std::sin(angle));
        if (glm::distance(c, p) < nearest) {
            nearest = glm::distance(c, p);
            best = c;
        }
    }
    return best;
}
// How far the wire's round end reaches past the centre line's ends along x.
float CoilEndReach() {
    // The advance along x per radian, 1.2 / (8 pi), about 0.048. The end disc stands square to the
    // wire's direction, which leans slightly along x, so it reaches a little less than the wire's
    // radius: 0.05 * 0.3 / 0.304, about 0.0494.
    const float pitch = kCoilLength / (2.0f * kPi * static_cast<float>(kCoilTurns));
    return kCoilWire * kCoilRadius / std::sqrt(pitch * pitch + kCoilRadius * kCoilRadius);
}
// Unrolled, the helix is the hypotenuse of a right triangle: 7.54 around by 1.2 along gives about
// 7.63.
float CoilWireLength() {
    const float around = 2.0f * kPi * kCoilRadius * static_cast<float>(kCoilTurns);
    return std::sqrt(around * around + kCoilLength * kCoilLength);
}

std::vector<ShapeCase> Shapes() {
    // The volumes come from formulas, not from the builders. For the stranded tube, the factor is
    // the mean of r squared when r is 1 - g/2 + (g/2) cos, with g the groove depth. For the blade,
    // 1 - 0.3 - 0.8/3 + 0.12 is the integral of (1 - 0.8 t^2)(1 - 0.6 t) from 0 to 1, about 0.553.
    // The coil is the wire's cross-section times its length.
    return {
        {"box", [] { return MakeBox({2, 3, 4}); }, {0, 0, 0}, {1, 1.5f, 2}, Origin, 24.0f},
        {"sphere", [] { return MakeSphere(1.5f); }, {0, 0, 0}, {1.5f, 1.5f, 1.5f}, Origin,
         4.0f / 3.0f * kPi * 1.5f * 1.5f * 1.5f},
        {"coarse sphere", [] { return MakeSphere(1.0f, 4, 2); }, {0, 0, 0}, {1, 1, 1}, Origin,
         std::nullopt},
        {"cylinder", [] { return MakeCylinder(0.5f, 2.0f); }, {0, 0, 0}, {0.5f, 1, 0.5f}, Origin,
         kPi * 0.25f * 2.0f},
        {"open cylinder", [] { return MakeCylinder(0.5f, 2.0f, 12, false); }, {0, 0, 0}, {0.5f, 1, 0.5f}, Origin,
         std::nullopt},
        {"capsule", [] { return MakeCapsule(0.5f, 3.0f); }, {0, 0, 0}, {0.5f, 1.5f, 0.5f}, Origin,
         kPi * 0.25f * 2.0f + 4.0f / 3.0f * kPi * 0.125f},
        {"short capsule", [] { return MakeCapsule(0.5f, 0.4f); }, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, Origin,
         4.0f / 3.0f * kPi * 0.125f},
        {"torus", [] { return MakeTorus(2.0f, 0.5f); }, {0, 0, 0}, {2.5f, 0.5f, 2.5f},
         [](glm::vec3 p) { return 2.0f * glm::normalize(glm::vec3(p.x, 0, p.z)); },
         2.0f * kPi * kPi * 2.0f * 0.25f},
        // Seen from a camera looking down +z, the quad's inside is behind it.
        {"quad", [] { return MakeQuad({2, 1}); }, {0, 0, 0}, {1, 0.5f, 0}, [](glm::vec3) { return glm::vec3(0, 0, 1); },
         std::nullopt},
        {"tube", [] { return MakeTube(0.1f, 3.0f, 24, 64); }, {0, 0, 1.5f}, {0.1f, 0.1f, 1.5f},
         [](glm::vec3) { return glm::vec3(0, 0, 1.5f); }, kPi * 0.01f * 3.0f},
        {"open tube", [] { return MakeTube(0.1f, 3.0f, 8, 10, false); }, {0, 0, 1.5f}, {0.1f, 0.1f, 1.5f},
         [](glm::vec3) { return glm::vec3(0, 0, 1.5f); }, std::nullopt},
        // Three strands, one twist over 24 rings of 24 steps: a crest passes every axis direction.
        {"stranded tube", [] { return MakeTube(0.1f, 3.0f, 24, 24, true, 3, 1.0f); }, {0, 0, 1.5f},
         {0.1f, 0.1f, 1.5f}, [](glm::vec3 p) { return glm::vec3(0, 0, std::clamp(p.z, 0.01f, 2.99f)); },
         kPi * 0.01f * 3.0f *
             ((1.0f - kStrandGroove / 2) * (1.0f - kStrandGroove / 2) + kStrandGroove * kStrandGroove / 8)},
        // A blade's cross-section is 0.775 of width by thickness; over the length it narrows and thins.
        {"blade", [] { return MakeBlade(2.0f, 0.4f, 0.1f, 16); }, {0, 0, 1}, {0.2f, 0.05f, 1},
         [](glm::vec3) { return glm::vec3(0.05f, 0, 1); },
         2.0f * 0.4f * 0.1f * 0.775f * (1.0f - 0.3f - 0.8f / 3.0f + 0.12f)},
        {"spool", [] { return MakeSpool(0.5f, 1.0f, 0.3f, 0.1f, 32); }, {0, 0, 0}, {0.5f, 0.5f, 0.5f},
         // Between the flanges the axis; at and in a flange, the flange's middle.
         [](glm::vec3 p) {
             // The flanges fill 0.4 to 0.5 on either side, so their middle is at 0.45. Halving x
             // and z keeps the way out pointing away from the axis at the rim, while the step in y
             // points out through either flat face. The 1e-5 puts vertices lying on a flange's
             // inner face with the flange.
             return std::abs(p.y) < 0.4f - 1e-5f ? glm::vec3(0, p.y, 0)
                                                 : glm::vec3(p.x * 0.5f, std::copysign(0.45f, p.y), p.z * 0.5f);
         },
         kPi * (0.25f * 0.2f + 0.09f * 0.8f)},
        {"coil", [] { return MakeCoil(kCoilRadius, kCoilWire, kCoilLength, kCoilTurns, 32, 16); },
         {kCoilLength / 2, 0, 0}, {kCoilLength / 2 + CoilEndReach(), kCoilRadius + kCoilWire, kCoilRadius + kCoilWire},
         CoilCentreNear, kPi * kCoilWire * kCoilWire * CoilWireLength()},
    };
}

TEST(MeshBuilderTest, BoundsOfEachShape) {
    for (const ShapeCase& shape : Shapes()) {
        const Mesh mesh = shape.make();
        const Bounds bounds = mesh.Bounds();
        EXPECT_LT(glm::length(bounds.center - shape.center), 1e-5f) << shape.name << " " << Text(bounds.center);
        // The extents match only if a vertex lands on each axis extreme. The explicit counts
        // around the round shapes are multiples of four for this: a ring of 6 starting at +x would
        // reach just 0.866 of its radius across.
        EXPECT_LT(glm::length(bounds.extents - shape.extents), 1e-5f) << shape.name << " " << Text(bounds.extents);
    }
}

TEST(MeshBuilderTest, ChannelsAndIndicesAgree) {
    for (const ShapeCase& shape : Shapes()) {
        const Mesh mesh = shape.make();
        std::string error;
        EXPECT_TRUE(mesh.IsValid(&error)) << shape.name << ": " << error;
        EXPECT_GT(mesh.TriangleCount(), 0) << shape.name;
        // IsValid accepts an empty channel, so the sizes are compared here to make sure that
        // normals and uvs were really filled.
        EXPECT_EQ(mesh.Normals().size(), mesh.Positions().size()) << shape.name;
        EXPECT_EQ(mesh.Uvs().size(), mesh.Positions().size()) << shape.name;
        EXPECT_FALSE(mesh.HasColors()) << shape.name;
        for (std::uint32_t index : mesh.Indices()) {
            ASSERT_LT(index, static_cast<std::uint32_t>(mesh.VertexCount())) << shape.name;
        }
        for (glm::vec2 uv : mesh.Uvs()) {
            EXPECT_TRUE(uv.x >= 0 && uv.x <= 1 && uv.y >= 0 && uv.y <= 1) << shape.name << " " << uv.x << ", " << uv.y;
        }
    }
}

TEST(MeshBuilderTest, NormalsAreUnitAndPointOutward) {
    for (const ShapeCase& shape : Shapes()) {
        const Mesh mesh = shape.make();
        int inward = 0;
        for (int i = 0; i < mesh.VertexCount(); ++i) {
            const glm::vec3 p = mesh.Positions()[static_cast<std::size_t>(i)];
            const glm::vec3 n = mesh.Normals()[static_cast<std::size_t>(i)];
            ASSERT_NEAR(glm::length(n), 1.0f, 1e-5f) << shape.name << " vertex " << i;
            // A normal at right angles to the way out counts as inward too. On the tube's wall at
            // (0.1, 0, 3), seen from the middle (0, 0, 1.5), the way out is mostly along z, yet
            // its dot with the normal +x is 0.1 and passes.
            if (glm::dot(n, p - shape.inside(p)) <= 0.0f) {
                ++inward;
            }
        }
        EXPECT_EQ(inward, 0) << shape.name;
    }
}

TEST(MeshBuilderTest, TrianglesFaceTheirNormals) {
    // Front faces wind clockwise: cross(b - a, c - a) leaves the front face, and
    // no triangle is a sliver of zero area (as a badly closed pole would make).
    for (const ShapeCase& shape : Shapes()) {
        EXPECT_EQ(TrianglesAgainstNormals(shape.make()), 0) << shape.name;
    }
}

TEST(MeshBuilderTest, ClosedShapesEncloseTheirVolume) {
    // A missing cap, a flipped band or a hole all show in the enclosed volume.
    for (const ShapeCase& shape : Shapes()) {
        if (!shape.volume) {
            continue;
        }
        const float volume = SignedVolume(shape.make());
        // Flat facets cut the corners off a round shape, so a shortfall of 5% is allowed; a ring
        // of 12 sides covers 3 / pi of its circle, about 4.5% short.
        EXPECT_NEAR(volume, *shape.volume, *shape.volume * 0.05f) << shape.name;
        // The small slack is for float rounding, which matters for the box, whose faces are flat
        // and lose nothing.
        EXPECT_LE(volume, *shape.volume * 1.0001f) << shape.name << ": facets lie inside the round surface";
    }
}

TEST(MeshBuilderTest, QuadFacesACameraLookingDownZ) {
    const Mesh quad = MakeQuad({2, 1});
    ASSERT_EQ(quad.VertexCount(), 4);
    ASSERT_EQ(quad.TriangleCount(), 2);
    for (int i = 0; i < 4; ++i) {
        const glm::vec3 p = quad.Positions()[static_cast<std::size_t>(i)];
        const glm::vec2 uv = quad.Uvs()[static_cast<std::size_t>(i)];
        EXPECT_EQ(quad.Normals()[static_cast<std::size_t>(i)], glm::vec3(0, 0, -1));
        EXPECT_FLOAT_EQ(p.z, 0.0f);
        // uv (0, 0) at the camera's bottom left: -x, -y.
        EXPECT_FLOAT_EQ(uv.x, p.x / 2.0f + 0.5f);
        // The quad is 1 high, so y runs from -0.5 to 0.5 and needs no division; x runs from -1 to
        // 1 and is divided by the width 2 first.
        EXPECT_FLOAT_EQ(uv.y, p.y + 0.5f);
    }
}

TEST(MeshBuilderTest, SphereCounts) {
    // Rings + 1 rows of segments + 1 vertices (the seam doubled); the pole rows
    // make one triangle per segment, the others two.
    const Mesh sphere = MakeSphere(1.0f, 10, 6);
    EXPECT_EQ(sphere.VertexCount(), 7 * 11);
    // Two per cell would be 120; each of the 10 segments loses one at either pole, which leaves
    // 100.
    EXPECT_EQ(sphere.TriangleCount(), 2 * 10 * 6 - 2 * 10);
}

TEST(MeshBuilderTest, CountsBelowTheMinimumAreRaisedWithAWarning) {
    LogCapture capture;
    const Mesh sphere = MakeSphere(1.0f, 2, 1);
    // After raising, 2 rings give 3 rows and 3 segments give 4 vertices in each, 12 in all.
    EXPECT_EQ(sphere.VertexCount(), 3 * 4);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "MakeSphere: segments 2 raised to 3"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "MakeSphere: rings 1 raised to 2"));
    EXPECT_EQ(TrianglesAgainstNormals(sphere), 0);

    // Without this the two sphere warnings would count towards the single one expected for the
    // box.
    capture.Clear();
    // A negative size is taken as its magnitude. The positive volume shows that the box has not
    // been turned inside out.
    const Mesh box = MakeBox({-2, 2, 2});
    EXPECT_NEAR(box.Bounds().extents.x, 1.0f, 1e-6f);
    EXPECT_EQ(capture.Texts(LogLevel::Warning).size(), 1u);
    EXPECT_GT(SignedVolume(box), 0.0f);
}

TEST(MeshBuilderTest, CountsAboveTheMostAreLoweredWithAWarning) {
    LogCapture capture;
    const Mesh tube = MakeTube(0.05f, 1.0f, 3, 1000000000, false);
    // Three sides make rings of 4 vertices with the seam doubled, and 1024 segments make 1025
    // rings. The count has to be lowered before any vertex is made, or a billion rings would be
    // built.
    EXPECT_EQ(tube.VertexCount(), 4 * (kMostSegments + 1));
    EXPECT_EQ(capture.Texts(LogLevel::Warning),
              std::vector<std::string>{"MakeTube: lengthSegments 1000000000 lowered to 1024"});
}

// --- tube ---

struct TubeCase {
    int radial;
    int length;
    bool capped;
};

TEST(MeshBuilderTest, TubeCountsAndRings) {
    const float radius = 0.2f, length = 5.0f;
    for (const TubeCase& c : {TubeCase{8, 64, true}, TubeCase{3, 1, false}, TubeCase{5, 100, true}}) {
        const Mesh tube = MakeTube(radius, length, c.radial, c.length, c.capped);
        // The seam vertex is doubled, so uv x can run from 0 to 1. A cap repeats the ring and adds
        // a centre. For 8 x 64 capped that is 9 * 65 + 2 * 10 = 605 vertices and 1024 + 16 = 1040
        // triangles.
        const int ring = c.radial + 1;
        const int caps = c.capped ? 2 * (ring + 1) : 0;
        EXPECT_EQ(tube.VertexCount(), ring * (c.length + 1) + caps) << c.radial << "x" << c.length;
        EXPECT_EQ(tube.TriangleCount(), 2 * c.radial * c.length + (c.capped ? 2 * c.radial : 0));
        // Ring j sits at its share of the length, starting at +x.
        for (int j = 0; j <= c.length; ++j) {
            const float z = length * static_cast<float>(j) / static_cast<float>(c.length);
            // Relies on the wall coming first in the vertex list, ring after ring, with the cap
            // vertices behind it.
            const glm::vec3 first = tube.Positions()[static_cast<std::size_t>(j * ring)];
            EXPECT_LT(glm::length(first - glm::vec3(radius, 0, z)), 1e-5f) << "ring " << j << " " << Text(first);
            for (int i = 0; i < ring; ++i) {
                const glm::vec3 p = tube.Positions()[static_cast<std::size_t>(j * ring + i)];
                EXPECT_NEAR(p.z, z, 1e-5f);
                EXPECT_NEAR(glm::length(glm::vec2(p.x, p.y)), radius, 1e-5f);
            }
        }
    }
}

TEST(MeshBuilderTest, TubeIsFineByDefault) {
    const Mesh tube = MakeTube(0.1f, 2.0f);
    std::set<float> heights;
    for (glm::vec3 p : tube.Positions()) {
        heights.insert(p.z);
    }
    // 65 distinct heights mean at least 64 segments along the length.
    EXPECT_GE(heights.size(), 65u);
}

TEST(MeshBuilderTest, TubeUvYIsTheFractionAlong) {
    for (bool capped : {true, false}) {
        const Mesh tube = MakeTube(0.3f, 7.0f, 6, 70, capped);
        // The loop takes in the cap vertices as well, so their uv y must be that of their end, 0
        // or 1.
        for (int i = 0; i < tube.VertexCount(); ++i) {
            const float v = tube.Uvs()[static_cast<std::size_t>(i)].y;
            EXPECT_GE(v, 0.0f);
            EXPECT_LE(v, 1.0f);
            EXPECT_NEAR(v, tube.Positions()[static_cast<std::size_t>(i)].z / 7.0f, 1e-5f) << "vertex " << i;
        }
    }
}

// --- pieces: stranded rope, blade, spool, coil ---

TEST(MeshBuilderTest, StrandsSinkIntoGroovesThatTwistAlongTheTube) {
    const float radius = 0.1f, length = 2.0f;
    const int radial = 12, rings = 16;
    const Mesh tube = MakeTube(radius, length, radial, rings, false, 3, 2.0f);
    ASSERT_EQ(tube.VertexCount(), (radial + 1) * (rings + 1));
    float least = radius, most = 0.0f;
    for (int j = 0; j <= rings; ++j) {
        // Two twists over 16 rings: each ring turns the crests on by 45 degrees.
        const float turned = 2.0f * kPi * 2.0f * static_cast<float>(j) / static_cast<float>(rings);
        for (int i = 0; i <= radial; ++i) {
            const glm::vec3 p = tube.Positions()[static_cast<std::size_t>(j * (radial + 1) + i)];
            const float r = glm::length(glm::vec2(p.x, p.y));
            const float angle = 2.0f * kPi * static_cast<float>(i) / static_cast<float>(radial);
            // Three strands repeat every 120 degrees. At a crest the cosine is 1 and r is the full
            // radius; 60 degrees on it is -1 and r falls to radius * (1 - kStrandGroove).
            const float expected = radius * (1.0f - kStrandGroove * 0.5f * (1.0f - std::cos(3.0f * (angle - turned))));
            EXPECT_NEAR(r, expected, 1e-5f) << "ring " << j << " step " << i;
            EXPECT_NEAR(tube.Uvs()[static_cast<std::size_t>(j * (radial + 1) + i)].y, p.z / length, 1e-5f);
            least = std::min(least, r);
            most = std::max(most, r);
        }
    }
    // Both extremes are really met: on ring 0, step 0 sits on a crest and step 2, at 60 degrees,
    // in a groove.
    EXPECT_NEAR(most, radius, 1e-5f);
    EXPECT_NEAR(least, radius * (1.0f - kStrandGroove), 1e-5f);
    // No strands: the smooth tube, vertex for vertex.
    EXPECT_EQ(MakeTube(radius, length, radial, rings, true, 0, 5.0f).Positions(),
              MakeTube(radius, length, radial, rings, true).Positions());
}

TEST(MeshBuilderTest, ABladeTapersToAnEdgeAndToItsTip) {
    const float width = 0.2f, thickness = 0.05f;
    const Mesh blade = MakeBlade(1.0f, width, thickness, 10);
    // Eight vertices on each of 11 rings, and eight more that do not depend on the length: 96.
    EXPECT_EQ(blade.VertexCount(), 8 * 11 + 8);
    // Along the edge (x = +width / 2) the blade is as thin as a line; at the spine, full.
    float thickest_at_edge = 0.0f;
    float tip_least_x = width;
    for (glm::vec3 p : blade.Positions()) {
        if (std::abs(p.x - width / 2) < 1e-6f) {
            // Measured from the flat top at thickness / 2, where the edge has to lie.
            thickest_at_edge = std::max(thickest_at_edge, std::abs(p.y - thickness / 2));
        }
        if (std::abs(p.z - 1.0f) < 1e-6f) {
            // The tip keeps the edge side and loses width from the other: x starts at 0.1 - 0.04 =
            // 0.06.
            tip_least_x = std::min(tip_least_x, p.x);
        }
        EXPECT_LE(p.y, thickness / 2 + 1e-6f) << "the top is flat";
    }
    EXPECT_LT(thickest_at_edge, 1e-6f);
    EXPECT_NEAR(width / 2 - tip_least_x, 0.2f * width, 1e-5f) << "a fifth of the width at the tip";
}

TEST(MeshBuilderTest, ASpoolsCoreSitsBetweenItsFlanges) {
    const Mesh spool = MakeSpool(0.5f, 1.0f, 0.3f, 0.1f, 16);
    for (glm::vec3 p : spool.Positions()) {
        const float r = glm::length(glm::vec2(p.x, p.z));
        // Flanges of 0.1 on a height of 1 have their inner faces at y = 0.4 and -0.4; the 1e-5
        // leaves out vertices lying on those faces, which reach out to the flange's rim.
        if (std::abs(p.y) < 0.4f - 1e-5f) {
            EXPECT_NEAR(r, 0.3f, 1e-5f) << "between the flanges only the core";
        }
    }
    LogCapture capture;
    // Once both are lowered, the core is as wide as the flanges and the flanges meet in the
    // middle, so what remains is a plain cylinder of radius 0.5 and height 1, volume pi / 4.
    const Mesh fat = MakeSpool(0.5f, 1.0f, 0.8f, 0.7f, 16);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "MakeSpool: coreRadius 0.800000 lowered to the radius 0.500000"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "MakeSpool: flangeThickness 0.700000 lowered to half the height 0.500000"));
    EXPECT_EQ(TrianglesAgainstNormals(fat), 0) << "the bands with no extent are left out";
    EXPECT_NEAR(SignedVolume(fat), kPi * 0.25f, kPi * 0.25f * 0.05f);
}

TEST(MeshBuilderTest, PieceCountsOutOfRangeAreClampedWithAWarning) {
    LogCapture capture;
    // Each strand needs two steps around, one for its crest and one for its groove, so 8 steps
    // carry 4 strands.
    const Mesh tube = MakeTube(0.1f, 1.0f, 8, 4, false, 9, 1.0f);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "MakeTube: strands 9 lowered to 4 (radialSegments / 2)"));
    EXPECT_EQ(TrianglesAgainstNormals(tube), 0);
    const Mesh blade = MakeBlade(1.0f, 0.1f, 0.02f, 0);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "MakeBlade: lengthSegments 0 raised to 1"));
    EXPECT_EQ(blade.VertexCount(), 8 * 2 + 8);
    const Mesh coil = MakeCoil(0.2f, 0.02f, 1.0f, 0, 2, 2);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "MakeCoil: turns 0 raised to 1"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "MakeCoil: segmentsPerTurn 2 raised to 3"));
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "MakeCoil: wireSegments 2 raised to 3"));
    // One turn of 3 segments makes 4 rings of 3 + 1 vertices, and each of the two caps adds a ring
    // and a centre: 16 + 10 = 26.
    EXPECT_EQ(coil.VertexCount(), 4 * 4 + 2 * 5);
    const Mesh spool = MakeSpool(0.5f, 1.0f, 0.3f, 0.1f, 1);
    EXPECT_TRUE(capture.Contains(LogLevel::Warning, "MakeSpool: segments 1 raised to 3"));
    capture.Clear();
    // The limit is on the product, 200 * 12 = 2400, although neither factor passes it alone. 1024
    // segments give 1025 rings of 4 vertices, plus the caps.
    const Mesh long_coil = MakeCoil(0.2f, 0.02f, 1.0f, 200, 12, 3);
    EXPECT_EQ(capture.Texts(LogLevel::Warning),
              std::vector<std::string>{"MakeCoil: turns * segmentsPerTurn 2400 lowered to 1024"});
    EXPECT_EQ(long_coil.VertexCount(), 4 * 1025 + 2 * 5);
}

// --- append ---

TEST(MeshBuilderTest, AppendMovesPositionsAndNormals) {
    const Mesh box = MakeBox({1, 1, 1});
    // An uneven scale across turned faces tilts their normals differently from
    // their edges; a right normal stays square to its face.
    const glm::mat4 transform = glm::translate(glm::mat4(1.0f), glm::vec3(3, -1, 2)) *
                                glm::scale(glm::mat4(1.0f), glm::vec3(2, 0.5f, 1)) *
                                glm::rotate(glm::mat4(1.0f), glm::radians(30.0f), glm::vec3(0, 1, 0)) *
                                glm::rotate(glm::mat4(1.0f), glm::radians(40.0f), glm::vec3(1, 0, 0));
    Mesh into;
    Append(into, box, transform);
    ASSERT_EQ(into.VertexCount(), box.VertexCount());
    // The scale has no negative factor, so the winding stays and the indices are copied as they
    // are.
    ASSERT_EQ(into.Indices(), box.Indices());
    for (int i = 0; i < box.VertexCount(); ++i) {
        const glm::vec3 expected = glm::vec3(transform * glm::vec4(box.Positions()[static_cast<std::size_t>(i)], 1));
        EXPECT_LT(glm::length(into.Positions()[static_cast<std::size_t>(i)] - expected), 1e-5f) << "vertex " << i;
        EXPECT_NEAR(glm::length(into.Normals()[static_cast<std::size_t>(i)]), 1.0f, 1e-5f);
    }
    for (int t = 0; t < into.TriangleCount(); ++t) {
        const glm::vec3 face = glm::normalize(FaceCross(into, t));
        // One corner is enough, because the box does not share vertices between faces.
        const glm::vec3 normal = into.Normals()[into.Indices()[static_cast<std::size_t>(t * 3)]];
        EXPECT_NEAR(glm::dot(face, normal), 1.0f, 1e-5f) << "triangle " << t;
    }
    // The scale 2 * 0.5 * 1 multiplies to 1, so the unit box keeps its volume although its shape
    // changes.
    EXPECT_NEAR(SignedVolume(into), 1.0f, 1e-4f);
    EXPECT_TRUE(into.Bounds().Contains(glm::vec3(3, -1, 2)));
}

TEST(MeshBuilderTest, AppendKeepsFrontFacesOutwardThroughAMirror) {
    const Mesh cylinder = MakeCylinder(0.5f, 1.0f, 16);
    Mesh into;
    // A mirror turns clockwise triangles anticlockwise, so Append has to reverse their order as
    // well as transform the normals. The volume check would catch triangles and normals that were
    // both turned inward, which agree with each other.
    Append(into, cylinder, glm::scale(glm::mat4(1.0f), glm::vec3(-1, 1, 1)));
    EXPECT_EQ(TrianglesAgainstNormals(into), 0);
    EXPECT_GT(SignedVolume(into), 0.0f);
}

TEST(MeshBuilderTest, AppendJoinsPartsAfterOneAnother) {
    // Scissors-like: a blade and a ring handle off to one side.
    const Mesh blade = MakeBox({0.2f, 0.05f, 2.0f});
    const Mesh handle = MakeTorus(0.3f, 0.05f, 12, 6);
    Mesh scissors;
    Append(scissors, blade, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, 1)));
    const std::uint64_t after_blade = scissors.Version();
    Append(scissors, handle, glm::translate(glm::mat4(1.0f), glm::vec3(0, 0, -0.35f)));
    EXPECT_NE(scissors.Version(), after_blade);

    ASSERT_EQ(scissors.VertexCount(), blade.VertexCount() + handle.VertexCount());
    ASSERT_EQ(scissors.TriangleCount(), blade.TriangleCount() + handle.TriangleCount());
    std::string error;
    EXPECT_TRUE(scissors.IsValid(&error)) << error;
    const std::size_t blade_indices = blade.Indices().size();
    for (std::size_t i = 0; i < handle.Indices().size(); ++i) {
        const auto offset = static_cast<std::uint32_t>(blade.VertexCount());
        // The handle's indices follow the blade's and are shifted by the blade's vertex count, so
        // they still point at the handle's own vertices.
        EXPECT_EQ(scissors.Indices()[blade_indices + i], handle.Indices()[i] + offset);
    }
    EXPECT_EQ(TrianglesAgainstNormals(scissors), 0);
    // From the handle's far edge to the blade's tip.
    EXPECT_NEAR(scissors.Bounds().Min().z, -0.35f - 0.35f, 1e-5f);
    EXPECT_NEAR(scissors.Bounds().Max().z, 2.0f, 1e-5f);
    // The ring's outer radius, 0.3 + 0.05, sets the width; the blade reaches only 0.1.
    EXPECT_NEAR(scissors.Bounds().Max().x, 0.35f, 1e-5f);
}

TEST(MeshBuilderTest, AppendFillsChannelsOneSideLacks) {
    Mesh red_part = MakeBox({1, 1, 1});
    red_part.FillColors(Color(1, 0, 0));
    Mesh plain = MakeQuad({1, 1});
    Append(plain, red_part, glm::mat4(1.0f));
    // The quad had no colours, so its 4 vertices are filled with white before the box's 24 red
    // ones.
    ASSERT_EQ(plain.Colors().size(), 4u + 24u);
    EXPECT_EQ(plain.Colors()[0], Color::White());
    EXPECT_EQ(plain.Colors()[4], Color(1, 0, 0));

    // A part with positions and triangles only gets normals from its faces.
    Mesh bare;
    bare.SetPositions({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
    bare.SetIndices({0, 1, 2});
    Append(plain, bare, glm::mat4(1.0f));
    ASSERT_TRUE(plain.IsValid());
    // The last vertex belongs to the bare part, since appended vertices go to the end. Its normal
    // is (0, 1, 0) x (1, 0, 0) = (0, 0, -1), and the uvs it lacks become zero.
    EXPECT_EQ(plain.Normals().back(), glm::vec3(0, 0, -1));
    EXPECT_EQ(plain.Uvs().back(), glm::vec2(0, 0));
}

TEST(MeshBuilderTest, AppendToItselfDoubles) {
    Mesh mesh = MakeBox({1, 1, 1});
    // Source and target are the same object, so the arrays being read are also the ones that grow.
    // Append must take exactly the original 24 vertices and 12 triangles.
    Append(mesh, mesh, glm::translate(glm::mat4(1.0f), glm::vec3(2, 0, 0)));
    EXPECT_EQ(mesh.VertexCount(), 48);
    EXPECT_EQ(mesh.TriangleCount(), 24);
    // The original ends at x = 0.5 and the copy, moved by 2, at 2.5. The two do not overlap, so
    // their volumes add up to 2.
    EXPECT_NEAR(mesh.Bounds().Max().x, 2.5f, 1e-6f);
    EXPECT_NEAR(SignedVolume(mesh), 2.0f, 1e-4f);
}

}  // namespace
}  // namespace engine
