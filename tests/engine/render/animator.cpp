// The animator: parameters, warnings for unknown names, and bindings that
// snip the scissor's blades between their open and closed poses.
#include "engine/render/animator.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/math/euler.hpp"

using namespace engine;

namespace {

// Sets a trigger in its LateUpdate, after the animator stepped this frame.
class LateTriggerSetter : public Component {
public:
    Animator* animator = nullptr;
    bool armed = false;
    void LateUpdate() override {
        if (armed) animator->SetTrigger("Snip");
        armed = false;
    }
};

class AnimatorTest : public ::testing::Test {
protected:
    void SetUp() override {
        scissor = world.CreateObject("Scissor_Blue");
        Transform* blades = &world.CreateObject("Blades", &scissor->GetTransform())->GetTransform();
        left = &world.CreateObject("Left", blades)->GetTransform();
        right = &world.CreateObject("Right", blades)->GetTransform();
        scissor->SetActive(false);  // declared before Awake, as a scene file does
        animator = scissor->AddComponent<Animator>();
        animator->AddParameter("Cut", AnimatorParameterType::Bool);
        animator->AddParameter("Open", AnimatorParameterType::Float, 0.5f);
        animator->AddParameter("Snip", AnimatorParameterType::Trigger);
    }
    void AddBlades(float speed) {
        AnimatorBinding l;
        l.parameter = "Cut";
        l.target = "Blades/Left";
        l.offRotation = QuatFromEuler({0, -20, 0});
        l.onRotation = QuatFromEuler({0, 0, 0});
        l.speed = speed;
        AnimatorBinding r = l;
        r.target = "Blades/Right";
        r.offRotation = QuatFromEuler({0, 20, 0});
        r.offPosition = glm::vec3(0, 0, 0);
        r.onPosition = glm::vec3(0, 0.5f, 0);
        animator->AddBinding(l);
        animator->AddBinding(r);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(1.0f / 60.0f);
    }
    static float Yaw(const Transform* t) { return DeltaAngle(0.0f, EulerFromQuat(t->LocalRotation()).y); }

    World world;
    SceneObject* scissor = nullptr;
    Transform* left = nullptr;
    Transform* right = nullptr;
    Animator* animator = nullptr;
};

TEST_F(AnimatorTest, ParametersHoldTheirValuesAndStartAtTheirDefaults) {
    scissor->SetActive(true);
    EXPECT_FALSE(animator->GetBool("Cut"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Open"), 0.5f);
    animator->SetBool("Cut", true);
    animator->SetFloat("Open", -2.5f);
    EXPECT_TRUE(animator->GetBool("Cut"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Open"), -2.5f);
    animator->SetTrigger("Snip");
    EXPECT_TRUE(animator->GetTrigger("Snip"));
    animator->ResetTrigger("Snip");
    EXPECT_FALSE(animator->GetTrigger("Snip"));
}

TEST_F(AnimatorTest, AnUnknownNameWarnsOnceNamingTheParameterAndTheObject) {
    scissor->SetActive(true);
    LogCapture capture;
    animator->SetBool("Cutt", true);
    animator->SetBool("Cutt", false);
    EXPECT_FALSE(animator->GetBool("Cutt"));
    animator->SetFloat("Cut", 1.0f);  // the right name as the wrong type
    const std::vector<std::string> warnings = capture.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "Animator on \"Scissor_Blue\": no parameter named \"Cutt\"");
    EXPECT_EQ(warnings[1], "Animator on \"Scissor_Blue\": parameter \"Cut\" is a Bool, not a Float");
    EXPECT_FALSE(animator->GetBool("Cut"));
}

TEST_F(AnimatorTest, ABindingOnAnUndeclaredParameterWarnsWhenTheAnimatorWakes) {
    AnimatorBinding b;
    b.parameter = "Close";
    b.target = "Blades/Left";
    b.onRotation = QuatFromEuler({0, 30, 0});
    animator->AddBinding(b);
    LogCapture capture;
    scissor->SetActive(true);
    Frames(2);
    EXPECT_EQ(capture.Texts(LogLevel::Warning),
              std::vector<std::string>{"Animator on \"Scissor_Blue\": no parameter named \"Close\""});
}

TEST_F(AnimatorTest, BladesStartOpenAndSnipShutAtTheBlendRate) {
    AddBlades(5.0f);  // a full snip takes 0.2 s
    scissor->SetActive(true);
    Frames(1);
    EXPECT_NEAR(Yaw(left), -20.0f, 1e-3f);
    EXPECT_NEAR(Yaw(right), 20.0f, 1e-3f);

    animator->SetBool("Cut", true);
    Frames(6);  // 0.1 s: half way
    EXPECT_NEAR(animator->BindingWeight(0), 0.5f, 1e-4f);
    EXPECT_NEAR(Yaw(left), -10.0f, 1e-2f);
    EXPECT_NEAR(right->LocalPosition().y, 0.25f, 1e-4f);
    Frames(5);  // 0.183 s: not there yet
    EXPECT_LT(animator->BindingWeight(1), 1.0f);
    Frames(2);  // past 0.2 s: shut, exactly on the "on" pose
    EXPECT_EQ(animator->BindingWeight(0), 1.0f);
    EXPECT_NEAR(Yaw(left), 0.0f, 1e-3f);
    EXPECT_NEAR(Yaw(right), 0.0f, 1e-3f);
    EXPECT_EQ(right->LocalPosition(), glm::vec3(0, 0.5f, 0));

    animator->SetBool("Cut", false);  // and open again at the same rate
    Frames(6);
    EXPECT_NEAR(Yaw(right), 10.0f, 1e-2f);
    Frames(7);
    EXPECT_NEAR(Yaw(right), 20.0f, 1e-3f);
    EXPECT_EQ(right->LocalPosition(), glm::vec3(0));
}

TEST_F(AnimatorTest, ZeroSpeedJumpsAndAFloatParameterSetsThePartialPose) {
    AnimatorBinding b;
    b.parameter = "Open";
    b.target = "Blades/Left";
    b.offRotation = QuatFromEuler({0, 0, 0});
    b.onRotation = QuatFromEuler({0, 40, 0});
    b.speed = 0.0f;
    animator->AddBinding(b);
    scissor->SetActive(true);
    Frames(1);
    EXPECT_NEAR(Yaw(left), 20.0f, 1e-2f);  // default 0.5
    animator->SetFloat("Open", 0.25f);
    Frames(1);
    EXPECT_NEAR(Yaw(left), 10.0f, 1e-2f);
    animator->SetFloat("Open", 7.0f);  // clamped to "on"
    Frames(1);
    EXPECT_NEAR(Yaw(left), 40.0f, 1e-2f);
}

TEST_F(AnimatorTest, AMissingPoseStandsForTheTargetsOwnPose) {
    left->SetLocalPosition({0.1f, 0, 0});
    left->SetLocalRotation(QuatFromEuler({0, -15, 0}));
    AnimatorBinding b;
    b.parameter = "Cut";
    b.target = "Blades/Left";
    b.onRotation = QuatFromEuler({0, 15, 0});
    b.speed = 0.0f;
    animator->AddBinding(b);
    scissor->SetActive(true);
    Frames(1);
    EXPECT_NEAR(Yaw(left), -15.0f, 1e-3f);
    animator->SetBool("Cut", true);
    Frames(1);
    EXPECT_NEAR(Yaw(left), 15.0f, 1e-3f);
    EXPECT_EQ(left->LocalPosition(), glm::vec3(0.1f, 0, 0));  // no position poses: untouched
    animator->SetBool("Cut", false);
    Frames(1);
    EXPECT_NEAR(Yaw(left), -15.0f, 1e-3f);
}

TEST_F(AnimatorTest, ATriggerSnipsEveryBindingOnItOnceAndIsConsumed) {
    AddBlades(10.0f);
    for (int i = 0; i < 2; ++i) {
        AnimatorBinding snip = AnimatorBinding{};
        snip.parameter = "Snip";
        snip.target = i == 0 ? "Blades/Left" : "Blades/Right";
        snip.onPosition = glm::vec3(0, 0, 1);
        snip.offPosition = glm::vec3(0);
        snip.speed = 10.0f;
        animator->AddBinding(snip);
    }
    scissor->SetActive(true);
    Frames(1);
    animator->SetTrigger("Snip");
    Frames(1);
    EXPECT_FALSE(animator->GetTrigger("Snip"));
    EXPECT_GT(animator->BindingWeight(2), 0.0f);
    EXPECT_GT(animator->BindingWeight(3), 0.0f);  // both blades took the one trigger
    // Up to "on" and back to "off", once: the weights rise to 1 and then only fall.
    std::vector<float> weights{animator->BindingWeight(2)};
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        weights.push_back(animator->BindingWeight(2));
    }
    const auto peak = std::max_element(weights.begin(), weights.end());
    EXPECT_EQ(*peak, 1.0f);
    EXPECT_TRUE(std::is_sorted(weights.begin(), peak + 1));
    EXPECT_TRUE(std::is_sorted(peak, weights.end(), std::greater<float>()));
    EXPECT_EQ(weights.back(), 0.0f);
    EXPECT_EQ(left->LocalPosition(), glm::vec3(0));
}

TEST_F(AnimatorTest, AnUnusedTriggerIsClearedAtTheEndOfTheFrame) {
    scissor->SetActive(true);
    animator->SetTrigger("Snip");  // no binding reacts to it
    Frames(1);
    EXPECT_FALSE(animator->GetTrigger("Snip"));
}

TEST_F(AnimatorTest, ATriggerSetAfterTheAnimatorsStepWaitsForTheNextOne) {
    AnimatorBinding snip;
    snip.parameter = "Snip";
    snip.target = "Blades/Left";
    snip.onPosition = glm::vec3(0, 0, 1);
    snip.offPosition = glm::vec3(0);
    snip.speed = 0.0f;
    animator->AddBinding(snip);
    scissor->SetActive(true);
    auto* setter = scissor->AddComponent<LateTriggerSetter>();
    setter->animator = animator;
    Frames(1);
    setter->armed = true;
    Frames(1);
    EXPECT_TRUE(animator->GetTrigger("Snip"));  // kept past the frame it was set in
    Frames(1);
    EXPECT_FALSE(animator->GetTrigger("Snip"));
    EXPECT_EQ(left->LocalPosition(), glm::vec3(0, 0, 1));  // the next step took it
}

}  // namespace
