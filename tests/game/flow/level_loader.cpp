// The level loader: which background and template each player level gets, the
// cached template across reloads, and the publisher's level events.
#include "game/flow/level_loader.hpp"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <utility>
#include <vector>

#include "engine/app/game_world.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/platform/data_folder.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/platform/publisher.hpp"
#include "game/audio/sound_manager.hpp"
#include "game/data/data_manager.hpp"
#include "game/data/save_load_manager.hpp"
#include "game/game_setup.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"

using namespace Halvane::Scripts::Managers;

namespace {

class LevelLoaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameComponents();
        ASSERT_TRUE(game::ReadGameLayerNames());
        const std::string assets = testing_support::MakeTempDir();
        std::filesystem::create_directories(assets + "/resources");
        for (int i = 0; i <= 10; ++i)
            std::ofstream(assets + "/resources/Level" + std::to_string(i) + ".json")
                << R"({"objects": [{"name": "Level)" << i << R"("}]})";
        engine::Resources::SetAssetsRoot(assets);
        engine::SetUpGameWorld(world);  // the game's own systems, the publisher's tick among them
        world.SetSceneLoader([](engine::World& w, const std::string& p) { return engine::LoadSceneFile(w, p); });
    }

    void SavePlayerLevel(int level) {
        GameData data;
        data.Level = level;
        ASSERT_TRUE(SaveLoadManager::Save(data, "RV.dat", "/GD"));
    }

    void LoadMain(bool testMode = false) {
        const std::string scene = testing_support::WriteTempFile("Main.json", std::string(R"({"objects": [
          {"name": "Backgrounds", "children": [{"name": "B0"}, {"name": "B1"}, {"name": "B2"}]},
          {"name": "DataManager", "components": [{"type": "DataManager"}]},
          {"name": "SoundManager", "components": [{"type": "SoundManager"}]},
          {"name": "LevelLoader", "components": [{"type": "LevelLoader", "testMode": )") +
                                                                  (testMode ? "true" : "false") + R"(,
             "_backgrounds": ["Backgrounds/B0", "Backgrounds/B1", "Backgrounds/B2"]}]}]})");
        ASSERT_TRUE(world.LoadMainScene(scene));
        Frames(2);  // the publisher is ready one frame after it starts
    }

    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
    }

    std::string OpenedTemplate() {
        auto* loader = world.FindFirstObjectOfType<LevelLoader>();
        engine::SceneObject* level = loader ? loader->OpenedLevel() : nullptr;
        return level ? level->Name() : "";
    }
    int ActiveBackground() {
        for (int i = 0; i < 3; ++i)
            if (world.Find("Backgrounds/B" + std::to_string(i))) return i;
        return -1;
    }
    std::vector<std::string> Events() {
        std::vector<std::string> out;
        for (const auto& e : engine::Publisher::Events()) out.push_back(e.name + " " + std::to_string(e.level));
        return out;
    }

    testing_support::ScopedLayerNames layers;
    testing_support::ScopedPublisher publisher;
    testing_support::ScopedAssetsRoot assetsRoot;  // SetUp points it at the levels it writes
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    engine::World world;
};

TEST_F(LevelLoaderTest, ANewPlayerGetsTheFirstTemplateAndBackground) {
    LoadMain();
    EXPECT_EQ(OpenedTemplate(), "Level0(Clone)");
    EXPECT_EQ(ActiveBackground(), 0);
    EXPECT_EQ(Events(), std::vector<std::string>{"level_started 1"});
    EXPECT_EQ(SoundManager::Instance()->LastLevel, 0);
}

struct Case {
    int level;
    int background;
    std::string templateName;  // empty: one of Level5..Level9
};

class LevelLoaderLevels : public LevelLoaderTest, public ::testing::WithParamInterface<Case> {};

TEST_P(LevelLoaderLevels, TheLevelPicksItsTemplateAndBackground) {
    const Case& c = GetParam();
    SavePlayerLevel(c.level);
    LoadMain();
    EXPECT_EQ(ActiveBackground(), c.background);
    if (!c.templateName.empty()) {
        EXPECT_EQ(OpenedTemplate(), c.templateName + "(Clone)");
    } else {
        const std::string opened = OpenedTemplate();
        const int index = std::stoi(opened.substr(5));
        EXPECT_GE(index, 5) << opened;
        EXPECT_LT(index, 10) << "never Level10: the random range excludes its end";
    }
    EXPECT_EQ(Events(), std::vector<std::string>{"level_started " + std::to_string(c.level)});
}

INSTANTIATE_TEST_SUITE_P(Table, LevelLoaderLevels,
                         ::testing::Values(Case{1, 0, "Level0"}, Case{2, 0, "Level1"}, Case{5, 0, "Level4"},
                                           Case{6, 1, "Level5"}, Case{10, 1, "Level9"}, Case{11, 2, ""},
                                           Case{16, 0, ""}, Case{25, 1, ""}, Case{40, 1, ""}));

TEST_F(LevelLoaderTest, ALostLevelReplaysTheSameRandomTemplateWithoutASecondStart) {
    SavePlayerLevel(12);
    LoadMain();
    const std::string first = OpenedTemplate();
    world.FindFirstObjectOfType<LevelLoader>()->LoseButton();
    Frames(2);
    EXPECT_EQ(OpenedTemplate(), first);
    EXPECT_EQ(Events(), (std::vector<std::string>{"level_started 12", "level_failed 12"}));
}

TEST_F(LevelLoaderTest, WinButtonAdvancesTheLevelButKeepsTheCachedTemplate) {
    SavePlayerLevel(3);
    LoadMain();
    world.FindFirstObjectOfType<LevelLoader>()->WinButton();
    Frames(2);
    EXPECT_EQ(DataManager::Instance()->Level, 4);
    EXPECT_EQ(OpenedTemplate(), "Level2(Clone)") << "the cached template is replayed";
    EXPECT_EQ(Events(), (std::vector<std::string>{"level_started 3", "level_completed 3"}));
    EXPECT_EQ(SaveLoadManager::Load("RV.dat", "/GD")->Level, 4);
}

TEST_F(LevelLoaderTest, AClearedCacheOpensTheNextLevelWithItsStartEvent) {
    LoadMain();
    DataManager::Instance()->Level = 2;
    SoundManager::Instance()->LastLevel = -1;
    world.ReloadMainScene();
    Frames(2);
    EXPECT_EQ(OpenedTemplate(), "Level1(Clone)");
    EXPECT_EQ(Events(), (std::vector<std::string>{"level_started 1", "level_started 2"}));
}

TEST_F(LevelLoaderTest, TestModeNeverOpensALevel) {
    LoadMain(true);
    world.ReloadMainScene();
    Frames(2);
    EXPECT_EQ(OpenedTemplate(), "");
    EXPECT_TRUE(Events().empty());
}

// The template drawn is kept in the preferences with the level it was drawn for, so the
// next level, in this run or after a restart of the game, never plays it again; a level
// drawn again after a restart avoids the template of the level before it; and the first
// level past the designed ones never plays the last designed template.
struct KeptCase {
    int level;           // the player's level opened
    int drawnFor;        // what the preferences hold (-1: nothing)
    int drawn, before;
    int avoided;         // the template the level before played
};

class LevelLoaderKept : public LevelLoaderTest, public ::testing::WithParamInterface<KeptCase> {};

TEST_P(LevelLoaderKept, TheTemplateOfTheLevelBeforeIsNeverDrawn) {
    const KeptCase& c = GetParam();
    engine::Preferences& preferences = engine::Preferences::Shared();
    SavePlayerLevel(c.level);
    LoadMain();
    // Each set clock draws once; over twenty of them the draws hit the avoided template
    // unless it is stepped past.
    for (int ms = 0; ms < 1000; ms += 50) {
        SCOPED_TRACE("clock milliseconds " + std::to_string(ms));
        preferences.DeleteAll();
        if (c.drawnFor >= 0) {
            preferences.SetInt(LevelLoader::kLastDrawnForKey, c.drawnFor);
            preferences.SetInt(LevelLoader::kLastDrawnKey, c.drawn);
            preferences.SetInt(LevelLoader::kBeforeDrawnKey, c.before);
        }
        testing_support::ScopedFixedClock clock(*engine::Clock::ParseUtc("2026-12-24T10:00:00Z") + std::chrono::milliseconds(ms),
                                                [] { return 0.0; });
        SoundManager::Instance()->LastLevel = -1;  // a restart
        world.ReloadMainScene();
        Frames(2);
        const std::string opened = OpenedTemplate();
        ASSERT_GT(opened.size(), 5u);
        const int index = std::stoi(opened.substr(5));
        EXPECT_NE(index, c.avoided) << opened;
        EXPECT_GE(index, 5) << opened;
        EXPECT_LT(index, 10) << opened;
        engine::Preferences reread(engine::DataFolder::Path());
        ASSERT_TRUE(reread.Load());
        EXPECT_EQ(reread.GetInt(LevelLoader::kLastDrawnKey, -1), index) << "saved";
        EXPECT_EQ(reread.GetInt(LevelLoader::kLastDrawnForKey, -1), c.level);
        EXPECT_EQ(reread.GetInt(LevelLoader::kBeforeDrawnKey, -1), c.avoided);
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LevelLoaderKept,
                         ::testing::Values(KeptCase{11, -1, 0, 0, 9},   // the first past Level9
                                           KeptCase{12, 11, 7, 9, 7},   // the next one
                                           KeptCase{12, 12, 6, 8, 8},   // level 12 again after a restart
                                           KeptCase{15, 11, 7, 9, -1},  // an old draw tells nothing
                                           KeptCase{14, 13, 5, 6, 5}));

// One draw past the designed levels: the range, the template played before it, what the
// generator returns (in order; a second value is asked for only on a repeat) and the
// template given.
struct DrawCase {
    int randomMin, randomMax, last;
    std::vector<int> returns;
    int given;
};

class LevelLoaderDraws : public ::testing::TestWithParam<DrawCase> {};

TEST_P(LevelLoaderDraws, NoTemplateComesTwiceInARow) {
    const DrawCase& c = GetParam();
    std::size_t asked = 0;
    std::vector<std::pair<int, int>> ranges;
    const int given = LevelLoader::DrawTemplate(c.randomMin, c.randomMax, c.last, [&](int min, int max) {
        ranges.emplace_back(min, max);
        return asked < c.returns.size() ? c.returns[asked++] : 0;
    });
    EXPECT_EQ(given, c.given);
    EXPECT_EQ(asked, c.returns.size()) << "draws asked for";
    if (c.randomMax - c.randomMin > 1) {
        ASSERT_FALSE(ranges.empty());
        EXPECT_EQ(ranges.front(), std::make_pair(c.randomMin, c.randomMax)) << "the first draw is from the random range";
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, LevelLoaderDraws,
    ::testing::Values(DrawCase{5, 20, 19, {12}, 12},       // no repeat: the draw stands
                      DrawCase{5, 20, 19, {19, 0}, 5},     // the last designed template: stepped past, wrapping
                      DrawCase{5, 20, 7, {7, 0}, 8},       // a repeat is stepped past by one ...
                      DrawCase{5, 20, 7, {7, 13}, 6},      // ... or by up to count - 1, back to the one before
                      DrawCase{5, 20, 7, {7, 14}, 8},      // a second draw out of its range is brought in
                      DrawCase{5, 20, -1, {5}, 5},         // nothing drawn before
                      DrawCase{5, 20, 3, {3}, 18},         // a first draw out of range is brought in (3 -> 18)
                      DrawCase{5, 20, 18, {3, 2}, 6},      // ... and stepped past when that repeats
                      DrawCase{5, 20, 12, {-1008, 0}, 13}, // far below the range, and a repeat
                      DrawCase{5, 10, 9, {9, 3}, 8},       // the old range of five
                      DrawCase{15, 30, 29, {29, 0}, 15},   // the range of the last fifteen of thirty
                      DrawCase{5, 7, 5, {5, 0}, 6},        // two templates take turns
                      DrawCase{5, 7, 6, {6, 99}, 5},
                      DrawCase{5, 6, 5, {}, 5},            // a range of one can only repeat
                      DrawCase{5, 5, 5, {}, 5}));          // an empty range gives its start

// Whatever the generator returns, the same value every time included, a run of draws
// never repeats a template.
TEST(LevelLoaderDrawRun, AGeneratorStuckOnOneValueStillNeverRepeats) {
    for (int stuck : {5, 9, 19, 0, -7}) {
        int last = 19;
        for (int i = 0; i < 40; ++i) {
            const int given = LevelLoader::DrawTemplate(5, 20, last, [&](int, int) { return stuck; });
            ASSERT_NE(given, last) << "stuck on " << stuck << ", draw " << i;
            ASSERT_GE(given, 5);
            ASSERT_LT(given, 20);
            last = given;
        }
    }
}

TEST_F(LevelLoaderTest, AMissingTemplateFallsBackToTheFirstWithOneError) {
    std::filesystem::remove(engine::Resources::AssetsRoot() / "resources" / "Level3.json");
    SavePlayerLevel(4);
    engine::LogCapture log;
    LoadMain();
    EXPECT_EQ(OpenedTemplate(), "Level0(Clone)");
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
}

}  // namespace
