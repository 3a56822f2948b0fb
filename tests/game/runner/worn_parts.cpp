// Worn parts on moving joints: a shoe keeps its place on a swinging leg, and an
// item with such parts shows them on a wearer that has the joints, or its own
// whole mesh where there is none (an item on its own).
#include <gtest/gtest.h>

#include "engine/core/transform.hpp"
#include "engine/core/world.hpp"
#include "engine/math/euler.hpp"
#include "engine/render/mesh_renderer.hpp"
#include "game/game_setup.hpp"
#include "game/runner/bone_follower.hpp"
#include "game/runner/worn_on_bones.hpp"
#include "tests/support/test_world.hpp"

namespace {

class WornPartsTest : public ::testing::Test {
protected:
    WornPartsTest() {
        game::RegisterGameComponents();
        testing_support::SetUpTestWorld(world);
    }
    // A wearer with a leg joint at hip height, and a slot for shoes at its hips.
    engine::Transform& Wearer() {
        engine::SceneObject* model = world.CreateObject("Model");
        engine::SceneObject* leg = world.CreateObject("LegL");
        leg->GetTransform().SetParent(&model->GetTransform(), false);
        leg->GetTransform().SetLocalPosition({-0.1f, 0.8f, 0.0f});
        engine::SceneObject* slot = world.CreateObject("FeetSlot");
        slot->GetTransform().SetParent(&model->GetTransform(), false);
        slot->GetTransform().SetLocalPosition({0.0f, 0.8f, 0.0f});
        return model->GetTransform();
    }
    // Shoes: their whole pair as one mesh, and a left shoe 0.7 below the left leg's joint.
    engine::SceneObject* Shoes(engine::Transform* parent) {
        engine::SceneObject* shoes = world.CreateObject("Sneakers");
        shoes->SetActive(false);
        if (parent) shoes->GetTransform().SetParent(parent, false);
        shoes->AddComponent<engine::MeshRenderer>();
        shoes->AddComponent<WornOnBones>();
        engine::SceneObject* left = world.CreateObject("Left");
        left->GetTransform().SetParent(&shoes->GetTransform(), false);
        left->GetTransform().SetLocalPosition({0.0f, -0.7f, 0.05f});
        left->AddComponent<BoneFollower>()->Bone = "LegL";
        return shoes;
    }
    engine::World world;
    engine::ActiveWorld inUse{world};
};

TEST_F(WornPartsTest, AShoeKeepsItsPlaceOnTheSwingingLeg) {
    engine::Transform& model = Wearer();
    engine::SceneObject* shoes = Shoes(model.Find("FeetSlot"));
    shoes->SetActive(true);
    engine::Transform& leg = *model.Find("LegL");
    engine::Transform& shoe = *shoes->GetTransform().Find("Left");
    for (float swing : {0.0f, 30.0f, -30.0f}) {
        SCOPED_TRACE(swing);
        leg.SetLocalRotation(engine::QuatFromEuler({swing, 0.0f, 0.0f}));
        world.Step(0.02f);
        const glm::vec3 expected = leg.TransformPoint({0.0f, -0.7f, 0.05f});
        EXPECT_NEAR(glm::distance(shoe.Position(), expected), 0.0f, 1e-4f);
        EXPECT_NEAR(std::abs(glm::dot(shoe.Rotation(), leg.Rotation())), 1.0f, 1e-5f);
    }
    EXPECT_FALSE(shoes->GetComponent<engine::MeshRenderer>()->Enabled()) << "the pair at rest shows over the worn shoes";
    EXPECT_TRUE(shoes->GetComponent<WornOnBones>()->OnBones());
}

TEST_F(WornPartsTest, OnItsOwnTheItemShowsItsWholeMeshAndHidesTheParts) {
    engine::SceneObject* shoes = Shoes(nullptr);
    shoes->SetActive(true);
    world.Step(0.02f);
    EXPECT_TRUE(shoes->GetComponent<engine::MeshRenderer>()->Enabled());
    EXPECT_FALSE(shoes->GetTransform().Find("Left")->Object()->ActiveSelf());
    EXPECT_FALSE(shoes->GetComponent<WornOnBones>()->OnBones());
}

}  // namespace
