// The player's ranks: which completed level reaches which rank (the main
// scene's table and tables with gaps), tables refused at load, and the rank-up
// panel on the real win screen: open with the new title on the level that
// reaches a rank, shut on the others, its celebration put out after 3 s with
// the rest of the panel left as it is, and a panel shown on its own doing nothing.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/app/game_world.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/ui/text_label.hpp"
#include "game/data/game_data.hpp"
#include "game/data/save_load_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/game_setup.hpp"
#include "game/meta/rank_table.hpp"
#include "game/meta/rank_up.hpp"
#include "tests/support/game_scene.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"

using Halvane::Scripts::Managers::GameData;
using Halvane::Scripts::Managers::SaveLoadManager;
using PlayerRank = GameManager::PlayerRank;
using json = nlohmann::json;

namespace {

// Builds a rank table from (first level, last level) pairs. Id and name are both read off the size
// before the push, so they agree and count from 1: {{1, 3}, {6, 9}} gives Rank1 for levels 1 to 3
// and Rank2 for 6 to 9. The bands are taken as they come, which lets the refusal cases pass broken
// ones on to CheckBands.
std::vector<PlayerRank> Table(std::vector<std::pair<int, int>> bands) {
    std::vector<PlayerRank> ranks;
    for (const auto& [lo, hi] : bands)
        ranks.push_back({static_cast<int>(ranks.size()) + 1, lo, hi, "Rank" + std::to_string(ranks.size() + 1), ""});
    return ranks;
}

// ---------------------------------------------------------------- which rank

struct ReachCase {
    // Becomes part of the test's name, so it has to be unique in its table and made of letters,
    // digits or underscores only.
    const char* name;
    std::vector<std::pair<int, int>> bands;
    int completed;  // the level just completed
    int reached;    // the Id of the rank reached, 0 for none
};

class RankReached : public ::testing::TestWithParam<ReachCase> {};

// A null result stands for no rank and is compared as 0, which no rank from Table can have, since
// its Ids start at 1.
TEST_P(RankReached, ByCompletingALevel) {
    const ReachCase& c = GetParam();
    const std::vector<PlayerRank> ranks = Table(c.bands);
    const PlayerRank* rank = RankTable::RankReachedBy(ranks, c.completed);
    EXPECT_EQ(rank ? rank->Id : 0, c.reached);
}

// Both ends of a band belong to it. A rank is reached when the level after the completed one is
// the first of a band: completing 4 leads to 5, the start of rank 2, while completing 5 leads to
// 6, which is still inside it.
const std::vector<std::pair<int, int>> kGame = {{1, 4}, {5, 9}, {10, 19}, {20, 49}, {50, 999999}};
// Levels 4 and 5 lie in no band. Completing 3 leads to 4 and reaches nothing, completing 5 leads
// to 6 and reaches rank 2, and completing 9 leads past the end of the table.
const std::vector<std::pair<int, int>> kGaps = {{1, 3}, {6, 9}};

INSTANTIATE_TEST_SUITE_P(
    Bands, RankReached,
    ::testing::Values(ReachCase{"FirstLevelStaysInTheFirstBand", kGame, 1, 0},
                      ReachCase{"LastOfTheFirstBandReachesTheSecond", kGame, 4, 2},
                      ReachCase{"FirstOfTheSecondBandReachesNothing", kGame, 5, 0},
                      ReachCase{"NineReachesTheThird", kGame, 9, 3},
                      ReachCase{"FortyNineReachesTheLast", kGame, 49, 5},
                      ReachCase{"InsideTheLastBand", kGame, 500, 0},
                      ReachCase{"TheHighestLevelStaysWhereItIs", kGame, 999999, 0},
                      ReachCase{"IntoAGapIsNoRank", kGaps, 3, 0},
                      ReachCase{"OutOfAGapIntoABand", kGaps, 5, 2},
                      ReachCase{"PastTheLastBandIsNoRank", kGaps, 9, 0},
                      ReachCase{"AnEmptyTableHasNoRanks", {}, 3, 0}),
    [](const ::testing::TestParamInfo<ReachCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- refused tables

struct RefusedCase {
    const char* name;
    std::vector<std::pair<int, int>> bands;
    // The path of the broken field, empty for a table that passes. Its index counts from 0, so
    // ranks[1] is the entry with Id 2.
    const char* field;
    const char* reason;
};

class RefusedTable : public ::testing::TestWithParam<RefusedCase> {};

// Both texts are compared whole, so rewording a reason in CheckBands means changing it here and in
// the scene test at the end as well.
TEST_P(RefusedTable, NamesTheEntryAndTheField) {
    const RefusedCase& c = GetParam();
    const engine::RuleBroken broken = RankTable::CheckBands(Table(c.bands));
    EXPECT_EQ(broken.field, c.field);
    EXPECT_EQ(broken.reason, c.reason);
}

// Bands may not share a level: {1, 4} and {4, 9} both hold 4, so the second is refused. A table
// out of order breaks the same rule, because 1 does not come after 19, and so it gets the same
// reason.
INSTANTIATE_TEST_SUITE_P(
    Bands, RefusedTable,
    ::testing::Values(RefusedCase{"TheGameTableIsFine", kGame, "", ""},
                      RefusedCase{"BelowLevelOne", {{0, 3}}, "ranks[0].MinLevel", "a band starts at level 1 or later"},
                      RefusedCase{"EndsBeforeItStarts", {{1, 3}, {7, 5}}, "ranks[1].MaxLevel",
                                  "a band ends at or after its first level"},
                      RefusedCase{"Overlapping", {{1, 4}, {4, 9}}, "ranks[1].MinLevel",
                                  "a band starts after the end of the one before"},
                      RefusedCase{"OutOfOrder", {{10, 19}, {1, 9}}, "ranks[1].MinLevel",
                                  "a band starts after the end of the one before"}),
    [](const ::testing::TestParamInfo<RefusedCase>& info) { return std::string(info.param.name); });

// ---------------------------------------------------------------- the win screen

class RankUpTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::SetUpGameSceneWorld(world));
    }
    // The record is saved before the scene loads, so the level under test is already on disk when
    // the game starts. A failed save or load gives false. It can be called again in the same test,
    // and each call replaces both the record and the scene.
    bool Start(int level, const std::string& scene) {
        GameData record;
        record.Level = level;
        if (!SaveLoadManager::Save(record, "RV.dat", "/GD")) return false;
        if (!world.LoadMainScene(scene)) return false;
        Seconds(2.0f / 60.0f);
        return true;
    }
    bool Start(int level) { return Start(level, MainScene()); }
    static std::string MainScene() { return (engine::Resources::AssetsRoot() / "scenes" / "Main.json").string(); }
    // Runs game time in steps of a 60th of a second without waiting for real time. Adding 0.5
    // rounds to the nearest frame, so 2.9 s is 174 steps even if the product falls just short of
    // 174.
    void Seconds(float seconds) {
        for (int i = 0, n = static_cast<int>(seconds * 60.0f + 0.5f); i < n; ++i) world.Step(1.0f / 60.0f);
    }
    // No frame is stepped here, so the tests that look at the panel straight afterwards expect it
    // to be open or shut by the time SwitchState returns.
    void ShowWin() { GameManager::Instance->SwitchState("Win"); }
    // The panel, shown or not.
    RankUp& Panel() {
        std::vector<RankUp*> found;
        for (const engine::Transform* root : world.Roots()) root->Object()->GetComponentsInChildren<RankUp>(found, true);
        // A scene without the panel makes at() throw, which fails the test there instead of
        // reading past an empty list.
        return *found.at(0);
    }
    // An unset part counts as not shown, and so does a part that is switched on inside a panel
    // that is shut.
    bool Shown(const engine::Ref<engine::SceneObject>& part) { return part && part->ActiveInHierarchy(); }

    testing_support::ScopedLayerNames layers;
    testing_support::ScopedPublisher publisher;
    testing_support::ScopedHaptics haptics;
    std::string folder = testing_support::MakeTempDir();
    // Built from the folder above, so it has to be declared after it.
    testing_support::ScopedDataFolder data{folder};
    // Declared last so that it is destroyed first, while the data folder and the other scoped
    // states are still in place.
    engine::World world;
};

TEST_F(RankUpTest, TheLevelThatReachesARankOpensThePanelWithItsTitle) {
    ASSERT_TRUE(Start(4));
    // Started after the scene has loaded, so the rank line it finds was written by the win screen.
    engine::LogCapture log;
    ShowWin();
    RankUp& panel = Panel();
    ASSERT_TRUE(panel.Object()->ActiveInHierarchy());
    EXPECT_EQ(panel._title->text, "THREAD CUTTER");
    EXPECT_EQ(panel._titleDescription->text, "Colours and order hold no secrets");
    for (const auto* part : {&panel._infoText, &panel._newTitleText, &panel._glow, &panel._particle})
        EXPECT_TRUE(Shown(*part));
    EXPECT_TRUE(log.Contains(engine::LogLevel::Trace, "rank up 2 THREAD CUTTER"));
}

TEST_F(RankUpTest, TheOtherLevelsLeaveThePanelShut) {
    // 5 and 10 are the first levels of their bands. Their ranks are reached by completing 4 and 9,
    // so completing 5 or 10 itself must not open the panel.
    for (int level : {1, 3, 5, 8, 10}) {
        ASSERT_TRUE(Start(level));
        ShowWin();
        EXPECT_FALSE(Panel().Object()->ActiveInHierarchy()) << "level " << level;
    }
}

TEST_F(RankUpTest, TheCelebrationEndsAfterThreeSecondsAndTheRestOfThePanelStays) {
    ASSERT_TRUE(Start(9));
    ShowWin();
    RankUp& panel = Panel();
    EXPECT_EQ(panel._title->text, "KNOT BREAKER");
    // 174 frames here and 12 more below make 3.1 s. The 0.1 s left on each side of the 3 s mark
    // keeps the sum of many small steps from deciding the result.
    Seconds(2.9f);
    EXPECT_TRUE(Shown(panel._particle)) << "still playing before 3 s";
    Seconds(0.2f);
    EXPECT_FALSE(Shown(panel._particle)) << "put out at 3 s";
    EXPECT_TRUE(panel.Object()->ActiveInHierarchy());
    for (const auto* part : {&panel._infoText, &panel._newTitleText, &panel._glow}) EXPECT_TRUE(Shown(*part));
    EXPECT_EQ(panel._title->text, "KNOT BREAKER");
    EXPECT_EQ(panel._titleDescription->text, "No tangle stands in your way");
}

TEST_F(RankUpTest, ThePanelShownOnItsOwnChangesNothing) {
    ASSERT_TRUE(Start(1));
    // The win screen without a rank reached, then its panel switched on by hand.
    ShowWin();
    RankUp& panel = Panel();
    // Copies of the texts, so that a later change to the labels would show in the comparison.
    const std::string title = panel._title->text;
    const std::string description = panel._titleDescription->text;
    panel.Object()->SetActive(true);
    Seconds(4.0f);
    EXPECT_TRUE(Shown(panel._particle)) << "nothing puts the celebration out";
    EXPECT_EQ(panel._title->text, title);
    EXPECT_EQ(panel._titleDescription->text, description);
}

TEST_F(RankUpTest, AnOverlappingTableInTheSceneIsRefusedInOneLine) {
    std::ifstream in(MainScene());
    json scene = json::parse(in);
    bool changed = false;
    // The win screen's rank table: its second band starts inside the first.
    std::function<void(json&)> walk = [&](json& object) {
        if (object.contains("components"))
            for (json& component : object["components"])
                if (component["type"] == "RankTable") {
                    // The first band ends at 4, so a second one starting at 2 overlaps it.
                    component["ranks"][1]["MinLevel"] = 2;
                    changed = true;
                }
        if (object.contains("children"))
            for (json& child : object["children"]) walk(child);
    };
    for (json& object : scene["objects"]) walk(object);
    // Without this check a scene whose table was not found would be written back unchanged, and
    // the failure below would point at the wrong cause.
    ASSERT_TRUE(changed);
    const std::string path = folder + "/Main.json";
    // The unnamed stream closes at the end of this statement, so the file is complete before Start
    // loads it.
    std::ofstream(path) << scene.dump(1);

    engine::LogCapture log;
    // Start gives false for a failed save too, so it is the error line checked below that shows
    // the table was the cause.
    EXPECT_FALSE(Start(4, path));
    ASSERT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
    const std::string line = log.Texts(engine::LogLevel::Error)[0];
    for (const char* part : {"Main.json", "Canvas/Win", "RankTable", "ranks[1].MinLevel",
                             "a band starts after the end of the one before"})
        EXPECT_NE(line.find(part), std::string::npos) << part << " in " << line;
}

}  // namespace
