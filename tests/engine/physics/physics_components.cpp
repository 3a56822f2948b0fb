// Physics components in scene files: every type under its class name, every
// field under the name the code uses, and a loaded scene that collides.
#include "engine/physics/physics_components.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "engine/core/log.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/physics/physics_world.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"

using namespace engine;

namespace {

// Loads physics components from JSON and checks both what arrives in the world and what is
// refused. Some tests write the scene to a temporary file and load it by path; others parse the
// text themselves and hand over the document with a label that then leads the error message. The
// physics types have to be registered before a load, since scene text picks a component by its
// type name. A refused document must leave no objects behind, and its error names the object and
// the field.
class PhysicsComponentsTest : public ::testing::Test {
protected:
    // Runs before each test, so one run of the program registers the same types several times
    // over.
    void SetUp() override { RegisterPhysicsComponents(); }

    std::string Write(const std::string& text) { return testing_support::WriteTempFile("scene.json", text); }

    // GoogleTest builds a new fixture for each test, so no objects carry over from one to the
    // next.
    World world;
};

TEST_F(PhysicsComponentsTest, SceneFilesSetEveryFieldByName) {
    const std::string path = Write(R"({"objects": [
        {"name": "Crate", "position": [0, 5, 0], "components": [
            {"type": "Rigidbody", "mass": 2.5, "useGravity": false, "isKinematic": true},
            {"type": "BoxCollider", "size": [1, 2, 3], "center": [0, 1, 0], "isTrigger": true}]},
        {"name": "Ball", "components": [{"type": "SphereCollider", "radius": 0.25, "enabled": false}]},
        {"name": "Pill", "components": [
            {"type": "CapsuleCollider", "radius": 0.3, "height": 4, "direction": 2, "isTrigger": false}]}
    ]})");
    ASSERT_TRUE(LoadSceneFile(world, path));

    auto* body = world.Find("Crate")->GetComponent<Rigidbody>();
    EXPECT_FLOAT_EQ(body->mass, 2.5f);
    EXPECT_FALSE(body->useGravity);
    EXPECT_TRUE(body->isKinematic);
    auto* box = world.Find("Crate")->GetComponent<BoxCollider>();
    // Exact comparison is fine here: small whole numbers survive the trip from JSON to float
    // unchanged.
    EXPECT_EQ(box->size, glm::vec3(1, 2, 3));
    EXPECT_EQ(box->center, glm::vec3(0, 1, 0));
    EXPECT_TRUE(box->isTrigger);
    auto* ball = world.Find("Ball")->GetComponent<SphereCollider>();
    EXPECT_FLOAT_EQ(ball->radius, 0.25f);
    // The "enabled" key ends up in the component's own switch, read through Enabled(), not in a
    // field of the shape.
    EXPECT_FALSE(ball->Enabled());
    auto* pill = world.Find("Pill")->GetComponent<CapsuleCollider>();
    // 0.3 has no exact binary form, so this allows the few last-place steps that FLOAT_EQ
    // tolerates.
    EXPECT_FLOAT_EQ(pill->radius, 0.3f);
    EXPECT_FLOAT_EQ(pill->height, 4.0f);
    EXPECT_EQ(pill->direction, 2);
    EXPECT_EQ(box->TypeName(), "BoxCollider");
    EXPECT_EQ(pill->TypeName(), "CapsuleCollider");
}

TEST_F(PhysicsComponentsTest, AFieldOfAnotherShapeIsRefused) {
    LogCapture capture;  // keeps the refusal off the test's output too
    const std::string path = Write(R"({"objects": [
        {"name": "Ball", "components": [{"type": "SphereCollider", "size": [1, 1, 1]}]}]})");
    EXPECT_FALSE(LoadSceneFile(world, path));
    // An ASSERT, because the next line indexes the list and must not run when it is empty.
    ASSERT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
    EXPECT_NE(capture.Texts(LogLevel::Error)[0].find("SphereCollider.size"), std::string::npos);
    // One bad field refuses the object too; it is not loaded with the field skipped.
    EXPECT_EQ(world.Find("Ball"), nullptr);
}

TEST_F(PhysicsComponentsTest, ShapesOfNoSizeOrLessAreRefusedWithTheField) {
    struct Case {
        const char* collider;
        const char* error;  // empty: the file loads
    };
    // One bad axis is enough to refuse a box. Zero is refused for a box side or a sphere radius
    // but accepted for a capsule's height, where only negative values fail.
    const Case cases[] = {
        {R"({"type": "BoxCollider", "size": [1, -2, 1]})", "BoxCollider.size: must be above 0 on every axis (local units)"},
        {R"({"type": "BoxCollider", "size": [0, 1, 1]})", "BoxCollider.size: must be above 0 on every axis (local units)"},
        {R"({"type": "BoxCollider", "size": [0.01, 0.01, 0.01]})", ""},
        {R"({"type": "SphereCollider", "radius": -0.45})", "SphereCollider.radius: must be above 0 (local units)"},
        {R"({"type": "SphereCollider", "radius": 0})", "SphereCollider.radius: must be above 0 (local units)"},
        {R"({"type": "CapsuleCollider", "radius": -0.3})", "CapsuleCollider.radius: must be above 0 (local units)"},
        {R"({"type": "CapsuleCollider", "height": -4})", "CapsuleCollider.height: must not be below 0 (local units)"},
        {R"({"type": "CapsuleCollider", "height": 0})", ""},  // shorter than its caps: a ball
        {R"({"type": "CapsuleCollider", "direction": -1})", "CapsuleCollider.direction: must be 0, 1 or 2 (local x, y or z)"},
        {R"({"type": "CapsuleCollider", "direction": 3})", "CapsuleCollider.direction: must be 0, 1 or 2 (local x, y or z)"},
    };
    for (const Case& c : cases) {
        // A world for each case, so the object count below starts from zero.
        World fresh;
        // The collider sits on a child, so the error has to give the whole path, Road/Gap, and not
        // just the object's own name.
        const nlohmann::json scene =
            nlohmann::json::parse(std::string(R"({"objects": [{"name": "Road", "children": [{"name": "Gap", "components": [)") +
                                  c.collider + "]}]}]}");
        const FileLoadResult result = LoadDocumentAsTemplates(fresh, scene, "stage.json");
        // An empty error text means no error is expected. Otherwise the label and path go in
        // front: radius 0 gives "stage.json: Road/Gap: SphereCollider.radius: must be above 0
        // (local units)".
        EXPECT_EQ(result.error, *c.error ? std::string("stage.json: Road/Gap: ") + c.error : "") << c.collider;
        if (!result.Ok()) {
            // Not even Road stays, although the fault lies in its child.
            EXPECT_EQ(fresh.ObjectCount(), 0u) << c.collider;
        }
    }
}

TEST_F(PhysicsComponentsTest, ATemplateCopyCannotBeGivenAShapeOfNoSize) {
    auto dir = testing_support::MakeTempDir();
    std::filesystem::create_directories(dir + "/resources");
    // The stream is a temporary, closed at the end of this statement, so the template is fully
    // written before the load reads it.
    std::ofstream(dir + "/resources/Coin.json")
        << R"({"objects": [{"name": "Coin", "components": [{"type": "SphereCollider", "radius": 0.45}]}]})";
    // Must be in place before the load, which finds the template "Coin" under this root's
    // resources folder.
    testing_support::ScopedAssetsRoot assets(dir);
    const nlohmann::json scene = nlohmann::json::parse(
        R"({"objects": [{"template": "Coin", "name": "Bad", "override": {"SphereCollider.radius": -0.45}}]})");
    // The template's own radius, 0.45, is valid; only the override breaks the rule, so the message
    // names the copy, "Bad", and the overridden field.
    EXPECT_EQ(LoadDocumentAsTemplates(world, scene, "stage.json").error,
              "stage.json: Bad: override SphereCollider.radius: must be above 0 (local units)");
}

TEST_F(PhysicsComponentsTest, ACopiedColliderKeepsItsFieldsAndCollidesOnItsOwn) {
    auto& physics = world.AddSystem<PhysicsWorld>();
    const std::string path = Write(R"({"objects": [
        {"name": "Wall", "position": [0, 0, 5], "components": [{"type": "BoxCollider", "size": [4, 4, 1]}]}]})");
    ASSERT_TRUE(LoadSceneFile(world, path));
    SceneObject* copy = world.Instantiate(*world.Find("Wall"), glm::vec3(0, 0, 2), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->size, glm::vec3(4, 4, 1));
    EXPECT_EQ(physics.ColliderCount(), 2);
    // No step has run since the copy was made, so the ray must find colliders as soon as they are
    // placed.
    std::optional<RaycastHit> hit = physics.RayCast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, copy);
    // The copy's centre is at z = 2 and it is 1 deep, so its near face is at 2 - 0.5 = 1.5. The
    // original's face, at 4.5, lies behind it.
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
}

}  // namespace
