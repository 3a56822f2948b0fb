// The animator: parameters, warnings for unknown names, bindings that snip
// the scissor's blades between their open and closed poses, and the runner's
// motions: legs that swing while it runs, a fall that holds, a jump on top.
#include "engine/render/animator.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/math/euler.hpp"
#include "tests/support/param_names.hpp"

using namespace engine;

namespace {

// Sets a trigger in its LateUpdate, after the animator stepped this frame.
class LateTriggerSetter : public Component {
public:
    Animator* animator = nullptr;
    // One shot: LateUpdate clears it, so arming it sets the trigger in a single frame.
    bool armed = false;
    void LateUpdate() override {
        if (armed) animator->SetTrigger("Snip");
        armed = false;
    }
};

// Builds an inactive scissor with two blades and one parameter of each type. A test adds its
// bindings, activates the object so that the animator wakes with them in place, then steps the
// world in frames of 1/60 s and reads weights or poses.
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
    // Adds two bindings on "Cut", the left blade first, so in a test that calls this first, index
    // 0 is the left blade and 1 the right. Off is 20 degrees apart from the middle on either side,
    // on is straight.
    void AddBlades(float speed) {
        AnimatorBinding l;
        l.parameter = "Cut";
        l.target = "Blades/Left";
        l.offRotation = QuatFromEuler({0, -20, 0});
        l.onRotation = QuatFromEuler({0, 0, 0});
        l.speed = speed;
        // Copies the parameter, the "on" rotation and the speed from the left blade. The right one
        // also gets position poses, so one test can check both kinds of blend.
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
    // Measured as a difference from 0, so a turn to the negative side reads as -20 and not as 340.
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
    // No frame is stepped between setting and reading the trigger, since a step would clear it.
    animator->SetTrigger("Snip");
    EXPECT_TRUE(animator->GetTrigger("Snip"));
    animator->ResetTrigger("Snip");
    EXPECT_FALSE(animator->GetTrigger("Snip"));
}

TEST_F(AnimatorTest, AnUnknownNameWarnsOnceNamingTheParameterAndTheObject) {
    scissor->SetActive(true);
    LogCapture capture;
    animator->SetBool("Cutt", true);
    // The repeated set and the read of the same unknown name stay silent, and the read falls back
    // to false.
    animator->SetBool("Cutt", false);
    EXPECT_FALSE(animator->GetBool("Cutt"));
    // A mismatch of type is a separate warning, and the value is not converted: "Cut" is still
    // false at the end.
    animator->SetFloat("Cut", 1.0f);  // the right name as the wrong type
    const std::vector<std::string> warnings = capture.Texts(LogLevel::Warning);
    ASSERT_EQ(warnings.size(), 2u);
    EXPECT_EQ(warnings[0], "Animator on \"Scissor_Blue\": no parameter named \"Cutt\"");
    EXPECT_EQ(warnings[1], "Animator on \"Scissor_Blue\": parameter \"Cut\" is a Bool, not a Float");
    EXPECT_FALSE(animator->GetBool("Cut"));
}

TEST_F(AnimatorTest, AnOffSpeedTakesTheWayDownToOffAtItsOwnRate) {
    AnimatorBinding b;
    b.parameter = "Cut";
    b.target = "Blades/Left";
    b.offRotation = QuatFromEuler({0, 0, 0});
    b.onRotation = QuatFromEuler({0, -24, 0});
    // Speeds are weight per second. At 60 frames a second, 5 gives 1/12 a frame, so six frames
    // reach 0.5 and twelve would reach 1.
    b.speed = 5.0f;  // opening takes 0.2 s
    // 20 per second is 1/3 a frame, so the way down takes three frames instead of twelve.
    b.offSpeed = 20.0f;  // shutting 0.05 s
    animator->AddBinding(b);
    scissor->SetActive(true);
    Frames(1);
    animator->SetBool("Cut", true);
    Frames(6);
    EXPECT_NEAR(animator->BindingWeight(0), 0.5f, 1e-4f);
    // Thirteen frames of 1/12 would overshoot 1; the weight is clamped, which is why the next
    // check can be exact.
    Frames(7);  // past 0.2 s: all the way open
    EXPECT_EQ(animator->BindingWeight(0), 1.0f);
    animator->SetBool("Cut", false);
    Frames(2);  // 1/30 s at 20 per second: two thirds of the way shut
    EXPECT_NEAR(animator->BindingWeight(0), 1.0f / 3.0f, 1e-4f);
    // A third of the weight is left, so a third of the -24 degrees remains.
    EXPECT_NEAR(Yaw(left), -8.0f, 1e-2f);
    Frames(1);
    EXPECT_EQ(animator->BindingWeight(0), 0.0f);
    EXPECT_NEAR(Yaw(left), 0.0f, 1e-3f);
    animator->SetBool("Cut", true);  // and open again at its own speed
    Frames(6);
    EXPECT_NEAR(animator->BindingWeight(0), 0.5f, 1e-4f);
}

TEST_F(AnimatorTest, ABindingOnAnUndeclaredParameterWarnsWhenTheAnimatorWakes) {
    AnimatorBinding b;
    b.parameter = "Close";
    b.target = "Blades/Left";
    b.onRotation = QuatFromEuler({0, 30, 0});
    animator->AddBinding(b);
    // Capturing begins after AddBinding, so the expected text comes from waking or from the frames
    // that follow. Two frames still give one warning.
    LogCapture capture;
    scissor->SetActive(true);
    Frames(2);
    EXPECT_EQ(capture.Texts(LogLevel::Warning),
              std::vector<std::string>{"Animator on \"Scissor_Blue\": no parameter named \"Close\""});
}

TEST_F(AnimatorTest, BladesStartOpenAndSnipShutAtTheBlendRate) {
    AddBlades(5.0f);  // a full snip takes 0.2 s
    scissor->SetActive(true);
    // With "Cut" false the first step puts the blades on their "off" poses, although SetUp created
    // them without any rotation.
    Frames(1);
    EXPECT_NEAR(Yaw(left), -20.0f, 1e-3f);
    EXPECT_NEAR(Yaw(right), 20.0f, 1e-3f);

    animator->SetBool("Cut", true);
    Frames(6);  // 0.1 s: half way
    EXPECT_NEAR(animator->BindingWeight(0), 0.5f, 1e-4f);
    EXPECT_NEAR(Yaw(left), -10.0f, 1e-2f);
    EXPECT_NEAR(right->LocalPosition().y, 0.25f, 1e-4f);
    // Eleven frames in total make 11/12, or about 0.917. This pins the duration from below, as the
    // next step pins it from above.
    Frames(5);  // 0.183 s: not there yet
    EXPECT_LT(animator->BindingWeight(1), 1.0f);
    Frames(2);  // past 0.2 s: shut, exactly on the "on" pose
    EXPECT_EQ(animator->BindingWeight(0), 1.0f);
    EXPECT_NEAR(Yaw(left), 0.0f, 1e-3f);
    EXPECT_NEAR(Yaw(right), 0.0f, 1e-3f);
    // Compared exactly: at weight 1 the pose must be the given one, with no rounding left over
    // from the blend.
    EXPECT_EQ(right->LocalPosition(), glm::vec3(0, 0.5f, 0));

    animator->SetBool("Cut", false);  // and open again at the same rate
    // Six frames down from 1 leave 0.5, and half of the right blade's 20 degrees is 10.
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
    // With no speed the weight takes the parameter's value within one frame, so each check below
    // needs a single step.
    b.speed = 0.0f;
    animator->AddBinding(b);
    scissor->SetActive(true);
    Frames(1);
    // A float is the weight to reach: 0.5 of 40 degrees is 20, and 0.25 is 10.
    EXPECT_NEAR(Yaw(left), 20.0f, 1e-2f);  // default 0.5
    animator->SetFloat("Open", 0.25f);
    Frames(1);
    EXPECT_NEAR(Yaw(left), 10.0f, 1e-2f);
    animator->SetFloat("Open", 7.0f);  // clamped to "on"
    Frames(1);
    EXPECT_NEAR(Yaw(left), 40.0f, 1e-2f);
}

TEST_F(AnimatorTest, AMissingPoseStandsForTheTargetsOwnPose) {
    // Moved off the origin so that an untouched position can be told from one reset to zero.
    left->SetLocalPosition({0.1f, 0, 0});
    left->SetLocalRotation(QuatFromEuler({0, -15, 0}));
    AnimatorBinding b;
    b.parameter = "Cut";
    b.target = "Blades/Left";
    // No "off" rotation is given, so the -15 degrees set above serve as the "off" pose.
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
    // The own pose is remembered, not read from the transform each frame; otherwise the blade
    // would now stay at 15.
    EXPECT_NEAR(Yaw(left), -15.0f, 1e-3f);
}

TEST_F(AnimatorTest, ATriggerSnipsEveryBindingOnItOnceAndIsConsumed) {
    // These take indices 0 and 1 on "Cut", which stays false, so the trigger bindings added next
    // are 2 and 3 and share the blades with them.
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
    // One step consumes the trigger, but not before both bindings on it have reacted.
    EXPECT_FALSE(animator->GetTrigger("Snip"));
    EXPECT_GT(animator->BindingWeight(2), 0.0f);
    EXPECT_GT(animator->BindingWeight(3), 0.0f);  // both blades took the one trigger
    // Up to "on" and back to "off", once: the weights rise to 1 and then only fall.
    std::vector<float> weights{animator->BindingWeight(2)};
    // At 10 per second the weight needs six frames up and six down, so twenty leave room for a
    // second snip to show, should there be one.
    for (int i = 0; i < 20; ++i) {
        Frames(1);
        weights.push_back(animator->BindingWeight(2));
    }
    const auto peak = std::max_element(weights.begin(), weights.end());
    EXPECT_EQ(*peak, 1.0f);
    // The peak belongs to both ranges: nothing may fall before it, nothing may rise after it.
    // Equal neighbours pass either check.
    EXPECT_TRUE(std::is_sorted(weights.begin(), peak + 1));
    EXPECT_TRUE(std::is_sorted(peak, weights.end(), std::greater<float>()));
    EXPECT_EQ(weights.back(), 0.0f);
    EXPECT_EQ(left->LocalPosition(), glm::vec3(0));
}

TEST_F(AnimatorTest, AnUnusedTriggerIsClearedAtTheEndOfTheFrame) {
    scissor->SetActive(true);
    // Without this clearing, a trigger nobody listens to would stay set and could fire much later.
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
    // At zero speed the pulse is fully on for one frame, so the last check can compare the
    // position exactly.
    snip.speed = 0.0f;
    animator->AddBinding(snip);
    scissor->SetActive(true);
    auto* setter = scissor->AddComponent<LateTriggerSetter>();
    setter->animator = animator;
    Frames(1);
    setter->armed = true;
    // Within this frame the animator steps first and the setter fires afterwards. Clearing
    // triggers at the very end of the frame would lose this one before any binding saw it.
    Frames(1);
    EXPECT_TRUE(animator->GetTrigger("Snip"));  // kept past the frame it was set in
    Frames(1);
    EXPECT_FALSE(animator->GetTrigger("Snip"));
    EXPECT_EQ(left->LocalPosition(), glm::vec3(0, 0, 1));  // the next step took it
}

// A runner made of parts: two legs that swing while it runs, a body that
// bobs while it idles, lies down when it dies and hops when it jumps.
class RunnerMotionTest : public ::testing::Test {
protected:
    // Binding indices, in the order they are added.
    enum { kLegL, kLegR, kLie, kHop, kBob, kSpin };
    static constexpr float kLegSpeed = 3.0f;  // a whole swing in 2/3 s: 0.025 of it a frame
    static constexpr float kLieSpeed = 4.0f;
    static constexpr float kDt = 1.0f / 60.0f;

    // Leaves the runner inactive and its bindings in `pending`, so a test can still change them
    // before Start.
    void SetUp() override {
        runner = world.CreateObject("Runner");
        for (const char* part : {"LegL", "LegR", "Body"}) world.CreateObject(part, &runner->GetTransform());
        runner->SetActive(false);
        animator = runner->AddComponent<Animator>();
        for (const char* trigger : {"Running", "DynIdle", "Death", "Jumping", "Spin"})
            animator->AddParameter(trigger, AnimatorParameterType::Trigger);
        // These calls must follow the order of the enum above, since the tests use its values both
        // as positions in `pending` and as binding indices. The "off" poses are left out, so each
        // part's own pose takes that role.
        Add("Running", AnimatorBindingMode::Loop, "LegL", kLegSpeed, 0.0f).onRotation = QuatFromEuler({30, 0, 0});
        Add("Running", AnimatorBindingMode::Loop, "LegR", kLegSpeed, 0.5f).onRotation = QuatFromEuler({30, 0, 0});
        Add("Death", AnimatorBindingMode::Hold, "Body", kLieSpeed, 0.0f).onRotation = QuatFromEuler({-90, 0, 0});
        Add("Jumping", AnimatorBindingMode::Pulse, "Body", 10.0f, 0.0f).onPosition = glm::vec3(0, 1, 0);
        Add("DynIdle", AnimatorBindingMode::Loop, "Body", 2.0f, 0.0f).onPosition = glm::vec3(0, 0.1f, 0);
        // A pulse without speed: on for one frame, then over.
        Add("Spin", AnimatorBindingMode::Pulse, "Body", 0.0f, 0.0f).onRotation = QuatFromEuler({0, 90, 0});
    }
    // The returned reference is good until the next Add, because the vector may move its elements
    // when it grows. Use it at once, as SetUp does.
    AnimatorBinding& Add(const char* trigger, AnimatorBindingMode mode, const char* target, float speed, float phase) {
        AnimatorBinding b;
        b.parameter = trigger;
        b.mode = mode;
        b.target = target;
        b.speed = speed;
        b.phase = phase;
        pending.push_back(b);
        return pending.back();
    }
    // Wakes the runner with its bindings; `first` fires before the animator's first step.
    void Start(const char* first = nullptr) {
        // Adds them in their stored order, which keeps an index into `pending` equal to the
        // animator's binding index. Changes to `pending` have to be made before this call.
        for (AnimatorBinding& b : pending) animator->AddBinding(b);
        runner->SetActive(true);
        if (first) animator->SetTrigger(first);
        // This first step takes the trigger but does not move a loop on: a loop with phase 0 is
        // still at weight 0 afterwards, so tests count their frames from here.
        Frames(1);
    }
    void Frames(int count) {
        for (int i = 0; i < count; ++i) world.Step(kDt);
    }
    float Weight(int binding) const { return animator->BindingWeight(binding); }
    // The name must be one of the parts made in SetUp, as the result of Find is dereferenced at
    // once.
    Transform& Part(const char* name) const { return *runner->GetTransform().Find(name); }
    // The legs' swing from a start at phase 0, `frames` after its first step.
    static float Swing(int frames, float phase = 0.0f) {
        // One cycle is a way up and a way down, hence the half. Ten frames at speed 3 give 10 * 3
        // / 60 * 0.5 = 0.25 of a cycle.
        const float cycle = phase + static_cast<float>(frames) * kLegSpeed * kDt * 0.5f;
        // A triangle wave over the fraction of the cycle: 0.25 gives 0.5, 0.5 gives 1 and 0.75
        // gives 0.5 again. Subtracting the floor also wraps negative values, so -0.25 becomes
        // 0.75.
        return 1.0f - std::abs(2.0f * (cycle - std::floor(cycle)) - 1.0f);
    }

    World world;
    SceneObject* runner = nullptr;
    Animator* animator = nullptr;
    std::vector<AnimatorBinding> pending;
};

struct SwingCase {
    const char* what;
    float phase;
    int frames;    // after the first step
    float weight;
    // Found by googletest when it prints a parameter, so a failure shows the case's name instead
    // of raw bytes.
    friend void PrintTo(const SwingCase& c, std::ostream* os) { *os << c.what; }
};

class LoopSwingTest : public RunnerMotionTest, public ::testing::WithParamInterface<SwingCase> {};

TEST_P(LoopSwingTest, ALoopSwingsBetweenOffAndOnAtItsSpeedFromItsPhase) {
    const SwingCase& c = GetParam();
    // Has to come before Start, which hands the bindings over to the animator.
    pending[kLegL].phase = c.phase;
    Start("Running");
    Frames(c.frames);
    EXPECT_NEAR(Weight(kLegL), c.weight, 1e-4f);
    // The angle is proportional to the weight, because the turn from the leg's unrotated pose to
    // 30 degrees is about a single axis.
    EXPECT_NEAR(EulerFromQuat(Part("LegL").LocalRotation()).x, 30.0f * c.weight, 1e-2f);  // off is the own pose
}

// Ten frames are a quarter of a cycle, so the first six cases walk through one whole swing and
// into the next. The last two differ in direction: 1.25 wraps to 0.25, on the way up, and -0.25 to
// 0.75, on the way down.
INSTANTIATE_TEST_SUITE_P(Cases, LoopSwingTest,
                         ::testing::Values(SwingCase{"starts_off", 0.0f, 0, 0.0f},
                                           SwingCase{"half_way_up", 0.0f, 10, 0.5f},
                                           SwingCase{"on_at_half_a_swing", 0.0f, 20, 1.0f},
                                           SwingCase{"half_way_down", 0.0f, 30, 0.5f},
                                           SwingCase{"off_after_a_swing", 0.0f, 40, 0.0f},
                                           SwingCase{"and_up_again", 0.0f, 50, 0.5f},
                                           SwingCase{"half_phase_starts_on", 0.5f, 0, 1.0f},
                                           SwingCase{"half_phase_comes_down_first", 0.5f, 10, 0.5f},
                                           SwingCase{"quarter_phase_starts_half_way", 0.25f, 0, 0.5f},
                                           SwingCase{"a_phase_past_one_wraps", 1.25f, 0, 0.5f},
                                           SwingCase{"a_negative_phase_wraps", -0.25f, 0, 0.5f}),
                         testing_support::NamedByWhat());

TEST_F(RunnerMotionTest, LegsHalfASwingApartSwingOppositeAndTheRunIsTheCurrentMotion) {
    EXPECT_EQ(animator->CurrentMotion(), "");
    Start("Running");
    EXPECT_EQ(animator->CurrentMotion(), "Running");
    float low = 1.0f, high = 0.0f;
    // A hundred frames are two and a half swings, enough for the leg to touch both ends.
    for (int frame = 0; frame < 100; ++frame) {
        // Half a cycle apart on a triangle wave, one weight is always one minus the other.
        EXPECT_NEAR(Weight(kLegL) + Weight(kLegR), 1.0f, 1e-4f) << "frame " << frame;
        low = std::min(low, Weight(kLegL));
        high = std::max(high, Weight(kLegL));
        Frames(1);
    }
    EXPECT_NEAR(low, 0.0f, 1e-4f);
    EXPECT_NEAR(high, 1.0f, 1e-4f);
}

TEST_F(RunnerMotionTest, AHoldGoesOnAtItsSpeedAndStaysThere) {
    Start();
    EXPECT_EQ(Weight(kLie), 0.0f);
    animator->SetTrigger("Death");
    // Each frame adds 4/60, so eight frames give about 0.533 and fifteen reach 1.
    Frames(8);  // 0.133 s at 4 a second
    EXPECT_EQ(animator->CurrentMotion(), "Death");
    EXPECT_FALSE(animator->GetTrigger("Death")) << "the hold took the trigger";
    EXPECT_NEAR(Weight(kLie), 8.0f * kLieSpeed * kDt, 1e-4f);
    Frames(7);
    EXPECT_EQ(Weight(kLie), 1.0f);
    // Five more seconds: unlike a pulse, a hold does not return by itself.
    Frames(300);
    EXPECT_EQ(Weight(kLie), 1.0f);
    EXPECT_NEAR(DeltaAngle(0.0f, EulerFromQuat(Part("Body").LocalRotation()).x), -90.0f, 1e-2f);
}

TEST_F(RunnerMotionTest, TriggersThatAreNoNewMotionLeaveTheSwingGoing) {
    struct Case {
        const char* what;
        const char* trigger;
    };
    for (const Case& c : {Case{"a pulse", "Jumping"}, Case{"the current motion again", "Running"}}) {
        SCOPED_TRACE(c.what);
        SetUp();
        Start("Running");
        float hopPeak = 0.0f;
        for (int frame = 1; frame <= 60; ++frame) {
            // At frame 15 the leg is at 0.75 and rising, so a restart of the loop would drop it to
            // 0 and miss the expected swing.
            if (frame == 15) animator->SetTrigger(c.trigger);
            Frames(1);
            ASSERT_NEAR(Weight(kLegL), Swing(frame), 1e-4f) << "frame " << frame;
            hopPeak = std::max(hopPeak, Weight(kHop));
        }
        EXPECT_EQ(animator->CurrentMotion(), "Running");
        // The hop reaches exactly 1 six frames after its trigger, which proves that the pulse ran
        // alongside the loop. In the other case nothing sets it off.
        EXPECT_EQ(hopPeak, std::string_view(c.trigger) == "Jumping" ? 1.0f : 0.0f);
    }
}

TEST_F(RunnerMotionTest, ANewMotionEasesTheOldOneBackAndTheOldOneRejoinsWithoutAJump) {
    Start("Running");
    // The two legs stand at 0.5 but move in opposite directions, so easing back can be told from
    // merely going on with the swing.
    Frames(10);  // LegL half way up, LegR half way down
    animator->SetTrigger("Death");
    float before = Weight(kLegR);
    for (int frame = 0; frame < 60; ++frame) {
        Frames(1);
        // The leg loses 3/60 = 0.05 a frame at the loop's own speed and is down after ten frames,
        // whatever way it was swinging.
        EXPECT_NEAR(Weight(kLegR), std::max(0.0f, before - kLegSpeed * kDt), 1e-4f) << "frame " << frame;
        before = Weight(kLegR);
    }
    EXPECT_EQ(animator->CurrentMotion(), "Death");
    EXPECT_EQ(Weight(kLegL), 0.0f);
    EXPECT_EQ(Weight(kLie), 1.0f);

    // Back on its feet: the fall eases off, and LegR, whose swing starts "on", blends into it.
    animator->SetTrigger("Running");
    float legR = Weight(kLegR);
    for (int frame = 1; frame <= 40; ++frame) {
        Frames(1);
        // LegR stands at 0 while its swing starts at 1, so snapping to it would be a step of 1.
        // The limit is 0.1 a frame, twice what the swing itself moves, plus a little for rounding.
        EXPECT_LE(std::abs(Weight(kLegR) - legR), 2.0f * kLegSpeed * kDt + 1e-5f) << "frame " << frame;
        legR = Weight(kLegR);
        // The fall eases off at 4/60 a frame while the run is already current, and is gone after
        // fifteen frames.
        EXPECT_NEAR(Weight(kLie), std::max(0.0f, 1.0f - frame * kLieSpeed * kDt), 1e-4f) << "frame " << frame;
    }
    EXPECT_EQ(animator->CurrentMotion(), "Running");
    const float swingR = Weight(kLegR);
    Frames(1);  // joined: opposite to LegL again
    EXPECT_NEAR(Weight(kLegL) + Weight(kLegR), 1.0f, 1e-4f);
    // The leg must still be moving, not resting at a value that happens to complete the sum.
    EXPECT_NE(Weight(kLegR), swingR);
}

TEST_F(RunnerMotionTest, OfTwoMotionsFiredTogetherTheLastOneSetIsCurrent) {
    Start();
    animator->SetTrigger("Death");
    animator->SetTrigger("Running");
    Frames(1);
    EXPECT_EQ(animator->CurrentMotion(), "Running");
    // If the loser kept its trigger, it would take over in the next frame.
    EXPECT_FALSE(animator->GetTrigger("Death")) << "the motion that lost is spent too";
    // The same pair in reverse order gives the other winner, so the calls decide and not the order
    // in which parameters or bindings were declared.
    animator->SetTrigger("Running");
    animator->SetTrigger("Death");
    Frames(1);
    EXPECT_EQ(animator->CurrentMotion(), "Death");
}

TEST_F(RunnerMotionTest, BindingsOnOneTargetAddTheirMovesAwayFromItsOwnPose) {
    // A nonzero own height separates adding offsets from adding whole positions: two "on"
    // positions of 2.1 and 3 must not sum to 5.1.
    Part("Body").SetLocalPosition({0, 2, 0});
    pending[kBob].onPosition = glm::vec3(0, 2.1f, 0);  // 0.1 up from where the body stands
    pending[kHop].onPosition = glm::vec3(0, 3, 0);     // 1 up
    Start("DynIdle");
    Frames(15);  // the bob half way up (speed 2: a swing a second)
    EXPECT_NEAR(Part("Body").LocalPosition().y, 2.05f, 1e-4f);
    animator->SetTrigger("Jumping");
    // The hop gains 10/60 a frame, so three frames give 0.5. The bob is then 18 frames in, at 0.3
    // of its cycle and so at 0.6. The height is 2 + 0.06 + 0.5 = 2.56.
    Frames(3);  // the hop at 0.5 on top of the bob at 0.6
    EXPECT_NEAR(Weight(kHop), 0.5f, 1e-4f);
    EXPECT_NEAR(Weight(kBob), 0.6f, 1e-4f);
    EXPECT_NEAR(Part("Body").LocalPosition().y, 2.0f + 0.1f * Weight(kBob) + 1.0f * Weight(kHop), 1e-4f);

    animator->SetTrigger("Death");
    // Long enough for three things: the fall is complete after 15 frames, the bob has eased from
    // 0.6 to 0 at 1/30 a frame after 18, and the hop has finished its way up and down.
    Frames(20);
    animator->SetTrigger("Spin");  // at once: on for one frame
    Frames(1);
    // Rotations do not commute. The product follows the order in which the bindings were added,
    // the fall before the spin.
    const glm::quat expected = QuatFromEuler({-90, 0, 0}) * QuatFromEuler({0, 90, 0});  // lie down, then turn
    // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1 when
    // they agree.
    EXPECT_NEAR(std::abs(glm::dot(Part("Body").LocalRotation(), expected)), 1.0f, 1e-5f);
    EXPECT_NEAR(Part("Body").LocalPosition().y, 2.0f, 1e-4f) << "the bob eased back and the hop is over";
}

}  // namespace
