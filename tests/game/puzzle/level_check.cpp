// The level check: what it finds wrong with a level file, a line per problem, and
// that a shipped level passes it.
#include "game/puzzle/level_check.hpp"

#include <gtest/gtest.h>

#include "game/game_setup.hpp"
#include "tests/game/puzzle/level_pieces.hpp"
#include "tests/support/scoped_state.hpp"

namespace {

using testing_support::Level;
using testing_support::RopeAt;
using testing_support::ScissorAt;

// The one problem line of a check, or every line joined when there is not exactly one.
std::string OnlyProblem(const std::vector<std::string>& problems) {
    if (problems.size() == 1) return problems[0];
    std::string all = std::to_string(problems.size()) + " problems:";
    for (const std::string& p : problems) all += "\n  " + p;
    return all;
}

class LevelCheckTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameComponents();
        ASSERT_TRUE(game::ReadGameLayerNames());
    }

    testing_support::ScopedLayerNames layers;
};

TEST_F(LevelCheckTest, AShippedLevelIsFitToShip) {
    EXPECT_EQ(CheckLevel("Level8"), std::vector<std::string>{});
}

TEST_F(LevelCheckTest, AMissingLevelIsOneLine) {
    EXPECT_NE(OnlyProblem(CheckLevel("NoSuchLevel")).find("NoSuchLevel: no such template or file"), std::string::npos);
}

// Each case breaks one rule and gets the lines that say so, each naming the level. A rope
// at z 1 has its near face at 0.85, so alignment puts the marker at z 1.
TEST_F(LevelCheckTest, EachBrokenRuleGetsItsLines) {
    struct Case {
        const char* what;
        nlohmann::json level;
        std::vector<std::string> expected;
    };
    // The yellow scissor slides across the red one's lane: one after the other they never meet.
    nlohmann::json across = ScissorAt("Scissor_Yellow", "Yellow", 2, 2, 2.6418f);
    across["rotation"] = {0, -90, 0};
    nlohmann::json looper = RopeAt("Red", 0, 1);
    // Fields the game sets while playing, and a speed the scissor cannot move at.
    auto scissorWith = [](const char* field, nlohmann::json value) {
        nlohmann::json scissor = ScissorAt("Scissor_Red", "Red", 0, -3, 4);
        scissor["override"][field] = value;
        return scissor;
    };
    auto checkerWith = [](nlohmann::json fields) {
        fields["type"] = "WinChecker";
        return nlohmann::json{{"name", "WinChecker"}, {"components", {fields}}};
    };
    looper["components"] = {{{"type", "AutoLooper"}, {"ToMoveX", 3.5}, {"Duration", 3}, {"Ease", "Linear"}}};
    const Case cases[] = {
        {"marker not where alignment puts it", Level({RopeAt("Red", 0, 1), ScissorAt("Scissor_Red", "Red", 0, -3, 2)}),
         {"case: 1 scissors are not aligned"}},
        {"names not from the colour", Level({RopeAt("Red", 0, 1), ScissorAt("Snips", "Red", 0, -3, 4)}),
         {"case: 1 scissors are not aligned", "case: Snips: should be named Scissor_Red",
          "case: Snips: its aim marker should be named Scissor_Red_Hit"}},
        {"aimed at nothing",
         Level({RopeAt("Red", 3, 1), ScissorAt("Scissor_Red", "Red", 3, -3, 4),
                ScissorAt("Scissor_Green", "Green", 0, -3, 6)}),
         {"case: Scissor_Green: its aim reaches nothing"}},
        {"no scissor for the rope's colour", Level({RopeAt("Green", 0, 1), ScissorAt("Scissor_Red", "Red", 0, -3, 4)}),
         {"case: no order of taps wins the level"}},
        {"won only by a tap at once", Level({looper, ScissorAt("Scissor_Red", "Red", 0, -1, 2)}),
         // A little later the scissor still meets the rope's end; at 1.45 s the rope has left the lane.
         {"case: the winning order loses when each tap waits 1.45 s longer (timing decides it)"}},
        {"a scissor already sent", Level({RopeAt("Red", 0, 1), scissorWith("Scissor.hasSend", true)}),
         {"case: Scissor_Red: hasSend is set in the file; it must start false"}},
        {"counts already begun",
         Level({checkerWith({{"ropeCount", 2}, {"cutCount", 1}}), RopeAt("Red", 0, 1), ScissorAt("Scissor_Red", "Red", 0, -3, 4)}),
         {"case: WinChecker: ropeCount is set in the file; it must start 0",
          "case: WinChecker: cutCount is set in the file; it must start 0"}},
        {"a cut counted ahead, which wins at the first of two cuts",
         Level({checkerWith({{"cutCount", 1}}), RopeAt("Red", 0, 1), RopeAt("Red", 0, 3), ScissorAt("Scissor_Red", "Red", 0, -3, 4)}),
         {"case: WinChecker: cutCount is set in the file; it must start 0"}},
        {"a scissor that cannot move", Level({RopeAt("Red", 0, 1), scissorWith("Scissor.moveSpeed", 0)}),
         {"case: TestLevel/Scissor_Red: override Scissor.moveSpeed: must be above 0 (world units per second)"}},
        {"won only by taps that wait for the board",
         Level({RopeAt("Red", 0, 4), RopeAt("Yellow", -2, 2), ScissorAt("Scissor_Red", "Red", 0, -3, 7), across}),
         {"case: the winning order loses when each tap comes 0.30 s after the one before"}},
    };
    for (const Case& c : cases) {
        const std::vector<std::string> problems = CheckLevelDocument(c.level, "case");
        EXPECT_EQ(problems.size(), c.expected.size()) << c.what << ": " << OnlyProblem(problems);
        for (std::size_t i = 0; i < c.expected.size() && i < problems.size(); ++i)
            EXPECT_EQ(problems[i].rfind(c.expected[i], 0), 0u) << c.what << ": " << problems[i];
    }
}

}  // namespace
