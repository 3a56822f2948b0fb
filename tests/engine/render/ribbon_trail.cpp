// RibbonTrail: the runner's trail on the road, a flat ribbon through the
// points it is handed, narrowing towards the oldest, facing its normal, drawn
// in the right place whatever its own object's transform, and rebuilt in place.
#include "engine/render/ribbon_trail.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/core/world.hpp"
#include "engine/math/euler.hpp"
#include "engine/render/camera.hpp"
#include "engine/render/scene_draw_list.hpp"
#include "tests/support/param_names.hpp"

using namespace engine;

namespace {

using Points = std::vector<glm::vec3>;

// A road runner's trail, newest first: along +z, and round a bend to the right.
const Points kStraight{{0, 0, 4}, {0, 0, 3}, {0, 0, 2}, {0, 0, 1}, {0, 0, 0}};
// At the second point the neighbours are (2, 0, 2) and (0, 0, 1), so the step between them is (2,
// 0, 1). The ribbon has to be square to that step, which is square to neither of the two segments
// meeting there.
const Points kTurning{{2, 0, 2}, {1, 0, 2}, {0, 0, 1}, {0, 0, 0}};

class RibbonTrailTest : public ::testing::Test {
protected:
    // The trail's object keeps its default transform here, so a test sees a placed ribbon only
    // after it moves the object itself. From the eye, z 4 and z 0 lie 45 and 59 degrees below the
    // horizontal, either side of the 55 degree pitch.
    RibbonTrailTest() {
        SceneObject* eye = world.CreateObject("Main Camera");
        eye->GetTransform().SetPosition({0, 10, -6});
        eye->GetTransform().SetEulerAngles({55, 0, 0});
        camera = eye->AddComponent<Camera>();
        trailObject = world.CreateObject("Trail");
        trail = trailObject->AddComponent<RibbonTrail>();
    }

    // The ribbon's vertices in world space, as the renderer places them.
    std::vector<glm::vec3> WorldVertices() const {
        // The mesh is held in the object's own space, so its positions mean nothing in the world
        // until the object's matrix is applied. With no mesh the result is empty.
        std::vector<glm::vec3> out;
        const Mesh* mesh = trail->RenderMesh();
        if (!mesh) return out;
        const glm::mat4 model = trail->GetTransform().LocalToWorldMatrix();
        for (const glm::vec3& p : mesh->Positions()) out.push_back(glm::vec3(model * glm::vec4(p, 1.0f)));
        return out;
    }
    // For every triangle, how much its drawn front faces `towards` (its area along it), with
    // the renderer's rule that a mirroring matrix turns the front winding round.
    std::vector<float> Facing(glm::vec3 towards) const {
        // Needs at least two points set beforehand, because the mesh is read here without asking
        // whether there is one.
        std::vector<float> out;
        const std::vector<glm::vec3> v = WorldVertices();
        const glm::mat4 model = trail->GetTransform().LocalToWorldMatrix();
        const float front = glm::determinant(glm::mat3(model)) < 0.0f ? -1.0f : 1.0f;
        const std::vector<std::uint32_t>& index = trail->RenderMesh()->Indices();
        for (std::size_t i = 0; i + 2 < index.size(); i += 3) {
            const glm::vec3 a = v[index[i]], b = v[index[i + 1]], c = v[index[i + 2]];
            // The cross product is twice the triangle's area long, so a triangle squeezed to
            // nothing gives 0 and one turned away gives a negative number.
            out.push_back(front * glm::dot(glm::cross(b - a, c - a), towards));
        }
        return out;
    }

    World world;
    Camera* camera = nullptr;
    SceneObject* trailObject = nullptr;
    RibbonTrail* trail = nullptr;
};

// One path with the normal to face. The points run newest first, and the normal may have any
// length above zero.
struct ShapeCase {
    const char* what;
    Points points;
    glm::vec3 normal;
    bool coversGround;  // false where the path gives the ribbon no length
    // GoogleTest finds this by argument lookup and prints the case's name on failure, where it
    // would otherwise dump the struct's bytes.
    friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.what; }
};

// The fixture is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class RibbonShapeTest : public RibbonTrailTest, public ::testing::WithParamInterface<ShapeCase> {};

// Through every point, across the path, lying in the plane the normal faces, front up.
TEST_P(RibbonShapeTest, TwoVerticesAPointAcrossThePathAndFacingTheNormal) {
    const ShapeCase& c = GetParam();
    trail->normal = c.normal;
    // An end as wide as the start switches the narrowing off, so one width, 0.4, holds at every
    // point below.
    trail->widthAtEnd = 1.0f;
    trail->SetPoints(c.points);
    const Mesh* mesh = trail->RenderMesh();
    ASSERT_NE(mesh, nullptr);
    const std::size_t n = c.points.size();
    ASSERT_EQ(mesh->VertexCount(), static_cast<int>(2 * n));
    // Each gap between neighbouring points is two triangles, six indices: the straight path's 5
    // points give 10 vertices and 24 indices.
    ASSERT_EQ(mesh->Indices().size(), 6 * (n - 1));
    std::string error;
    EXPECT_TRUE(mesh->IsValid(&error)) << error;
    const glm::vec3 up = glm::normalize(c.normal);
    const std::vector<glm::vec3> v = WorldVertices();
    for (std::size_t i = 0; i < n; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 a = v[2 * i], b = v[2 * i + 1];
        // One NaN or infinity among the six numbers makes the whole sum non-finite. Repeated
        // points are the risk, since a step of zero length cannot be normalised.
        ASSERT_TRUE(std::isfinite(a.x + a.y + a.z + b.x + b.y + b.z));
        EXPECT_NEAR(glm::length((a + b) * 0.5f - c.points[i]), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::length(a - b), 0.4f, 1e-5f);
        EXPECT_NEAR(glm::dot(a - b, up), 0.0f, 1e-5f);
        // Across the path: square to the step from the point behind to the one ahead.
        const glm::vec3 along = c.points[i == 0 ? 0 : i - 1] - c.points[std::min(i + 1, n - 1)];
        // The neighbours are clamped at both ends, so the first point uses the step to the second.
        // Where the neighbours coincide the step is zero and this check says nothing; the width
        // and plane checks still do.
        EXPECT_NEAR(glm::dot(a - b, along), 0.0f, 1e-5f);
        EXPECT_NEAR(glm::dot(mesh->Normals()[2 * i], up), 1.0f, 1e-5f);
    }
    float total = 0.0f;
    for (float facing : Facing(up)) {
        // Repeated points give triangles without area, so zero is allowed, with a little room for
        // rounding.
        EXPECT_GE(facing, -1e-6f);
        total += facing;
    }
    // On the straight path each of the 8 triangles adds 0.4, which makes 3.2. Standing still gives
    // no area, and a path along the normal gives triangles seen edge-on, so both add up to
    // nothing.
    EXPECT_EQ(total > 0.0f, c.coversGround) << "the front faces the normal";
}

// The slope rises by 0.5 for each unit forward, yet its vertex normals must stay straight up
// instead of tilting with the path. The wall case takes the path that fails against an upward
// normal and gives it a sideways one, which makes it drawable.
INSTANTIATE_TEST_SUITE_P(
    Paths, RibbonShapeTest,
    ::testing::Values(ShapeCase{"straight", kStraight, {0, 1, 0}, true},
                      ShapeCase{"turning", kTurning, {0, 1, 0}, true},
                      ShapeCase{"repeated_points", {{0, 0, 2}, {0, 0, 2}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 0}}, {0, 1, 0}, true},
                      ShapeCase{"standing_still", {{1, 0, 1}, {1, 0, 1}, {1, 0, 1}}, {0, 1, 0}, false},
                      ShapeCase{"straight_up_the_normal", {{0, 2, 0}, {0, 1, 0}, {0, 0, 0}}, {0, 1, 0}, false},
                      ShapeCase{"a_slope_flattened", {{0, 1, 2}, {0, 0.5f, 1}, {0, 0, 0}}, {0, 1, 0}, true},
                      ShapeCase{"facing_back_and_longer_than_unit", {{2, 0, 0}, {1, 0, 0}, {0, 0, 0}}, {0, 0, -3}, true},
                      ShapeCase{"on_a_wall", {{0, 2, 0}, {0, 1, 0}, {0, 0, 0}}, {1, 0, 0}, true}),
    testing_support::NamedByWhat());

TEST_F(RibbonTrailTest, ItNarrowsAndFadesFromTheNewestPointToTheOldest) {
    trail->SetPoints(kStraight);  // width 0.4, a tenth of that at the end
    const std::vector<glm::vec3> v = WorldVertices();
    // The width falls evenly from 0.4 to 0.04, a step of 0.09 per point. The points are equally
    // spaced, so counting points and measuring distance give the same numbers here.
    const float widths[] = {0.4f, 0.31f, 0.22f, 0.13f, 0.04f};
    for (std::size_t i = 0; i < 5; ++i) {
        EXPECT_NEAR(glm::length(v[2 * i] - v[2 * i + 1]), widths[i], 1e-5f) << i;
        // Opacity goes down a quarter per point, from 1 at the newest to 0 at the oldest.
        EXPECT_NEAR(trail->RenderMesh()->Colors()[2 * i].a, 1.0f - 0.25f * static_cast<float>(i), 1e-6f) << i;
    }
}

TEST_F(RibbonTrailTest, FewerThanTwoPointsDrawNothingAndOnlyTheNewestAreKept) {
    SceneDrawList list;
    // A single point has no step to lay a width across, so it is treated like an empty trail: no
    // mesh, and the draw list has to cope with that.
    for (const Points& few : {Points{}, Points{{0, 0, 1}}}) {
        trail->SetPoints(few);
        EXPECT_EQ(trail->RenderMesh(), nullptr);
        list.Build(world, *camera);
        EXPECT_TRUE(list.Opaque().empty());
    }
    trail->maxPoints = 3;
    // Of the five points, those at z 4, 3 and 2 remain. The cut comes off the old end, so the
    // ribbon stays attached to the runner.
    trail->SetPoints(kStraight);
    ASSERT_EQ(trail->Points().size(), 3u);
    EXPECT_EQ(trail->Points().front(), kStraight.front());
    EXPECT_EQ(trail->RenderMesh()->VertexCount(), 6);
}

// The position, turn and scale are local values, relative to the runner where there is a parent.
struct PlaceCase {
    const char* what;
    glm::vec3 position;
    glm::vec3 euler;
    glm::vec3 scale;
    bool underMovedParent;
    friend void PrintTo(const PlaceCase& c, std::ostream* os) { *os << c.what; }
};

class RibbonPlaceTest : public RibbonTrailTest, public ::testing::WithParamInterface<PlaceCase> {};

// The world points stay where they are, and the front still faces up as the renderer culls.
TEST_P(RibbonPlaceTest, TheDrawnRibbonLiesOnTheWorldPointsWhateverItsObjectsTransform) {
    // The reference vertices must be taken before the transform is touched, while local and world
    // space still agree.
    trail->SetPoints(kTurning);
    const std::vector<glm::vec3> expected = WorldVertices();  // at the world's origin, unturned

    const PlaceCase& c = GetParam();
    Transform& t = trailObject->GetTransform();
    if (c.underMovedParent) {
        SceneObject* runner = world.CreateObject("Runner");
        runner->GetTransform().SetPosition({3, 1, 40});
        runner->GetTransform().SetEulerAngles({0, 90, 0});
        t.SetParent(&runner->GetTransform(), false);
    }
    // These are set after the parenting, so they are the final local values whatever SetParent did
    // to them.
    t.SetLocalPosition(c.position);
    t.SetLocalRotation(QuatFromEuler(c.euler));
    t.SetLocalScale(c.scale);

    SceneDrawList list;
    list.Build(world, *camera);
    // Which of the two lists the ribbon lands in depends on its look, which is not the matter
    // here; it must be in exactly one.
    ASSERT_EQ(list.Opaque().size() + list.Transparent().size(), 1u);
    const MeshDraw& draw = list.Opaque().empty() ? list.Transparent()[0] : list.Opaque()[0];
    EXPECT_EQ(draw.renderer, trail);
    ASSERT_EQ(draw.mesh, trail->RenderMesh());
    ASSERT_EQ(draw.mesh->VertexCount(), static_cast<int>(expected.size()));
    // Under an uneven scale such as (2, 0.5, 3) the model matrix would tilt normals, so they go
    // through its inverse transpose. That changes their length, hence the normalize below.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(draw.model)));
    for (std::size_t i = 0; i < expected.size(); ++i) {
        const glm::vec3 drawn = glm::vec3(draw.model * glm::vec4(draw.mesh->Positions()[i], 1.0f));
        EXPECT_NEAR(glm::length(drawn - expected[i]), 0.0f, 1e-4f) << i;
        EXPECT_NEAR(glm::dot(glm::normalize(normalMatrix * draw.mesh->Normals()[i]), glm::vec3(0, 1, 0)), 1.0f, 1e-4f);
    }
    // In the mirrored case the vertices are at the same world positions as before, but the
    // renderer swaps front and back. The result stays positive only if the ribbon reverses the
    // index order of its triangles.
    for (float facing : Facing({0, 1, 0})) EXPECT_GT(facing, 0.0f);
}

INSTANTIATE_TEST_SUITE_P(Transforms, RibbonPlaceTest,
                         ::testing::Values(PlaceCase{"moved", {5, -1, 30}, {0, 0, 0}, {1, 1, 1}, false},
                                           PlaceCase{"turned", {0, 0, 0}, {20, 135, -10}, {1, 1, 1}, false},
                                           PlaceCase{"stretched", {1, 0, 0}, {0, 30, 0}, {2, 0.5f, 3}, false},
                                           PlaceCase{"mirrored", {0, 0, 0}, {0, 0, 0}, {-1, 1, 1}, false},
                                           PlaceCase{"under_the_runner", {0, -0.7f, 0}, {0, -20, 0}, {1, 1, 1}, true}),
                         testing_support::NamedByWhat());

TEST_F(RibbonTrailTest, ItIsRebuiltInItsOwnBuffersAndOnlyWhenSomethingChanged) {
    trail->SetPoints(kStraight);
    const Mesh* mesh = trail->RenderMesh();
    // Addresses are kept to show that no vector reallocates. That can hold because the second
    // trail has as many points as the first.
    const glm::vec3* positions = mesh->Positions().data();
    const std::uint32_t* indices = mesh->Indices().data();
    const Color* colors = mesh->Colors().data();
    const std::uint64_t built = mesh->Version();
    EXPECT_EQ(trail->RenderMesh()->Version(), built) << "nothing changed: the GPU copy stays";

    Points moved = kStraight;
    for (glm::vec3& p : moved) p.x += 0.5f;
    trail->SetPoints(moved);
    // The call does the rebuilding, so it must come before the version and the buffers are
    // compared.
    EXPECT_EQ(trail->RenderMesh(), mesh);
    EXPECT_NE(mesh->Version(), built);
    EXPECT_EQ(mesh->Positions().data(), positions) << "the same buffers, written again";
    EXPECT_EQ(mesh->Indices().data(), indices);
    EXPECT_EQ(mesh->Colors().data(), colors);
    // The path runs along z, so half the 0.4 width lies to either side in x, and the first vertex
    // is on the +x side of the shifted point.
    EXPECT_NEAR(WorldVertices()[0].x, 0.5f + 0.2f, 1e-5f);

    // The object moving (the trail riding on the runner) rebuilds it where the points are.
    const std::uint64_t before = mesh->Version();
    trailObject->GetTransform().SetPosition({0, 0, 10});
    EXPECT_NE(trail->RenderMesh()->Version(), before);
    // A ribbon that simply rode along with its object would now start at z 14.
    EXPECT_NEAR(WorldVertices()[0].z, 4.0f, 1e-5f);
    EXPECT_EQ(mesh->Positions().data(), positions);
}

}  // namespace
