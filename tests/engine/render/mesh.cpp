/*
 * Checks how a mesh keeps track of its own content: a version that grows with each change, bounds,
 * computed normals, and channels that are either empty or hold one entry per vertex. Several tests
 * start from Fold, a mesh of two triangles with positions and indices only. The table-driven tests
 * pair a name with a function that alters the mesh, and apply it to a fresh Fold so that no row
 * affects the next. Bounds follow the setters at once, but edits through a returned reference show
 * only after a recalculation.
 */
#include "engine/render/mesh.hpp"

#include <functional>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Two triangles sharing the edge (0,0,0)-(0,1,0): a large one facing -z and a
// small one folded to face -x.
Mesh Fold() {
    Mesh mesh;
    mesh.SetPositions({{0, 0, 0}, {0, 1, 0}, {2, 0, 0}, {0, 0, 0.5f}});
    // The order of the indices decides the facing through cross(b - a, c - a). For 0, 1, 2 that is
    // (0, 1, 0) x (2, 0, 0) = (0, 0, -2), area 1; for 0, 3, 1 it is (0, 0, 0.5) x (0, 1, 0) =
    // (-0.5, 0, 0), area 0.25.
    mesh.SetIndices({0, 1, 2, 0, 3, 1});
    return mesh;
}

TEST(MeshTest, EveryChangeBumpsTheVersion) {
    struct Case {
        const char* name;
        std::function<void(Mesh&)> change;
    };
    // Some rows call an Edit method and write nothing: handing out the mutable reference already
    // counts as a change, because the mesh cannot see later writes through it.
    const std::vector<Case> cases = {
        {"SetPositions", [](Mesh& m) { m.SetPositions({{1, 1, 1}, {0, 0, 0}, {2, 0, 0}, {0, 0, 1}}); }},
        {"SetNormals", [](Mesh& m) { m.SetNormals(std::vector<glm::vec3>(4, {0, 1, 0})); }},
        {"SetUvs", [](Mesh& m) { m.SetUvs(std::vector<glm::vec2>(4)); }},
        {"SetColors", [](Mesh& m) { m.SetColors(std::vector<Color>(4)); }},
        {"SetIndices", [](Mesh& m) { m.SetIndices({0, 2, 1}); }},
        {"FillColors", [](Mesh& m) { m.FillColors(Color::Black()); }},
        {"EditPositions", [](Mesh& m) { m.EditPositions()[0].x = 5; }},
        {"EditNormals", [](Mesh& m) { m.EditNormals(); }},
        {"EditUvs", [](Mesh& m) { m.EditUvs(); }},
        {"EditColors", [](Mesh& m) { m.EditColors(); }},
        {"AddVertex", [](Mesh& m) { m.AddVertex({}, {0, 1, 0}, {}); }},
        {"AddTriangle", [](Mesh& m) { m.AddTriangle(0, 1, 2); }},
        {"Clear", [](Mesh& m) { m.Clear(); }},
        {"RecalculateNormals", [](Mesh& m) { m.RecalculateNormals(); }},
        {"RecalculateBounds", [](Mesh& m) { m.RecalculateBounds(); }},
        {"MarkChanged", [](Mesh& m) { m.MarkChanged(); }},
    };
    for (const Case& c : cases) {
        Mesh mesh = Fold();
        // Read after Fold has finished, so the changes made while building do not count.
        const std::uint64_t before = mesh.Version();
        c.change(mesh);
        EXPECT_GT(mesh.Version(), before) << c.name;
    }
}

TEST(MeshTest, VersionsNeverRepeatAcrossMeshes) {
    // A cache keyed by mesh address and version must not mistake a new mesh
    // built where an old one lived for the old content.
    std::set<std::uint64_t> seen;
    for (int i = 0; i < 5; ++i) {
        Mesh mesh = Fold();
        EXPECT_TRUE(seen.insert(mesh.Version()).second);
    }
    const Mesh original = Fold();
    const Mesh copy = original;
    EXPECT_EQ(copy.Version(), original.Version()) << "a copy holds the same content";
}

TEST(MeshTest, RecalculateNormalsWeighsFacesByArea) {
    Mesh mesh = Fold();
    mesh.RecalculateNormals();
    ASSERT_EQ(mesh.Normals().size(), 4u);
    // Unshared corners take their own face's normal.
    EXPECT_EQ(mesh.Normals()[2], glm::vec3(0, 0, -1));
    EXPECT_EQ(mesh.Normals()[3], glm::vec3(-1, 0, 0));
    // Shared corners lean towards the larger face: areas 1 and 0.25.
    const glm::vec3 expected = glm::normalize(glm::vec3(-0.25f, 0, -1));
    // The expected normal is about (-0.243, 0, -0.970). Both ends of the shared edge belong to the
    // same two faces, so they get the same one.
    EXPECT_LT(glm::length(mesh.Normals()[0] - expected), 1e-6f);
    EXPECT_LT(glm::length(mesh.Normals()[1] - expected), 1e-6f);
}

TEST(MeshTest, RecalculateNormalsGivesUnusedVerticesUp) {
    Mesh mesh;
    mesh.SetPositions({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}, {5, 5, 5}, {0, 0, 0}});
    mesh.SetIndices({0, 1, 2, 0, 0, 4});  // the second triangle has no area
    mesh.RecalculateNormals();
    // Vertex 3 is in no triangle, and vertex 4 only in one whose cross product is zero. Neither
    // has a direction to normalize, so both fall back to +y.
    EXPECT_EQ(mesh.Normals()[3], glm::vec3(0, 1, 0));
    EXPECT_EQ(mesh.Normals()[4], glm::vec3(0, 1, 0));
    EXPECT_EQ(mesh.Normals()[0], glm::vec3(0, 0, -1));
}

TEST(MeshTest, BoundsFollowPositions) {
    Mesh mesh = Fold();
    EXPECT_EQ(mesh.Bounds(), Bounds::FromMinMax({0, 0, 0}, {2, 1, 0.5f}));
    // Edits in place wait for RecalculateBounds.
    mesh.EditPositions()[2] = {-4, 0, 0};
    // Vertex 2 is already at x = -4, but the stored minimum is still the old 0.
    EXPECT_EQ(mesh.Bounds().Min().x, 0.0f);
    mesh.RecalculateBounds();
    EXPECT_EQ(mesh.Bounds(), Bounds::FromMinMax({-4, 0, 0}, {0, 1, 0.5f}));
    mesh.Clear();
    EXPECT_EQ(mesh.Bounds(), Bounds{});

    Mesh built;
    built.AddVertex({1, 1, 1}, {0, 1, 0}, {});
    // The first vertex gives a box of no size at the point itself, not one stretched from the
    // origin. The second widens x to 1..3, so centre 2 and half-size 1.
    EXPECT_EQ(built.Bounds(), (Bounds{{1, 1, 1}, {0, 0, 0}}));
    built.AddVertex({3, 1, 1}, {0, 1, 0}, {});
    EXPECT_EQ(built.Bounds(), (Bounds{{2, 1, 1}, {1, 0, 0}}));
}

TEST(MeshTest, AddVertexKeepsColoursOnePerVertex) {
    Mesh mesh;
    // No colour is given here, so the channel can stay empty until the next call; that one has to
    // fill in white for this vertex before adding its own.
    mesh.AddVertex({0, 0, 0}, {0, 1, 0}, {});
    mesh.AddVertex({1, 0, 0}, {0, 1, 0}, {}, Color(1, 0, 0));
    mesh.AddVertex({0, 1, 0}, {0, 1, 0}, {});
    ASSERT_EQ(mesh.Colors().size(), 3u);
    EXPECT_EQ(mesh.Colors()[0], Color::White());
    EXPECT_EQ(mesh.Colors()[1], Color(1, 0, 0));
    EXPECT_EQ(mesh.Colors()[2], Color::White());
    EXPECT_TRUE(mesh.IsValid());
}

TEST(MeshTest, IsValidNamesWhatIsWrong) {
    struct Case {
        const char* name;
        std::function<void(Mesh&)> spoil;
        const char* error;
    };
    const std::vector<Case> cases = {
        {"normals", [](Mesh& m) { m.SetNormals({{0, 1, 0}}); }, "mesh has 1 normals for 4 vertices"},
        {"uvs", [](Mesh& m) { m.SetUvs(std::vector<glm::vec2>(5)); }, "mesh has 5 uvs for 4 vertices"},
        {"colours", [](Mesh& m) { m.SetColors(std::vector<Color>(3)); }, "mesh has 3 colours for 4 vertices"},
        {"partial triangle", [](Mesh& m) { m.SetIndices({0, 1, 2, 3}); },
         "mesh has 4 indices, not a whole number of triangles"},
        {"index out of range", [](Mesh& m) { m.SetIndices({0, 1, 2, 0, 4, 1}); },
         "mesh index 4 is 4 but there are 4 vertices"},
    };
    // Fold has no normals, uvs or colours, so an empty channel is valid; only a filled one of the
    // wrong length is refused.
    EXPECT_TRUE(Fold().IsValid());
    for (const Case& c : cases) {
        Mesh mesh = Fold();
        c.spoil(mesh);
        std::string error;
        EXPECT_FALSE(mesh.IsValid(&error)) << c.name;
        EXPECT_EQ(error, c.error) << c.name;
    }
}

}  // namespace
}  // namespace engine
