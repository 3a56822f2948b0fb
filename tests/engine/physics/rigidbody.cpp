// Bodies: falling and landing with one contact, kinematic bodies following
// their transforms, velocity, gravity switched off, bodies switched off.
#include "engine/physics/rigidbody.hpp"

#include <gtest/gtest.h>

#include "tests/engine/physics/physics_test_support.hpp"

using namespace engine;
using physics_test::Lines;
using physics_test::Listener;

namespace {

class RigidbodyTest : public physics_test::PhysicsFixture {
protected:
    void SetUp() override {
        // A floor whose top is at y = 0.5.
        Make<BoxCollider>("Ground", {0, 0, 0})->size = {10, 1, 10};
    }
    SceneObject* Body(const std::string& name, glm::vec3 position) {
        SceneObject* object = world.CreateObject(name);
        object->GetTransform().SetPosition(position);
        object->AddComponent<Rigidbody>();
        return object;
    }
};

struct FallCase {
    const char* name;
    int shape;         // 0 box, 1 sphere, 2 capsule
    float halfHeight;  // how far the resting centre sits above the floor's top
};

class Fall : public RigidbodyTest, public ::testing::WithParamInterface<FallCase> {};

TEST_P(Fall, ABodyFallsLandsOnTheFloorAndReportsOneContact) {
    const FallCase& c = GetParam();
    SceneObject* body = Body("Body", {0, 3, 0});
    switch (c.shape) {
        case 0: body->AddComponent<BoxCollider>(); break;
        case 1: body->AddComponent<SphereCollider>(); break;
        default: body->AddComponent<CapsuleCollider>()->direction = 0; break;  // radius 0.5, lying along x
    }
    Listener* listener = Listen(body);
    Listener* ground = world.Find("Ground")->GetComponent<Listener>();

    Steps(10);
    EXPECT_LT(body->GetTransform().Position().y, 3.0f - 0.05f);  // it falls
    EXPECT_LT(body->GetComponent<Rigidbody>()->Velocity().y, -1.0f);
    EXPECT_TRUE(journal.empty());

    Steps(140);  // three seconds in all: long landed and at rest
    EXPECT_EQ(Take(), (Lines{"Body:hit Ground", "Ground:hit Body"}));
    EXPECT_NEAR(body->GetTransform().Position().y, 0.5f + c.halfHeight, 0.03f);
    EXPECT_NEAR(glm::length(body->GetComponent<Rigidbody>()->Velocity()), 0.0f, 0.05f);

    ASSERT_EQ(listener->collisions.size(), 1u);
    EXPECT_NEAR(listener->collisions[0].normal.y, 1.0f, 0.01f);  // pushes the body up, away from the floor
    EXPECT_NEAR(listener->collisions[0].point.y, 0.5f, 0.05f);
    ASSERT_EQ(ground->collisions.size(), 1u);
    EXPECT_NEAR(ground->collisions[0].normal.y, -1.0f, 0.01f);
}

INSTANTIATE_TEST_SUITE_P(Shapes, Fall,
                         ::testing::Values(FallCase{"Box", 0, 0.5f}, FallCase{"Sphere", 1, 0.5f},
                                           FallCase{"Capsule", 2, 0.5f}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(RigidbodyTest, ABodyLiftedOffTheFloorReportsTheContactEnd) {
    SceneObject* body = Body("Body", {0, 1.0f, 0});
    body->AddComponent<BoxCollider>();
    Listen(body);
    Steps(50);
    EXPECT_EQ(Take(), (Lines{"Body:hit Ground", "Ground:hit Body"}));
    body->GetTransform().SetPosition({0, 4, 0});  // code teleports it: it falls again from there
    Steps(1);
    EXPECT_EQ(Take(), (Lines{"Body:unhit Ground", "Ground:unhit Body"}));
    EXPECT_GT(body->GetTransform().Position().y, 3.9f);
    Steps(100);
    EXPECT_EQ(Take(), (Lines{"Body:hit Ground", "Ground:hit Body"}));
}

TEST_F(RigidbodyTest, DestroyingARestingBodyEndsItsContactForTheFloor) {
    SceneObject* body = Body("Body", {0, 1.0f, 0});
    body->AddComponent<SphereCollider>();
    Steps(20);
    EXPECT_EQ(Take(), (Lines{"Ground:hit Body"}));
    world.Destroy(body);
    Steps(2);
    EXPECT_EQ(Take(), (Lines{"Ground:unhit Body"}));
    EXPECT_EQ(physics.BodyCount(), 0);
}

TEST_F(RigidbodyTest, AKinematicBodyFollowsItsTransformAndPushesNothingAround) {
    SceneObject* body = Body("Lift", {0, 3, 0});
    body->GetComponent<Rigidbody>()->isKinematic = true;
    body->AddComponent<BoxCollider>();
    Steps(50);
    EXPECT_EQ(body->GetTransform().Position(), glm::vec3(0, 3, 0));

    body->GetTransform().SetPosition({0, 0.2f, 0});  // into the floor: kinematic and static never touch
    Steps(5);
    EXPECT_EQ(body->GetTransform().Position(), glm::vec3(0, 0.2f, 0));
    EXPECT_TRUE(Take().empty());
}

TEST_F(RigidbodyTest, AFallingBodyLandsOnAKinematicOne) {
    SceneObject* lift = Body("Lift", {5, 0, 20});
    lift->GetComponent<Rigidbody>()->isKinematic = true;
    lift->AddComponent<BoxCollider>()->size = {4, 1, 4};
    Listen(lift);
    SceneObject* box = Body("Box", {5, 2, 20});
    box->AddComponent<SphereCollider>();
    Steps(100);
    EXPECT_NEAR(box->GetTransform().Position().y, 1.0f, 0.03f);
    EXPECT_EQ(Take(), (Lines{"Lift:hit Box"}));
}

TEST_F(RigidbodyTest, WithoutGravityABodyKeepsItsVelocity) {
    SceneObject* body = Body("Puck", {0, 5, 0});
    auto* rigidbody = body->GetComponent<Rigidbody>();
    rigidbody->useGravity = false;
    body->AddComponent<SphereCollider>();
    rigidbody->SetVelocity({2, 0, 0});
    EXPECT_EQ(rigidbody->Velocity(), glm::vec3(2, 0, 0));
    Steps(50);  // one second
    EXPECT_NEAR(body->GetTransform().Position().x, 2.0f, 0.01f);
    EXPECT_NEAR(body->GetTransform().Position().y, 5.0f, 1e-4f);
    EXPECT_NEAR(rigidbody->Velocity().x, 2.0f, 1e-3f);

    rigidbody->useGravity = true;  // switched back on mid-flight
    Steps(10);
    EXPECT_LT(rigidbody->Velocity().y, -1.5f);
}

TEST_F(RigidbodyTest, ASwitchedOffBodyLeavesItsCollidersStatic) {
    SceneObject* body = Body("Body", {0, 3, 0});
    body->AddComponent<BoxCollider>();
    auto* rigidbody = body->GetComponent<Rigidbody>();
    EXPECT_TRUE(rigidbody->Simulated());
    rigidbody->SetEnabled(false);
    EXPECT_FALSE(rigidbody->Simulated());
    EXPECT_EQ(body->GetComponent<Collider>()->AttachedBody(), nullptr);
    Steps(30);
    EXPECT_EQ(body->GetTransform().Position(), glm::vec3(0, 3, 0));
    rigidbody->SetEnabled(true);
    Steps(10);
    EXPECT_LT(body->GetTransform().Position().y, 2.9f);
}

// A body turns as the box around its shape would (Bullet's rule for compound bodies), whether its
// one collider sits on the body's own object or on a part of it: two balls side by side, one of
// each kind, roll down a slope together.
TEST_F(RigidbodyTest, ABallRollsDownASlopeTheSameOnItsOwnOrAsAPart) {
    SceneObject* slope = world.CreateObject("Slope");
    slope->GetTransform().SetPosition({0, 20, 0});
    slope->GetTransform().SetLocalEulerAngles({0, 0, -20});  // falls away to +x
    slope->AddComponent<BoxCollider>()->size = {40, 1, 4};
    const float radius = 0.5f;
    const glm::vec3 up = slope->GetTransform().Rotation() * glm::vec3(0, 1, 0);
    const glm::vec3 start = slope->GetTransform().Position() + up * (0.5f + radius);
    SceneObject* lone = Body("Lone", start + glm::vec3(0, 0, -1));
    lone->AddComponent<SphereCollider>()->radius = radius;
    SceneObject* held = Body("Held", start + glm::vec3(0, 0, 1));
    SceneObject* part = world.CreateObject("Ball", &held->GetTransform());
    part->GetTransform().SetLocalPosition({0.0f, 0.0f, 0.002f});  // just off the body's place: a compound
    part->AddComponent<SphereCollider>()->radius = radius;
    Steps(50);
    const float loneRolled = glm::distance(lone->GetTransform().Position(), start + glm::vec3(0, 0, -1));
    const float heldRolled = glm::distance(held->GetTransform().Position(), start + glm::vec3(0, 0, 1));
    EXPECT_GT(loneRolled, 0.5f) << "it rolls";
    EXPECT_NEAR(loneRolled, heldRolled, 0.01f * heldRolled);
}

TEST_F(RigidbodyTest, ACompoundBodyFallsAsOneAndItsPartsKeepTheirPlaces) {
    SceneObject* body = Body("Table", {0, 3, 0});
    for (float x : {-1.0f, 1.0f}) {
        SceneObject* leg = world.CreateObject("Leg", &body->GetTransform());
        leg->GetTransform().SetLocalPosition({x, 0, 0});
        leg->AddComponent<BoxCollider>();
    }
    Listen(body);
    Steps(150);
    EXPECT_NEAR(body->GetTransform().Position().y, 1.0f, 0.03f);
    EXPECT_NEAR(body->GetTransform().Position().x, 0.0f, 0.01f);
    EXPECT_NEAR(body->GetTransform().GetChild(0)->Position().x, -1.0f, 0.01f);
    // Each leg touches the floor: the body hears both, the floor hears each leg.
    EXPECT_EQ(Take(), (Lines{"Ground:hit Leg", "Ground:hit Leg", "Table:hit Ground", "Table:hit Ground"}));
}

}  // namespace
