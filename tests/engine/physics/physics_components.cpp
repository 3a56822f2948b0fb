// Physics components in scene files: every type under its class name, every
// field under the name the code uses, and a loaded scene that collides.
#include "engine/physics/physics_components.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/physics/physics_world.hpp"
#include "tests/support/recorder.hpp"

using namespace engine;

namespace {

// Writes small JSON scenes to a temporary file, loads them into a fresh world and reads the
// resulting components back. Registration runs before every test, because the loader has to turn
// the type names in the text into components. Two of the tests look at component data alone, one
// for a load that succeeds and one for a load that is refused; the third adds a physics system and
// casts a ray at a loaded box and its copy.
class PhysicsComponentsTest : public ::testing::Test {
protected:
    void SetUp() override { RegisterPhysicsComponents(); }

    std::string Write(const std::string& text) { return testing_support::WriteTempFile("scene.json", text); }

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
    EXPECT_EQ(box->size, glm::vec3(1, 2, 3));
    EXPECT_EQ(box->center, glm::vec3(0, 1, 0));
    EXPECT_TRUE(box->isTrigger);
    auto* ball = world.Find("Ball")->GetComponent<SphereCollider>();
    EXPECT_FLOAT_EQ(ball->radius, 0.25f);
    // The file's "enabled" key is read back through Enabled(), unlike the plain fields around it.
    EXPECT_FALSE(ball->Enabled());
    auto* pill = world.Find("Pill")->GetComponent<CapsuleCollider>();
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
    ASSERT_EQ(capture.Texts(LogLevel::Error).size(), 1u);
    // The message has to name both the component type and the field, joined by a dot, so that the
    // author of a scene can find the bad entry.
    EXPECT_NE(capture.Texts(LogLevel::Error)[0].find("SphereCollider.size"), std::string::npos);
    // A refused load leaves no half-built object behind, although the object's name was valid.
    EXPECT_EQ(world.Find("Ball"), nullptr);
}

TEST_F(PhysicsComponentsTest, ACopiedColliderKeepsItsFieldsAndCollidesOnItsOwn) {
    auto& physics = world.AddSystem<PhysicsWorld>();
    const std::string path = Write(R"({"objects": [
        {"name": "Wall", "position": [0, 0, 5], "components": [{"type": "BoxCollider", "size": [4, 4, 1]}]}]})");
    ASSERT_TRUE(LoadSceneFile(world, path));
    // glm::quat takes w first, so (1, 0, 0, 0) is the identity and the copy is not turned.
    SceneObject* copy = world.Instantiate(*world.Find("Wall"), glm::vec3(0, 0, 2), glm::quat(1, 0, 0, 0));
    EXPECT_EQ(copy->GetComponent<BoxCollider>()->size, glm::vec3(4, 4, 1));
    EXPECT_EQ(physics.ColliderCount(), 2);
    std::optional<RaycastHit> hit = physics.RayCast({0, 0, 0}, {0, 0, 1}, 100);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->object, copy);
    // The copy's centre is at z = 2 and it is 1 deep, so its near face is at 1.5. The original's
    // face is at 4.5, which is what the ray would report if the copy had no collider of its own.
    EXPECT_NEAR(hit->distance, 1.5f, 1e-3f);
}

}  // namespace
