// The first level's lesson on the real main scene: after Tap to Start on level
// 1 the hand rests on the scissor's point on the screen and slides from it while
// the caption blinks; the tap on the scissor puts both away for good (a restart
// of the level does not bring them back). Level 2 shows neither.
#include <gtest/gtest.h>

#include <optional>

#include "engine/app/game_world.hpp"
#include "engine/app/world_pointer.hpp"
#include "engine/core/log.hpp"
#include "engine/core/world.hpp"
#include "engine/data/resources.hpp"
#include "engine/data/scene_file.hpp"
#include "engine/platform/preferences.hpp"
#include "engine/ui/canvas_group.hpp"
#include "game/data/game_data.hpp"
#include "game/data/save_load_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/tutorial_guide.hpp"
#include "game/framework/text_tutorial.hpp"
#include "game/game_setup.hpp"
#include "game/puzzle/scissor.hpp"
#include "tests/support/game_scene.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/taps.hpp"

namespace {

class TutorialGuideTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(testing_support::SetUpGameSceneWorld(world));
    }
    // The start screen of a level, then Tap to Start.
    void Play(int level) {
        ASSERT_TRUE(testing_support::StartMainScene(world, level));  // the day's first start closes the calendar
        ASSERT_TRUE(testing_support::TapOn(world, "StartButton"));
        Frames(2);
        ASSERT_TRUE(GameManager::Instance->IsGameInProgress());
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) world.Step(1.0f / 60.0f);
    }
    TutorialGuide& Guide() {
        std::vector<TutorialGuide*> found;
        for (const engine::Transform* root : world.Roots())
            root->Object()->GetComponentsInChildren<TutorialGuide>(found, true);
        return *found.at(0);
    }
    bool HintShown() { return Guide()._hint->ActiveInHierarchy(); }
    bool CaptionShown() { return Guide()._caption->ActiveInHierarchy(); }
    Scissor& TheScissor() { return *world.FindFirstObjectOfType<Scissor>(); }
    glm::vec2 ScissorPoint() { return *engine::WorldPointer::ScreenPointOf(world, *TheScissor().Object()); }

    testing_support::ScopedLayerNames layers;
    testing_support::ScopedPublisher publisher;
    testing_support::ScopedHaptics haptics;
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    engine::World world;
};

TEST_F(TutorialGuideTest, OnLevelOneTheHandPointsAtTheScissorAndTheCaptionBlinks) {
    Play(1);
    ASSERT_TRUE(HintShown());
    ASSERT_TRUE(CaptionShown());
    const glm::vec3 rest = Guide()._hint->GetTransform().Position();
    EXPECT_NEAR(rest.x, ScissorPoint().x, 0.5f);
    EXPECT_NEAR(rest.y, ScissorPoint().y, 0.5f);

    // The hand slides down from the scissor and back; the caption's opacity moves.
    auto* blink = Guide()._caption->GetComponent<engine::CanvasGroup>();
    engine::Transform& hand = *Guide()._hint->GetTransform().GetChild(0);
    float lowest = 0.0f;
    float dimmest = 1.0f;
    float brightest = 0.0f;
    for (int i = 0; i < 90; ++i) {
        Frames(1);
        lowest = std::min(lowest, hand.Position().y - rest.y);
        EXPECT_NEAR(hand.Position().x, rest.x, 0.5f);
        dimmest = std::min(dimmest, blink->alpha);
        brightest = std::max(brightest, blink->alpha);
    }
    EXPECT_LT(lowest, -10.0f) << "the hand slides down from the scissor";
    // It blinks down to its lowest opacity and no further: faint, still readable.
    const float faintest = Guide()._caption->GetComponent<Morvo::Visual::UI::TextTutorial>()->lowestAlpha;
    EXPECT_GT(faintest, 0.0f);
    EXPECT_NEAR(dimmest, faintest, 0.02f);
    EXPECT_GT(brightest, 0.95f);
}

TEST_F(TutorialGuideTest, TheTapOnTheScissorPutsTheLessonAway) {
    Play(1);
    ASSERT_TRUE(HintShown());
    Frames(36);  // the board settles before a scissor takes a tap
    ASSERT_TRUE(HintShown()) << "the lesson waits for the tap";
    engine::LogCapture log;
    testing_support::TapAt(world, ScissorPoint());
    Frames(2);
    EXPECT_TRUE(TheScissor().hasSend) << "the press went through to the scissor";
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(CaptionShown());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Trace, "tutorial gone"));

    // A restart of the level (the game-over screen's) plays on without the lesson.
    GameManager::Instance->SwitchState("GameOver");
    Frames(2);
    GameManager::Instance->SwitchState("GameInProgress");
    Frames(2);
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(CaptionShown());
}

TEST_F(TutorialGuideTest, LevelTwoHasNoLesson) {
    engine::LogCapture log;
    Play(2);
    EXPECT_FALSE(HintShown());
    EXPECT_FALSE(CaptionShown());
    EXPECT_FALSE(log.Contains(engine::LogLevel::Trace, "tutorial shown"));
}

}  // namespace
