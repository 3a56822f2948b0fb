// The stage screen's unlock check: a stage the player has reached plays its
// cell's unlock the next time the screen shows, once (noted in the saved preferences);
// stages open from the start and the stage being played are only noted.
#include "game/stages/stage_unlock_check.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/preferences.hpp"
#include "game/data/data_manager.hpp"
#include "game/flow/level_manager.hpp"
#include "tests/game/stages/stages_test_support.hpp"

using namespace stages_testing;

namespace {

class StageUnlockCheckTest : public StagesWorld {
protected:
    // The main scene with its stage screen hidden, as the start screen has it.
    void Start(int level, const std::string& current = "Meadow") {
        MainScene scene;
        scene.unlockCheck = true;
        scene.screenShown = false;
        scene.currentStage = current;
        StartMain(scene, level);
    }
    void ShowScreen() {
        Find("Canvas/Screen")->SetActive(true);
        Frames(1);
    }
    void HideScreen() {
        Find("Canvas/Screen")->SetActive(false);
        Frames(1);
    }
    // Whether the cell's unlock is playing: its sparkle shows a second in.
    bool Celebrates(const std::string& stage) {
        Seconds(1.1f);
        return Part(stage, "Sparkle")->ActiveSelf();
    }
    static int Noted(const std::string& stage) {
        engine::Preferences::Shared().Load();  // as the next run reads them
        return engine::Preferences::Shared().GetInt(std::string(StageUnlockCheck::PpkStageUnlocked) + stage, 0);
    }
};

TEST_F(StageUnlockCheckTest, AReachedStageUnlocksWhenTheScreenShows) {
    Start(5);
    ShowScreen();
    EXPECT_TRUE(Part("Dunes", "Lock")->ActiveSelf());
    EXPECT_TRUE(Celebrates("Dunes"));
    EXPECT_FALSE(Part("Meadow", "Sparkle")->ActiveSelf());
    EXPECT_FALSE(Part("Frost", "Sparkle")->ActiveSelf());
    EXPECT_EQ(Noted("Dunes"), 1);
    EXPECT_EQ(Noted("Meadow"), 1);
    EXPECT_EQ(Noted("Frost"), 0);
    Seconds(2.5f);
    EXPECT_TRUE(Part("Dunes", "Select")->ActiveSelf());
}

TEST_F(StageUnlockCheckTest, AnUnlockPlaysOnceAcrossShowsAndRuns) {
    Start(5);
    ShowScreen();
    Seconds(4.0f);
    HideScreen();
    ShowScreen();
    EXPECT_FALSE(Celebrates("Dunes"));

    // Won up to level 8, the main scene loads again: only the newly reached stage celebrates.
    Halvane::Scripts::Managers::DataManager::Instance()->Level = 8;
    OpenScene("Main.json");
    ShowScreen();
    EXPECT_FALSE(Part("Dunes", "Sparkle")->ActiveSelf());
    EXPECT_TRUE(Celebrates("Frost"));
}

TEST_F(StageUnlockCheckTest, TheStageBeingPlayedIsNotedButNotCelebrated) {
    Start(5, "Dunes");
    ShowScreen();
    EXPECT_FALSE(Celebrates("Dunes"));
    EXPECT_TRUE(Part("Dunes", "Selected")->ActiveSelf());
    EXPECT_EQ(Noted("Dunes"), 1);
}

TEST_F(StageUnlockCheckTest, BelowEveryGateButTheFirstNothingPlays) {
    Start(1);
    ShowScreen();
    for (const std::string& stage : kStages) EXPECT_FALSE(Celebrates(stage)) << stage;
    EXPECT_EQ(Noted("Meadow"), 1);
    EXPECT_EQ(Noted("Dunes"), 0);
}

}  // namespace
