// The level loader: which background and template each player level gets, the
// cached template across reloads, and the publisher's level events.
#include "game/flow/level_loader.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/app/game_world.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/platform/data_folder.hpp"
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

TEST_F(LevelLoaderTest, AMissingTemplateFallsBackToTheFirstWithOneError) {
    std::filesystem::remove(engine::Resources::AssetsRoot() / "resources" / "Level3.json");
    SavePlayerLevel(4);
    engine::LogCapture log;
    LoadMain();
    EXPECT_EQ(OpenedTemplate(), "Level0(Clone)");
    EXPECT_EQ(log.Texts(engine::LogLevel::Error).size(), 1u);
}

}  // namespace
