// The follower's offset, blend, dead zone, leash, axis locks and modes, and the
// position recorder's rolling history.
#include "game/framework/follower.hpp"

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "game/framework/position_recorder.hpp"

namespace {

// At the follow speed of 10 this frame gives a blend of 0.02 * 10 = 0.2, the fifth that the
// expected values below are worked from.
constexpr float kFrame = 0.02f;

class FollowerTest : public ::testing::Test {
protected:
    // A target at `target` and a follower at `at` that keeps no z distance of its own
    // unless told (the plain offset rule pulls it 0.8 nearer).
    Follower* Make(glm::vec3 target, glm::vec3 at) {
        _target = world.CreateObject("Target");
        _target->GetTransform().SetPosition(target);
        engine::SceneObject* object = world.CreateObject("Camera");
        object->GetTransform().SetPosition(at);
        Follower* follower = object->AddComponent<Follower>();
        // Everything here is set before the first step, and the offset is settled in that step, so
        // a test can still change the settings on the returned follower.
        follower->Target = &_target->GetTransform();
        follower->Type = FollowType::World;
        follower->FollowRotation = false;
        follower->AddInitialDistanceZToZOffset = true;
        return follower;
    }
    engine::Transform& Target() { return _target->GetTransform(); }
    glm::vec3 At(const Follower* f) const { return f->GetTransform().Position(); }

    engine::World world;
    engine::SceneObject* _target = nullptr;
};

TEST_F(FollowerTest, TheInitialDistanceBecomesTheOffsetAndIsKept) {
    Follower* follower = Make({0, 0, 0}, {0, 2, -5});
    follower->AddInitialDistanceXToXOffset = follower->AddInitialDistanceYToYOffset = true;
    follower->InterpolatePosition = false;
    world.Step(kFrame);
    // Follower minus target at the first step: (0, 2, -5) - (0, 0, 0). It is not measured again
    // when the target moves, so the goal becomes (3, 0, 10) + (0, 2, -5) = (3, 2, 5).
    EXPECT_EQ(follower->Offset, glm::vec3(0, 2, -5));
    Target().SetPosition({3, 0, 10});
    world.Step(kFrame);
    EXPECT_LT(glm::distance(At(follower), glm::vec3(3, 2, 5)), 1e-4f);
}

TEST_F(FollowerTest, WithoutTheZDistanceTheOffsetComesPointEightNearer) {
    Follower* follower = Make({0, 0, 0}, {0, 2, -5});
    follower->AddInitialDistanceZToZOffset = false;
    world.Step(kFrame);
    // The starting distance of 5 plays no part here, and x and y stay 0 because their initial
    // distances were not asked for either.
    EXPECT_EQ(follower->Offset, glm::vec3(0, 0, -0.8f));
}

struct StepCase {
    const char* name;
    bool interpolate;
    // Length of the measured update only; the step that settles the offset uses the usual frame.
    float frame;
    float startDistance;
    bool deadZone;
    bool leash;
    float expectedDistance;  // from the goal after one update
};
// Lets a failure print the case's name in place of its raw bytes.
void PrintTo(const StepCase& c, std::ostream* os) { *os << c.name; }

// Takes the parameter interface alone, because TestWithParam would bring in a second Test base
// beside the one from FollowerTest.
class FollowerStepTest : public FollowerTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(FollowerStepTest, OneUpdateCoversTheBlendedDistanceWithinTheDeadZoneAndLeash) {
    const StepCase& c = GetParam();
    Follower* follower = Make({0, 0, 0}, {0, 0, 0});
    follower->InterpolatePosition = c.interpolate;
    follower->UseMinimumDistanceBeforeFollow = c.deadZone;  // 1 unit
    follower->UseMaximumDistance = c.leash;
    follower->MaximumDistance = 2.0f;
    world.Step(kFrame);  // settles the offset (0, 0, 0) while both sit together
    Target().SetPosition({c.startDistance, 0, 0});
    world.Step(c.frame);
    // The settled offset is zero, so the goal is the target itself and the gap along x is the
    // whole distance left.
    EXPECT_NEAR(c.startDistance - At(follower).x, c.expectedDistance, 1e-4f);
}

// A 0.2 blend over 4 units leaves 3.2, and a 0.1 frame makes the blend 1, which lands. The dead
// zone rows fit a test on what the step would leave: from 1.1 it would leave 0.88, under 1, so
// nothing moves; from 3 it leaves 2.4 and goes ahead; without a blend it would leave 0, so it
// never moves. The leash comes last and cuts whatever distance is left to 2.
INSTANTIATE_TEST_SUITE_P(
    Steps, FollowerStepTest,
    ::testing::Values(StepCase{"AtOnce", false, 0.02f, 4.0f, false, false, 0.0f},
                      StepCase{"TwentyPercentAtSpeedTen", true, 0.02f, 4.0f, false, false, 3.2f},
                      StepCase{"LandsWhenTheFrameIsATenth", true, 0.1f, 4.0f, false, false, 0.0f},
                      StepCase{"DeadZoneHoldsJustOutside", true, 0.02f, 1.1f, true, false, 1.1f},
                      StepCase{"DeadZoneLetsGoFarAway", true, 0.02f, 3.0f, true, false, 2.4f},
                      StepCase{"DeadZoneWithoutBlendNeverMoves", false, 0.02f, 3.0f, true, false, 3.0f},
                      StepCase{"LeashPullsToItsLength", true, 0.02f, 5.0f, false, true, 2.0f},
                      StepCase{"LeashOverridesTheDeadZone", false, 0.02f, 5.0f, true, true, 2.0f}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(FollowerTest, ALockedAxisKeepsItsStartingValue) {
    Follower* follower = Make({0, 0, 0}, {0, 1, 0});
    follower->FollowPositionY = false;
    follower->InterpolatePosition = false;
    world.Step(kFrame);
    Target().SetPosition({2, 6, 3});
    world.Step(kFrame);
    // The target rose to 6, but y stays at the follower's own starting 1 while x and z arrive in
    // full.
    EXPECT_LT(glm::distance(At(follower), glm::vec3(2, 1, 3)), 1e-4f);
}

TEST_F(FollowerTest, RotationIsCopiedOrBlendedAndGoesOnWhenThePositionStops) {
    Follower* copier = Make({0, 0, 0}, {0, 0, 0});
    copier->FollowRotation = true;
    copier->InterpolateRotation = false;
    copier->StopFollowing();
    world.Step(kFrame);
    Target().SetEulerAngles({0, 90, 0});
    Target().SetPosition({5, 0, 0});
    world.Step(kFrame);
    // Comparing forward vectors avoids the two signs a quaternion can have for one and the same
    // rotation.
    EXPECT_LT(glm::distance(copier->GetTransform().Forward(), Target().Forward()), 1e-4f);
    EXPECT_EQ(At(copier), glm::vec3(0.0f)) << "stopped: the position stays";

    copier->InterpolateRotation = true;  // speed 10 over a 0.02 s frame: a fifth of the way
    Target().SetEulerAngles({0, 0, 0});
    world.Step(kFrame);
    // Rounding can push the dot product just past 1, where acos gives NaN, so it is clamped first.
    const float left = glm::degrees(std::acos(glm::clamp(glm::dot(copier->GetTransform().Forward(), Target().Forward()), -1.0f, 1.0f)));
    // A fifth of the 90 degree turn is 18, leaving about 72. The bounds are loose enough for
    // different ways of blending but rule out both no turn and a finished one.
    EXPECT_GT(left, 60.0f);
    EXPECT_LT(left, 85.0f);
}

// Moves the target in its Update, as the runner's character does.
struct Walker : engine::Component {
    void Update() override { GetTransform().Translate({0, 0, 1}, engine::Space::World); }
};

TEST_F(FollowerTest, AfterTheFrameItSeesWhereTheTargetWentThatFrame) {
    Follower* follower = Make({0, 0, 0}, {0, 0, 0});
    follower->InterpolatePosition = false;
    // The walker moves one unit in each update, so a follower that ran before it would end at z =
    // 2 while the target stands at 3.
    follower->UpdateMode = Follower::Modes::AfterFrame;
    _target->AddComponent<Walker>();
    for (int i = 0; i < 3; ++i) world.Step(kFrame);
    EXPECT_LT(glm::distance(At(follower), Target().Position()), 1e-4f);
}

TEST(PositionRecorderTest, KeepsTheLatestTwoHundredPositionsNewestFirstAndStartsOverWhenReactivated) {
    engine::World world;
    engine::SceneObject* object = world.CreateObject("Trail");
    auto* recorder = object->AddComponent<PositionRecorder>();
    for (int i = 1; i <= 250; ++i) {
        object->GetTransform().SetPosition({static_cast<float>(i), 0, 0});
        world.Step(kFrame);
    }
    ASSERT_EQ(recorder->PositionHistory().size(), 200u);
    EXPECT_EQ(recorder->PositionHistory().front().x, 250.0f);
    // Of 250 recorded positions the latest 200 remain, 250 down to 51; the first 50 have dropped
    // off the old end.
    EXPECT_EQ(recorder->PositionHistory().back().x, 51.0f);

    // No step runs between the switch and the check, so nothing new can have been recorded yet.
    object->SetActive(false);
    object->SetActive(true);
    EXPECT_TRUE(recorder->PositionHistory().empty());
}

}  // namespace
