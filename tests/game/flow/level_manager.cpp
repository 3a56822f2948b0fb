// The level manager across scene loads: the kept manager takes the stage
// entries and the level table of each scene that brings a copy, and the stage
// being played by its Id; the game manager unlocks an entry by its index.
#include "game/flow/level_manager.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/log.hpp"
#include "game/flow/game_manager.hpp"
#include "game/game_setup.hpp"
#include "tests/game/data/data_test_support.hpp"
#include "tests/support/recorder.hpp"

namespace {

// A stage-select entry that notes its unlock.
class ProbeEntry : public StageEntry {
public:
    std::string label;
    void Unlock() override { testing_support::Note(label + ":Unlock"); }
    template <class B> static void Reflect(B& t) { t.Field("label", &ProbeEntry::label); }
};

// A scene with the manager's copy, two entries, two stages and, when given, a default stage.
std::string Scene(const std::string& tag, const std::string& currentStage = "") {
    std::string manager = R"({"type": "LevelManager", "StageList": ["Entries/A", "Entries/B"],
        "Levels": [{"MinLevel": 1, "Stage": "Stages/One"}, {"MinLevel": 4, "Stage": "Stages/Two"}])";
    if (!currentStage.empty()) manager += R"(, "CurrentStage": "Stages/)" + currentStage + "\"";
    manager += "}";
    return R"({"objects": [
        {"name": "LevelManager", "components": [)" + manager + R"(]},
        {"name": "GameManager", "components": [{"type": "GameManager"}]},
        {"name": "Entries", "children": [
            {"name": "A", "components": [{"type": "ProbeEntry", "label": ")" + tag + R"(A"}]},
            {"name": "B", "components": [{"type": "ProbeEntry", "label": ")" + tag + R"(B"}]}]},
        {"name": "Stages", "children": [{"name": "One"}, {"name": "Two"}]}
    ]})";
}

class LevelManagerTest : public data_test::SceneWorldTest {
protected:
    void SetUp() override {
        SceneWorldTest::SetUp();
        game::RegisterGameComponents();
        engine::ComponentRegistry::Shared().Register<ProbeEntry>("ProbeEntry");
        testing_support::Journal().clear();
    }
    // The next scene, loaded as a button opens one: at the end of a frame.
    void Open(const std::string& json) {
        world.LoadSceneAtEndOfFrame(scenes.Write(json));
        Frame();
    }
    LevelManager& Manager() { return *LevelManager::Instance(); }

    data_test::TempDataFolder folder;
};

TEST_F(LevelManagerTest, EachSceneLoadHandsItsEntriesAndLevelTableToTheKeptManager) {
    LoadScene(Scene("first"));
    LevelManager* kept = &Manager();
    Open(Scene("second"));
    ASSERT_EQ(&Manager(), kept);
    ASSERT_EQ(Manager().StageList.size(), 2u);
    ASSERT_EQ(Manager().Levels.size(), 2u);
    EXPECT_EQ(Manager().Levels[1].MinLevel, 4);
    EXPECT_EQ(Manager().Levels[1].Stage.Get(), world.Find("Stages/Two"));
    GameManager::Instance->UnlockStage(1);
    EXPECT_EQ(testing_support::Journal(), std::vector<std::string>{"secondB:Unlock"});
}

TEST_F(LevelManagerTest, ASceneWithoutStagesLeavesTheKeptManagerWithNone) {
    LoadScene(Scene("first"));
    Open(R"({"objects": [{"name": "LevelManager", "components": [{"type": "LevelManager"}]}]})");
    EXPECT_TRUE(Manager().StageList.empty());
    EXPECT_TRUE(Manager().Levels.empty());
}

TEST_F(LevelManagerTest, TheScenesDefaultStageIsTakenOnlyWhileNoStageIsKnown) {
    LoadScene(Scene("first", "One"));
    Open(Scene("second", "One"));
    EXPECT_EQ(Manager().CurrentStage.Get(), world.Find("Stages/One"));  // the new scene's, nothing known yet

    Manager().SetCurrentStage(world.Find("Stages/Two"), "Two");
    Open(Scene("third", "One"));
    EXPECT_EQ(Manager().CurrentStage.Get(), nullptr);  // its object went with its scene
    EXPECT_EQ(Manager().CurrentStageId(), "Two");
}

TEST_F(LevelManagerTest, UnlockingAnIndexWithNoEntryLogsIt) {
    LoadScene(Scene("first"));
    engine::LogCapture log;
    GameManager::Instance->UnlockStage(2);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't find the stage entry 2"));
    EXPECT_TRUE(testing_support::Journal().empty());
}

}  // namespace
