// Built-in meshes named in scene files: defaults, parameters, sharing, and
// the errors a bad description gives.
#include "engine/render/builtin_meshes.hpp"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/render/mesh_builder.hpp"

using namespace engine;

namespace {

// Checks which mesh BuiltinMeshes::Get hands back for a JSON description, or which error text it
// leaves with a null result. J turns literal text into that JSON, and Get is called either with it
// or with a bare shape name. Results are judged by their bounds, by comparing positions with a
// direct call to a builder, or by pointer identity where sharing matters. The size tests work from
// vertex counts: a grid of a by b segments has (a + 1) * (b + 1) vertices, because the seam and
// the last ring are counted too.
nlohmann::json J(const char* text) { return nlohmann::json::parse(text); }

TEST(BuiltinMeshesTest, EveryShapeBuildsWithItsDefaults) {
    struct Case {
        const char* name;
        glm::vec3 size;  // of the bounds
    };
    // Bounds rather than radii. The torus lies flat in x and z: 0.3 high means a tube radius of
    // 0.15, and 1.3 across is 2 * (0.5 + 0.15), so the ring radius is 0.5. Tube and Blade run
    // along z, Cylinder and Capsule stand along y, and Quad has no depth.
    const Case cases[] = {
        {"Box", {1, 1, 1}},    {"Sphere", {1, 1, 1}}, {"Cylinder", {1, 2, 1}}, {"Capsule", {1, 2, 1}},
        {"Torus", {1.3f, 0.3f, 1.3f}}, {"Tube", {0.1f, 0.1f, 1}}, {"Quad", {1, 1, 0}},
        {"Blade", {0.15f, 0.04f, 1}}, {"Spool", {1, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string error;
        std::shared_ptr<Mesh> mesh = BuiltinMeshes::Get(c.name, &error);
        // The fatal form is needed because the next lines dereference the mesh. It ends the whole
        // test, so the cases after a failing one don't run.
        ASSERT_NE(mesh, nullptr) << error;
        EXPECT_TRUE(mesh->IsValid());
        const glm::vec3 size = mesh->Bounds().Size();
        EXPECT_NEAR(size.x, c.size.x, 1e-3f);
        EXPECT_NEAR(size.y, c.size.y, 1e-3f);
        EXPECT_NEAR(size.z, c.size.z, 1e-3f);
    }
}

TEST(BuiltinMeshesTest, ParametersReachTheBuilder) {
    std::shared_ptr<Mesh> tube = BuiltinMeshes::Get(J(R"({"shape": "Tube", "radius": 0.2, "length": 3,
                                                          "radialSegments": 5, "lengthSegments": 10, "capped": false})"));
    ASSERT_NE(tube, nullptr);
    // Compared vertex for vertex with the same builder called directly, so a parameter that is
    // dropped or passed in the wrong place shows up as different positions or a different count of
    // them.
    EXPECT_EQ(tube->Positions(), MakeTube(0.2f, 3.0f, 5, 10, false).Positions());
    std::shared_ptr<Mesh> box = BuiltinMeshes::Get(J(R"({"shape": "Box", "size": [2, 3, 4]})"));
    ASSERT_NE(box, nullptr);
    // Exact equality works here because 2, 3 and 4 and their halves are exact in a float.
    EXPECT_EQ(box->Bounds().Size(), glm::vec3(2, 3, 4));
}

TEST(BuiltinMeshesTest, ThePiecesShapesCountTheVerticesTheirBuildersMake) {
    // The count a description is checked against before building is the count built.
    for (const char* description :
         {R"({"shape": "Tube", "radius": 0.07, "length": 1.5, "radialSegments": 12, "strands": 3, "twists": 4.5})",
          R"({"shape": "Blade", "length": 0.8, "lengthSegments": 5})",
          R"({"shape": "Coil", "turns": 7, "segmentsPerTurn": 8, "wireSegments": 5})",
          R"({"shape": "Coil", "turns": 300, "segmentsPerTurn": 12, "wireSegments": 3})",
          R"({"shape": "Spool", "radius": 0.24, "height": 0.5, "coreRadius": 0.15, "flangeThickness": 0.06})"}) {
        SCOPED_TRACE(description);
        std::string error;
        std::shared_ptr<Mesh> mesh = BuiltinMeshes::Get(J(description), &error);
        ASSERT_NE(mesh, nullptr) << error;
        EXPECT_TRUE(mesh->IsValid());
        // The inner braces hold two objects, not pairs starting with a string, so the JSON library
        // reads them as an array of parts while the outer pairs become an object. The compound is
        // given the same description twice.
        const nlohmann::json twice = {{"shape", "Compound"}, {"parts", {J(description), J(description)}}};
        EXPECT_NE(BuiltinMeshes::Get(twice, &error), nullptr) << error;
    }
    // Past the limit by the same count: a coil of 255 sides round the wire over 1024 steps.
    std::string error;
    // Get must refuse this with null, and the message is the one place where the count itself can
    // be read.
    EXPECT_EQ(BuiltinMeshes::Get(J(R"({"shape": "Coil", "turns": 1024, "segmentsPerTurn": 3, "wireSegments": 255})"),
                                 &error),
              nullptr);
    // 1025 rings of 256 vertices are 262400, and the other 514 fit two end caps of 257. So the
    // count is for 1024 steps along the wire, not the 3072 that 1024 turns of 3 segments would
    // give.
    EXPECT_EQ(error, "Coil: 262914 vertices, at most 262144");
}

// Sharing is decided after defaults are filled in, since a bare name and a description spelling
// out the default length give the same pointer. All three meshes are held to the end of the test,
// so no address can be reused and make two different meshes look equal.
TEST(BuiltinMeshesTest, EqualDescriptionsShareOneMesh) {
    std::shared_ptr<Mesh> a = BuiltinMeshes::Get("Tube");
    std::shared_ptr<Mesh> b = BuiltinMeshes::Get(J(R"({"shape": "Tube", "length": 1})"));  // the default spelled out
    std::shared_ptr<Mesh> c = BuiltinMeshes::Get(J(R"({"shape": "Tube", "length": 2})"));
    EXPECT_EQ(a.get(), b.get());
    EXPECT_NE(a.get(), c.get());
}

TEST(BuiltinMeshesTest, BadDescriptionsSayWhatIsWrong) {
    struct Case {
        const char* description;
        const char* error;
    };
    // Each description is JSON text, which is why a bare name carries its own quotes. The whole
    // message is compared, including how the JSON library prints a number: -2e6 comes back as
    // -2000000.0. The rings value 18446744073709551615 is the largest unsigned 64-bit number and
    // would turn into -1 if narrowed to a signed integer before the check. In the vertex cases
    // each segment count is allowed alone and only the product is too big: 256 * 1025 = 262400 for
    // the tube, 1025 * 1025 for the torus, 1025 * 514 for the capsule.
    const Case cases[] = {
        {R"("Teapot")", "no built-in mesh is named \"Teapot\" (known: Box, Sphere, Cylinder, Capsule, Torus, Tube, Blade, Spool, Coil, Quad, Compound)"},
        {R"({"shape": "Box", "radius": 1})", "Box has no parameter \"radius\""},
        {R"({"shape": "Sphere", "segments": 2.5})", "Sphere.segments: expected an integer"},
        {R"({"shape": "Box", "size": [1, 2]})", "Box.size: expected a list of 3 numbers"},
        {R"({"shape": "Tube", "capped": 1})", "Tube.capped: expected true or false"},
        {R"({"radius": 1})", "expected a shape name or {\"shape\": name, ...}"},
        {R"(7)", "expected a shape name or {\"shape\": name, ...}"},
        {R"({"shape": "Tube", "lengthSegments": 1000000000})", "Tube.lengthSegments: at most 1024 segments, found 1000000000"},
        {R"({"shape": "Sphere", "rings": 18446744073709551615})", "Sphere.rings: at most 1024 segments, found 18446744073709551615"},
        {R"({"shape": "Tube", "length": 1e308})", "Tube.length: expected sizes from -1000000 to 1000000, found 1e+308"},
        {R"({"shape": "Box", "size": [1, -2e6, 1]})", "Box.size: expected sizes from -1000000 to 1000000, found [1,-2000000.0,1]"},
        {R"({"shape": "Tube", "radialSegments": 255, "lengthSegments": 1024, "capped": false})",
         "Tube: 262400 vertices, at most 262144"},
        {R"({"shape": "Torus", "majorSegments": 1024, "minorSegments": 1024})", "Torus: 1050625 vertices, at most 262144"},
        {R"({"shape": "Capsule", "segments": 1024})", "Capsule: 526850 vertices, at most 262144"},
        // A shape that is not a text, of the description or of a compound's part.
        {R"({"shape": ["Compound"]})", "expected a shape name or {\"shape\": name, ...}"},
        {R"({"shape": "Compound", "parts": [{"shape": 3}]})",
         "Compound.parts[0]: expected a shape name or {\"shape\": name, ...}"},
        {R"({"shape": "Compound", "parts": [{"shape": "Compound", "parts": [{"shape": "Box"}]}]})",
         "Compound.parts[0]: a compound can't hold a compound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.description);
        // Declared inside the loop so that a message left by an earlier case can't satisfy a later
        // one.
        std::string error;
        EXPECT_EQ(BuiltinMeshes::Get(J(c.description), &error), nullptr);
        EXPECT_EQ(error, c.error);
    }
}

TEST(BuiltinMeshesTest, ACompoundJoinsItsPartsWhereTheySitInTheirColours) {
    std::string error;
    std::shared_ptr<Mesh> hat = BuiltinMeshes::Get(J(R"({"shape": "Compound", "parts": [
        {"shape": "Cylinder", "radius": 0.5, "height": 0.1, "color": "#202020"},
        {"shape": "Box", "size": [0.2, 1, 0.2], "position": [0, 0.55, 0], "rotation": [0, 45, 0], "scale": [1, 2, 1],
         "color": "#ff000080"}]})"), &error);
    ASSERT_NE(hat, nullptr) << error;
    const Mesh brim = MakeCylinder(0.5f, 0.1f);
    // The box adds 24 vertices, four for each of its six faces. The count is asserted first
    // because the checks below index into the brim's and the crown's vertices.
    ASSERT_EQ(hat->VertexCount(), brim.VertexCount() + 24);
    EXPECT_TRUE(hat->IsValid());
    // The brim as built, dark; the crown moved up, stretched and turned, red and half see-through.
    EXPECT_EQ(hat->Positions()[0], brim.Positions()[0]);
    EXPECT_NEAR(hat->Colors()[0].r, 0x20 / 255.0f, 1e-6f);
    // Parts are joined in the order listed, so the first vertex belongs to the brim and the last
    // one to the crown.
    const Color top = hat->Colors().back();
    EXPECT_FLOAT_EQ(top.r, 1.0f);
    // The last two of eight hex digits are the alpha: 0x80 is 128, and 128 / 255 is about 0.502,
    // not exactly a half.
    EXPECT_NEAR(top.a, 0x80 / 255.0f, 1e-6f);
    // The box is 1 high and scaled by 2, so it reaches 1 above its centre at 0.55.
    EXPECT_NEAR(hat->Bounds().Max().y, 0.55f + 1.0f, 1e-4f);
    EXPECT_NEAR(hat->Bounds().Max().x, 0.5f, 1e-4f);  // the brim; the turned crown reaches 0.1414
    // A part placed differently is another mesh; the same description is the same mesh.
    EXPECT_EQ(BuiltinMeshes::Get(J(R"({"shape": "Compound", "parts": [{"shape": "Box", "position": [0, 1, 0]}]})")).get(),
              BuiltinMeshes::Get(J(R"({"shape": "Compound", "parts": [{"shape": "Box", "position": [0, 1, 0]}]})")).get());
    // Both temporary pointers live until the comparison is done, so two different meshes can't
    // share an address here.
    EXPECT_NE(BuiltinMeshes::Get(J(R"({"shape": "Compound", "parts": [{"shape": "Box", "position": [0, 1, 0]}]})")).get(),
              BuiltinMeshes::Get(J(R"({"shape": "Compound", "parts": [{"shape": "Box", "position": [0, 2, 0]}]})")).get());
}

// The limit is inclusive: 256 * 1024 and 512 * 512 are both 262144. One more length segment on
// this tube gives the 262400 that is refused above.
TEST(BuiltinMeshesTest, TheVertexLimitIsTheCountTheBuilderMakes) {
    // Each of these has exactly the most vertices a described mesh may have.
    for (const char* description : {R"({"shape": "Tube", "radialSegments": 255, "lengthSegments": 1023, "capped": false})",
                                    R"({"shape": "Torus", "majorSegments": 511, "minorSegments": 511})",
                                    R"({"shape": "Sphere", "segments": 511, "rings": 511})"}) {
        SCOPED_TRACE(description);
        std::string error;
        std::shared_ptr<Mesh> mesh = BuiltinMeshes::Get(J(description), &error);
        ASSERT_NE(mesh, nullptr) << error;
        EXPECT_EQ(mesh->VertexCount(), kMostMeshVertices);
    }
}

}  // namespace
