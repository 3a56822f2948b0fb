// The level solver plays levels in the real headless game: fewest taps, wrong first
// taps and dead ends of small levels built here, and deterministic replays of the shipped ones.
#include "game/puzzle/level_solver.hpp"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/core/world.hpp"
#include "engine/data/document_cache.hpp"
#include "engine/data/resources.hpp"
#include "game/game_setup.hpp"
#include "tests/game/puzzle/level_pieces.hpp"
#include "tests/support/scoped_state.hpp"

namespace {

using testing_support::Level;
using testing_support::RopeAt;
using testing_support::ScissorAt;

class LevelSolverTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameComponents();
        ASSERT_TRUE(game::ReadGameLayerNames());
    }

    testing_support::ScopedLayerNames layers;
};

TEST_F(LevelSolverTest, TheFirstLevelIsWonWithItsOneScissor) {
    LevelSolution s = SolveLevel("Level0");
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_TRUE(s.winnable);
    EXPECT_EQ(s.fewestTaps, 1);
    EXPECT_EQ(s.fewestOrder, std::vector<std::string>{"Scissor_Red"});
    EXPECT_EQ(s.firstTaps, 1);
    EXPECT_EQ(s.wrongFirstTaps, 0);
    EXPECT_FALSE(s.hasDeadEnd);
    EXPECT_TRUE(s.complete);
    EXPECT_FALSE(s.restCapHit);
    EXPECT_GT(s.simulatedSeconds, 0.5);
}

// The blue scissor's lane first meets the red rope: tapped first, it turns back.
TEST_F(LevelSolverTest, AScissorBlockedByARopeOfAnotherColourIsAWrongFirstTap) {
    const nlohmann::json level = Level({RopeAt("Red", 0, 1), RopeAt("Blue", 0, 3),
                                        ScissorAt("Scissor_Red", "Red", -0.8f, -3, 4),
                                        ScissorAt("Scissor_Blue", "Blue", 0.8f, -3, 4)});
    LevelSolution s = SolveLevel(level, "blocked");
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_TRUE(s.winnable);
    EXPECT_EQ(s.fewestOrder, (std::vector<std::string>{"Scissor_Red", "Scissor_Blue"}));
    EXPECT_EQ(s.firstTaps, 2);
    EXPECT_EQ(s.wrongFirstTaps, 1);
    EXPECT_FALSE(s.hasDeadEnd) << "a turned-back scissor can be tapped again";

    LevelReplay wrong = ReplayTaps(level, "blocked", {"Scissor_Blue"});
    ASSERT_TRUE(wrong.ok) << wrong.error;
    EXPECT_EQ(wrong.outcomes, std::vector<TapOutcome>{TapOutcome::TurnedBack});
    EXPECT_EQ(wrong.cutCount, 0);
}

// Both red scissors can cut the near rope, but only the right one reaches the far rope:
// spending the right one on the near rope leaves the left one sliding past everything.
TEST_F(LevelSolverTest, SpendingTheOnlyScissorThatReachesARopeIsADeadEnd) {
    const nlohmann::json level = Level({RopeAt("Red", 0, 1), RopeAt("Red", 2.2f, 3),
                                        ScissorAt("Scissor_RedLeft", "Red", -0.8f, -3, 4),
                                        ScissorAt("Scissor_RedRight", "Red", 0.8f, -3, 4)});
    LevelSolution s = SolveLevel(level, "spent");
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_TRUE(s.winnable);
    EXPECT_EQ(s.fewestOrder, (std::vector<std::string>{"Scissor_RedLeft", "Scissor_RedRight"}));
    EXPECT_EQ(s.wrongFirstTaps, 0);
    EXPECT_TRUE(s.hasDeadEnd);
    EXPECT_EQ(s.deadEndOrder, std::vector<std::string>{"Scissor_RedRight"});

    LevelReplay stuck = ReplayTaps(level, "spent", {"Scissor_RedRight", "Scissor_RedLeft", "Scissor_RedLeft"});
    ASSERT_TRUE(stuck.ok) << stuck.error;
    EXPECT_EQ(stuck.outcomes, (std::vector<TapOutcome>{TapOutcome::Cut, TapOutcome::Stuck, TapOutcome::Ignored}))
        << "a scissor stuck at its end point cannot be tapped again";
    EXPECT_FALSE(stuck.won);
    EXPECT_EQ(stuck.cutCount, 1);
}

// A scissor fast enough to reach its rope within one frame: the cut's trigger fires at
// the next physics step, and the board is not at rest until it has.
TEST_F(LevelSolverTest, AScissorThatArrivesWithinAFrameStillCuts) {
    nlohmann::json fast = ScissorAt("Scissor_Red", "Red", 0, -3, 4);
    fast["override"]["Scissor.moveSpeed"] = 1000;
    const nlohmann::json level = Level({RopeAt("Red", 0, 1), fast});
    LevelSolution s = SolveLevel(level, "fast");
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_TRUE(s.winnable);
    EXPECT_EQ(s.wrongFirstTaps, 0);
    LevelReplay replay = ReplayTaps(level, "fast", {"Scissor_Red"});
    EXPECT_EQ(replay.outcomes, std::vector<TapOutcome>{TapOutcome::Cut});
    EXPECT_TRUE(replay.won);
}

TEST_F(LevelSolverTest, ALevelWithoutAScissorForItsColourCannotBeWon) {
    LevelSolution s = SolveLevel(Level({RopeAt("Green", 0, 1), ScissorAt("Scissor_Red", "Red", 0, -3, 4)}), "unfit");
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_FALSE(s.winnable);
    EXPECT_EQ(s.fewestTaps, -1);
    EXPECT_EQ(s.wrongFirstTaps, 1);
}

// A level may bring its own win checker (to set turnAround for its scissors): its
// ropes count into that one, and the solver reads the win from it.
TEST_F(LevelSolverTest, ALevelWithItsOwnWinCheckerIsWonThroughIt) {
    const nlohmann::json checker = {{"name", "WinChecker"},
                                    {"components", {{{"type", "WinChecker"}, {"turnAround", true}}}}};
    const nlohmann::json level = Level({checker, RopeAt("Red", 0, 1), ScissorAt("Scissor_Red", "Red", 0, -3, 4)});
    LevelSolution s = SolveLevel(level, "own checker");
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_TRUE(s.winnable);
    EXPECT_EQ(s.fewestTaps, 1);
    LevelReplay replay = ReplayTaps(level, "own checker", {"Scissor_Red"});
    EXPECT_EQ(replay.ropeCount, 1);
    EXPECT_TRUE(replay.won);
}

// A rope on a looper sweeps out of the red lane: tapped at once the scissor meets it,
// tapped a second later it slides into an empty lane and stops.
TEST_F(LevelSolverTest, WhenATapComesDecidesWhatItMeetsOnAMovingBoard) {
    nlohmann::json rope = RopeAt("Red", 0, 1);
    rope["components"] = {{{"type", "AutoLooper"}, {"ToMoveX", 3.5}, {"Duration", 3}, {"Ease", "Linear"}}};
    const nlohmann::json level = Level({rope, ScissorAt("Scissor_Red", "Red", 0, -1, 1)});
    LevelReplay atOnce = ReplayTaps(level, "looper", {"Scissor_Red"});
    SolveOptions later;
    later.tapDelay = 1.0f;
    LevelReplay late = ReplayTaps(level, "looper", {"Scissor_Red"}, later);
    ASSERT_TRUE(atOnce.ok) << atOnce.error;
    EXPECT_EQ(atOnce.outcomes, std::vector<TapOutcome>{TapOutcome::Cut});
    EXPECT_TRUE(atOnce.won);
    EXPECT_EQ(late.outcomes, std::vector<TapOutcome>{TapOutcome::Stuck});
    EXPECT_FALSE(late.won);
}

// The yellow scissor slides across the red one's lane. Tapped once the board rests, each
// cuts its rope; tapped 0.3 s apart, they meet mid-slide and both fly back.
TEST_F(LevelSolverTest, PacedTapsComeWhateverTheBoardIsDoing) {
    nlohmann::json across = ScissorAt("Scissor_Yellow", "Yellow", 2, 2, 2.6418f);
    across["rotation"] = {0, -90, 0};
    const nlohmann::json level =
        Level({RopeAt("Red", 0, 4), RopeAt("Yellow", -2, 2), ScissorAt("Scissor_Red", "Red", 0, -3, 7), across});
    const std::vector<std::string> order = {"Scissor_Red", "Scissor_Yellow"};
    LevelReplay atRest = ReplayTaps(level, "across", order);
    SolveOptions fast;
    fast.tapInterval = 0.3f;
    LevelReplay paced = ReplayTaps(level, "across", order, fast);
    ASSERT_TRUE(atRest.ok) << atRest.error;
    EXPECT_EQ(atRest.outcomes, (std::vector<TapOutcome>{TapOutcome::Cut, TapOutcome::Cut}));
    EXPECT_EQ(paced.outcomes, (std::vector<TapOutcome>{TapOutcome::TurnedBack, TapOutcome::TurnedBack}));
    EXPECT_EQ(paced.cutCount, 0);
    EXPECT_LT(paced.simulatedSeconds, atRest.simulatedSeconds) << "the second tap did not wait for the first";
}

// The shipped plate-and-ram level: the blue scissor's lane is closed by the grey rope;
// once that is cut, the blue scissor stops on the plate and the ram pushes the blue rope onto it.
TEST_F(LevelSolverTest, ThePlateWorksTheRamThatHandsTheRopeToTheScissorOnIt) {
    std::string error;
    const nlohmann::json document = ReadLevelDocument("Level8", &error);
    ASSERT_FALSE(document.is_null()) << error;
    LevelReplay blocked = ReplayTaps(document, "Level8", {"Scissor_Blue"});
    ASSERT_TRUE(blocked.ok) << blocked.error;
    EXPECT_EQ(blocked.outcomes, std::vector<TapOutcome>{TapOutcome::TurnedBack});
    LevelReplay pressed = ReplayTaps(document, "Level8", {"Scissor_Null", "Scissor_Blue"});
    EXPECT_EQ(pressed.outcomes, (std::vector<TapOutcome>{TapOutcome::Cut, TapOutcome::Cut}));
    EXPECT_EQ(pressed.cutCount, 2) << "the grey rope, then the blue one the ram brought";
}

// What the search finds, found the slow way: every order of taps played from the start of a
// fresh game, one order per replay, extending only orders whose every tap cut or stuck (a tap
// that turns back changes nothing to build on). Returns the fewest taps that win (-1 if none
// up to `deepest`) and counts the first taps that turn back or get stuck.
struct FromTheStart {
    int fewestTaps = -1;
    int wrongFirstTaps = 0;
};
FromTheStart SearchFromTheStart(const nlohmann::json& level, const std::vector<std::string>& scissors, int deepest) {
    FromTheStart found;
    std::vector<std::vector<std::string>> orders = {{}};
    for (int depth = 1; depth <= deepest && !orders.empty(); ++depth) {
        std::vector<std::vector<std::string>> longer;
        for (const std::vector<std::string>& order : orders)
            for (const std::string& name : scissors) {
                std::vector<std::string> taps = order;
                taps.push_back(name);
                LevelReplay replay = ReplayTaps(level, "from the start", taps);
                EXPECT_TRUE(replay.ok) << replay.error;
                const TapOutcome last = replay.outcomes.back();
                if (depth == 1 && (last == TapOutcome::TurnedBack || last == TapOutcome::Stuck)) ++found.wrongFirstTaps;
                if (replay.won && found.fewestTaps < 0) found.fewestTaps = depth;
                if (last == TapOutcome::Cut || last == TapOutcome::Stuck) longer.push_back(taps);
            }
        if (found.fewestTaps > 0) break;
        orders = std::move(longer);
    }
    return found;
}

// The search plays on from the board it stands on (after a tap that turns back, and in the
// state a tap has just reached) instead of replaying from the start: it must find what
// replaying every order from the start finds, on a still board and on a moving one.
TEST_F(LevelSolverTest, PlayingOnFindsWhatReplayingFromTheStartFinds) {
    nlohmann::json sliding = RopeAt("Green", 0, 5);
    sliding["components"] = {{{"type", "AutoLooper"}, {"ToMoveX", 1.2}, {"Duration", 2}, {"Ease", "Linear"}}};
    struct Case {
        std::string name;
        nlohmann::json level;
        std::vector<std::string> scissors;
    };
    std::string error;
    const std::vector<Case> cases = {
        // Two of three first taps turn back on the red rope in front of their ropes.
        {"blocked", Level({RopeAt("Red", 0, 1), RopeAt("Blue", -0.8f, 3), RopeAt("Green", 0.8f, 3),
                           ScissorAt("Scissor_Red", "Red", 0, -3, 4), ScissorAt("Scissor_Blue", "Blue", -0.8f, -3, 6),
                           ScissorAt("Scissor_Green", "Green", 0.8f, -3, 6)}),
         {"Scissor_Red", "Scissor_Blue", "Scissor_Green"}},
        // The same behind a rope sliding to and fro, so when a tap comes counts.
        {"sliding", Level({RopeAt("Red", 0, 1), RopeAt("Blue", -0.8f, 3), sliding,
                           ScissorAt("Scissor_Red", "Red", 0, -3, 4), ScissorAt("Scissor_Blue", "Blue", -0.8f, -3, 6),
                           ScissorAt("Scissor_Green", "Green", 0.8f, -3, 9)}),
         {"Scissor_Red", "Scissor_Blue", "Scissor_Green"}},
        {"Level4", ReadLevelDocument("Level4", &error), {"Scissor_Red", "Scissor_Blue", "Scissor_Yellow"}},
        {"Level6", ReadLevelDocument("Level6", &error),
         {"Scissor_Green", "Scissor_Red", "Scissor_Yellow", "Scissor_Blue"}},
    };
    for (const Case& c : cases) {
        ASSERT_FALSE(c.level.is_null()) << c.name << ": " << error;
        LevelSolution s = SolveLevel(c.level, c.name);
        ASSERT_TRUE(s.ok) << c.name << ": " << s.error;
        ASSERT_TRUE(s.winnable) << c.name;
        const FromTheStart slow = SearchFromTheStart(c.level, c.scissors, s.fewestTaps);
        EXPECT_EQ(s.fewestTaps, slow.fewestTaps) << c.name;
        EXPECT_EQ(s.wrongFirstTaps, slow.wrongFirstTaps) << c.name;
        EXPECT_EQ(s.firstTaps, static_cast<int>(c.scissors.size())) << c.name;
        EXPECT_TRUE(ReplayTaps(c.level, c.name, s.fewestOrder).won) << c.name << ": its fewest order, from the start";
    }
}

TEST_F(LevelSolverTest, AMissingTemplateIsReportedNotSolved) {
    LevelSolution s = SolveLevel("NoSuchLevel");
    EXPECT_FALSE(s.ok);
    EXPECT_NE(s.error.find("NoSuchLevel"), std::string::npos) << s.error;
}

// Each shipped level's fewest order (as the solver finds it) wins, and two runs with
// the same seed end in the same state.
TEST_F(LevelSolverTest, EveryShippedLevelReplaysToTheSameWonState) {
    const std::vector<std::pair<std::string, std::vector<std::string>>> orders = {
        {"Level0", {"Scissor_Red"}},
        {"Level1", {"Scissor_Blue", "Scissor_Yellow"}},
        {"Level2", {"Scissor_Red", "Scissor_Blue", "Scissor_Green"}},
        {"Level3", {"Scissor_Red", "Scissor_Green", "Scissor_Yellow"}},
        {"Level4", {"Scissor_Yellow", "Scissor_Blue", "Scissor_Red"}},
        {"Level5", {"Scissor_Blue", "Scissor_Yellow", "Scissor_Red", "Scissor_Green"}},
        {"Level6", {"Scissor_Green", "Scissor_Red", "Scissor_Yellow", "Scissor_Blue"}},
        {"Level7", {"Scissor_Yellow", "Scissor_Green", "Scissor_Red", "Scissor_Blue"}},
        {"Level8", {"Scissor_Green", "Scissor_Red", "Scissor_Yellow", "Scissor_Null", "Scissor_Blue"}},
        {"Level9", {"Scissor_Yellow", "Scissor_Green", "Scissor_Red", "Scissor_Blue", "Scissor_Null"}},
    };
    for (const auto& [name, taps] : orders) {
        std::string error;
        const nlohmann::json document = ReadLevelDocument(name, &error);
        ASSERT_FALSE(document.is_null()) << error;
        LevelReplay first = ReplayTaps(document, name, taps);
        LevelReplay second = ReplayTaps(document, name, taps);
        ASSERT_TRUE(first.ok) << first.error;
        EXPECT_TRUE(first.won) << name;
        EXPECT_FALSE(first.restCapHit) << name;
        EXPECT_EQ(first.outcomes, std::vector<TapOutcome>(taps.size(), TapOutcome::Cut)) << name;
        EXPECT_EQ(first.hash, second.hash) << name;
        EXPECT_EQ(first.simulatedSeconds, second.simulatedSeconds) << name;
    }
}

TEST_F(LevelSolverTest, AnotherSeedStillWinsTheSameOrder) {
    SolveOptions options;
    options.seed = 12345;
    std::string error;
    const nlohmann::json document = ReadLevelDocument("Level3", &error);
    LevelReplay replay = ReplayTaps(document, "Level3", {"Scissor_Red", "Scissor_Green", "Scissor_Yellow"}, options);
    ASSERT_TRUE(replay.ok) << replay.error;
    EXPECT_TRUE(replay.won);
}

}  // namespace

// The solver and the live game load a level from the one parsed document of the process:
// solving every level before play costs no second read of any file.
TEST_F(LevelSolverTest, ALevelAndItsPiecesAreReadOnceForTheSolverAndTheLiveGame) {
    engine::DocumentCache::Clear();  // so this test's reads are the ones counted
    const std::filesystem::path level = engine::Resources::TemplatePath("Level3");
    const std::filesystem::path rope = engine::Resources::TemplatePath("Pieces/Rope");
    const std::size_t levelBefore = engine::DocumentCache::ReadCount(level);
    const std::size_t ropeBefore = engine::DocumentCache::ReadCount(rope);

    LevelSolution s = SolveLevel("Level3");
    ASSERT_TRUE(s.ok) << s.error;
    EXPECT_EQ(engine::DocumentCache::ReadCount(level) - levelBefore, 1u) << "the solve";
    EXPECT_EQ(engine::DocumentCache::ReadCount(rope) - ropeBefore, 1u) << "the solve";

    engine::World live;
    SetUpLevelWorld(live);
    std::string error;
    ASSERT_NE(engine::Resources::LoadTemplate(live, "Level3", &error), nullptr) << error;
    EXPECT_EQ(engine::DocumentCache::ReadCount(level) - levelBefore, 1u) << "the solve and the live load";
    EXPECT_EQ(engine::DocumentCache::ReadCount(rope) - ropeBefore, 1u) << "the solve and the live load";
}
