// The rope's cut in its phases, the wobble and the win that follows the last cut.
#include "game/puzzle/rope.hpp"

#include "tests/game/puzzle/puzzle_fixture.hpp"

using engine::LogCapture;
using engine::LogLevel;
using engine::Ref;

namespace {

// Each test gets its own fixture object, so worlds, checker counts and game state never carry
// over; cut and rope counts below start from zero.
class RopeTest : public PuzzleFixture {};

TEST_F(RopeTest, TheCutOpensCountsTurnsTheBobbinsAndDestroysEverything) {
    LogCapture quiet;
    Rope* rope = MakeRope(InGameColors::Blue, {0, 0, 0});
    // Unequal magnitudes with opposite signs let the later checks tell the opening bend from the
    // cut bend. They are set before Settle because the factors already read 0 once it ends.
    rope->deformerLeft->SetFactor(-0.8f);
    rope->deformerRight->SetFactor(0.5f);
    Settle();
    EXPECT_EQ(rope->deformerLeft->Factor(), 0.0f) << "every factor starts at 0";
    EXPECT_EQ(checker->ropeCount, 1);

    // The cut ends by destroying the rope, so these handles are taken while it is whole;
    // afterwards they can be tested for null, which the raw pointer cannot.
    Ref<engine::SceneObject> root(rope->Object());
    Ref<engine::Transform> leftHalf(rope->deformerLeft->GetTransform().Parent());
    Ref<engine::Transform> rightHalf(rope->deformerRight->GetTransform().Parent());
    Ref<engine::Transform> leftBobbin = rope->leftBobbin, rightBobbin = rope->rightBobbin;

    // The returned seconds span the whole cut: 0.15 opening + 1.2 turning + 0.3 until the bobbins
    // have shrunk = 1.65. A second call gets -1 and starts nothing, so the count below stays at 1.
    EXPECT_EQ(rope->Bend(), 1.65f);
    EXPECT_FALSE(rope->GetComponent<engine::Collider>()->Enabled()) << "no other scissor can reach a cut rope";
    EXPECT_EQ(rope->Bend(), -1.0f);

    // Eight frames are 0.133 s, just short of the 0.15 s that the ninth completes.
    Frames(8);
    EXPECT_EQ(checker->cutCount, 0);
    Frames(1);  // 0.15 s: fully open, each half in its own direction by the left magnitude
    EXPECT_EQ(checker->cutCount, 1) << "the cut is counted once, 0.15 s after it starts";
    EXPECT_FLOAT_EQ(rope->deformerLeft->Factor(), -0.8f);
    // The right half keeps the sign of its own 0.5 but takes the left's magnitude, giving 0.8 here
    // and 0.5 only after the cut bend.
    EXPECT_FLOAT_EQ(rope->deformerRight->Factor(), 0.8f);
    EXPECT_EQ(leftBobbin->Parent(), nullptr);
    EXPECT_EQ(leftHalf->Parent(), leftBobbin.Get()) << "the halves ride on the bobbins";

    // The bobbins turn for 1.2 s; find the frame the right one arrives.
    int turned = 0;
    const glm::quat target = engine::QuatFromEuler({0, -90, 0});
    // A quaternion and its negative are the same rotation, hence the absolute dot product. The cap
    // of 120 frames ends the loop if the bobbin never arrives; 1.2 s should take about 72.
    while (turned < 120 && std::abs(glm::dot(rightBobbin->Rotation(), target)) < 1.0f - 1e-6f) {
        Frames(1);
        ++turned;
    }
    ASSERT_NEAR(turned, 72, 2);
    EXPECT_NEAR(glm::abs(glm::dot(leftBobbin->Rotation(), engine::QuatFromEuler({0, 90, 0}))), 1.0f, 1e-5f);
    EXPECT_EQ(checker->cutCount, 1);

    Frames(4);  // the cut bends began 0.1 s after the open and are nearly done; the halves still stand
    ASSERT_TRUE(rope->deformerLeft && rope->deformerRight);
    EXPECT_NEAR(rope->deformerLeft->Factor(), -0.8f, 0.01f) << "the cut bends head for the authored factors";
    EXPECT_NEAR(rope->deformerRight->Factor(), 0.5f, 0.01f);
    Frames(11);  // 0.25 s after the turn
    EXPECT_TRUE(leftBobbin) << "the bobbins shrink from 0.2 s to 0.3 s after the turn";
    EXPECT_FALSE(leftHalf);
    EXPECT_FALSE(rightHalf);
    // 4 + 11 + 6 = 21 frames since the turn ended, past the 0.3 s at which the shrinking finishes.
    Frames(6);  // 0.35 s after the turn
    EXPECT_FALSE(root);
    EXPECT_FALSE(leftBobbin);
    EXPECT_FALSE(rightBobbin);
}

// A factor of 0 has no direction, so the left's 0.6 must not be lent to the right half; every
// frame of the opening is checked, not just its end.
TEST_F(RopeTest, AZeroFactorStaysStraightWhileOpening) {
    Rope* rope = MakeRope(InGameColors::Red, {0, 0, 0});
    rope->deformerLeft->SetFactor(0.6f);
    rope->deformerRight->SetFactor(0.0f);
    Settle();
    rope->Bend();
    for (int i = 0; i < 9; ++i) {
        Frames(1);
        EXPECT_EQ(rope->deformerRight->Factor(), 0.0f);
    }
    EXPECT_FLOAT_EQ(rope->deformerLeft->Factor(), 0.6f);
}

TEST_F(RopeTest, WrongHitsWobbleEachTimeAndLeaveTheRopeWhole) {
    Rope* rope = MakeRope(InGameColors::Red, {0, 0, 0});
    Settle();
    LogCapture log;
    rope->GetWrongHit();
    // The second hit lands before any frame has run, so it meets a wobble that has only just
    // begun.
    rope->GetWrongHit();
    EXPECT_EQ(log.Count(LogLevel::Info, "Scissor hit Wrong Rope"), 2);
    Seconds(0.1f);
    EXPECT_NE(rope->deformerLeftWrongHit->Factor(), 0.0f) << "the wobble moves the rope";
    Seconds(0.5f);
    EXPECT_NEAR(rope->deformerLeftWrongHit->Factor(), 0.0f, 1e-5f) << "the wobble curve ends straight";
    EXPECT_FALSE(rope->IsCompleted());
    EXPECT_TRUE(rope->GetComponent<engine::Collider>()->Enabled());
    EXPECT_EQ(checker->cutCount, 0);
}

TEST_F(RopeTest, TheLastCutWinsOneSecondLater) {
    Rope* ropes[3] = {MakeRope(InGameColors::Red, {0, 0, 0}), MakeRope(InGameColors::Blue, {0, 0, 2}),
                      MakeRope(InGameColors::Green, {0, 0, 4})};
    Settle();
    LogCapture log;
    ropes[0]->Bend();
    ropes[1]->Bend();
    Seconds(1.5f);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "Win")) << "two cuts of three change nothing";
    ropes[2]->Bend();
    // The third cut is counted on this ninth frame, bringing the cuts level with the three ropes.
    Frames(9);
    EXPECT_EQ(log.Texts(LogLevel::Warning), std::vector<std::string>{"Win"});
    EXPECT_EQ(CurrentStateName(), "Loadout");
    // 59 + 1 frames make the one-second delay, pinning the screen change to its exact frame.
    Frames(59);
    EXPECT_EQ(CurrentStateName(), "Loadout");
    Frames(1);
    EXPECT_EQ(CurrentStateName(), "Win");
    EXPECT_EQ(log.Count(LogLevel::Warning, "Win"), 1);
}

// With no ropes, zero cuts already equal zero ropes, yet that must not count as a win; 3 s leaves
// ample time for the one-second delay to show one.
TEST_F(RopeTest, NoRopesNeverWin) {
    LogCapture log;
    Seconds(3.0f);
    EXPECT_EQ(checker->ropeCount, 0);
    EXPECT_FALSE(log.Contains(LogLevel::Warning, "Win"));
    EXPECT_EQ(CurrentStateName(), "Loadout");
}

}  // namespace
