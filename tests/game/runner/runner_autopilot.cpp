// The runner bot's choice of lane on a 4-wide road (the runner's centre within
// -1.6..1.6, the runner 0.8 wide): clear of the first gap met ahead, as near as it
// can be to what it wants (a coin's lane) and to where its drift takes it, and
// well inside a lane that borders a gap. The whole stage played by the bot is in
// tests/e2e/runner_autoplay.sh.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/math/bounds.hpp"
#include "game/runner/runner_autopilot.hpp"
#include "tests/support/param_names.hpp"

namespace {

// A gap's trigger box from its sides across the road and along it, at knee height.
RunnerLanes::Gap GapAt(float xFrom, float xTo, float zFrom, float zTo) {
    return {"Gap", engine::Bounds::FromMinMax({xFrom, 0.0f, zFrom}, {xTo, 1.2f, zTo})};
}

RunnerLanes Road(std::vector<RunnerLanes::Gap> gaps) {
    RunnerLanes lanes;
    lanes.roadFrom = -1.6f;
    lanes.roadTo = 1.6f;
    lanes.halfWidth = 0.4f;
    lanes.gaps = std::move(gaps);
    return lanes;
}

const RunnerLanes::Gap kLeft = GapAt(-2.0f, -0.45f, 58.5f, 63.5f);
const RunnerLanes::Gap kRightLater = GapAt(0.45f, 2.0f, 70.0f, 75.0f);
const RunnerLanes::Gap kMiddle = GapAt(-0.9f, 0.9f, 58.5f, 63.5f);

struct LaneCase {
    std::string what;
    std::vector<RunnerLanes::Gap> gaps;
    float wanted, course;  // the x the bot would like, and where the runner's drift takes it
    float zFrom, zTo;      // the road read
    float target;
};

class LaneChoiceTest : public ::testing::TestWithParam<LaneCase> {};

TEST_P(LaneChoiceTest, SteersForTheSafePointNearestWhatItWants) {
    const LaneCase& c = GetParam();
    EXPECT_NEAR(Road(c.gaps).Target(c.wanted, c.course, c.zFrom, c.zTo), c.target, 1e-5f);
}

// Clear of the left gap the runner's centre is right of -0.45 + 0.4 + 0.15 = 0.1; the
// bot aims 0.25 further in. Beside the middle gap only 1.45..1.6 is clear, at the edge.
INSTANTIATE_TEST_SUITE_P(
    Road, LaneChoiceTest,
    ::testing::Values(
        LaneCase{"no gap ahead: the coin's lane", {kLeft}, -1.1f, 0.0f, 0.0f, 30.0f, -1.1f},
        LaneCase{"a coin in the lane of a gap: as near as is safe", {kLeft}, -1.1f, -1.1f, 30.0f, 60.0f, 0.35f},
        LaneCase{"a coin in the clear lane", {kLeft}, 1.1f, 0.0f, 30.0f, 60.0f, 1.1f},
        LaneCase{"a gap behind the runner no longer counts", {kLeft}, -1.1f, 0.0f, 64.0f, 94.0f, -1.1f},
        LaneCase{"a gap in the middle: the edge the drift is heading to", {kMiddle}, 0.0f, 0.3f, 40.0f, 70.0f, 1.6f},
        LaneCase{"the other edge when drifting the other way", {kMiddle}, 0.0f, -0.3f, 40.0f, 70.0f, -1.6f},
        LaneCase{"two gaps ahead: the first one rules", {kLeft, kRightLater}, -1.1f, 0.0f, 40.0f, 80.0f, 0.35f},
        LaneCase{"the second gap once the first is passed", {kLeft, kRightLater}, 1.1f, 1.1f, 64.0f, 94.0f, -0.35f},
        LaneCase{"gaps at both sides: well inside the middle lane",
                 {GapAt(-2.0f, -0.9f, 58.5f, 63.5f), GapAt(0.9f, 2.0f, 58.5f, 63.5f)}, 1.1f, 1.1f, 40.0f, 70.0f,
                 0.1f},
        LaneCase{"a gap across the whole road: nothing to choose", {GapAt(-2.0f, 2.0f, 58.5f, 63.5f)}, 0.5f, 0.0f,
                 40.0f, 70.0f, 0.5f}),
    testing_support::NamedByWhat());

TEST(RunnerLanesTest, ACoinIsWorthSteeringToOnlyWhereTheRoadUpToItIsClear) {
    const RunnerLanes road = Road({kLeft});
    EXPECT_FALSE(road.Safe(-1.1f, 40.0f, 61.0f)) << "a coin over the gap";
    EXPECT_FALSE(road.Safe(-1.1f, 40.0f, 70.0f)) << "a coin beyond the gap, in its lane";
    EXPECT_FALSE(road.Safe(0.05f, 40.0f, 70.0f)) << "the runner's side would touch the gap";
    EXPECT_TRUE(road.Safe(0.15f, 40.0f, 70.0f)) << "clear by the clearance";
    EXPECT_TRUE(road.Safe(-1.1f, 40.0f, 58.0f)) << "a coin before the gap";
    EXPECT_TRUE(road.Safe(1.1f, 40.0f, 70.0f)) << "a coin in the other lane";
}

}  // namespace
