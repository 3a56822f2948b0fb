// The play screen's hint on the real main scene, pressed at its place on the screen: with
// coins banked, each press points the tutorial's hand at the next tap of a fewest winning
// order from the board as it stands, and a player who taps where the hand points wins the
// level in its fewest taps, whatever was tapped before; each hint takes its price. Without
// the coins the hint says so and takes none.
#include <gtest/gtest.h>

#include <string>

#include "engine/app/world_pointer.hpp"
#include "engine/core/world.hpp"
#include "engine/ui/text_label.hpp"
#include "game/data/data_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "game/flow/hint_button.hpp"
#include "game/flow/tutorial_guide.hpp"
#include "game/flow/win_state.hpp"
#include "game/puzzle/scissor.hpp"
#include "tests/support/game_scene.hpp"
#include "tests/support/param_names.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"
#include "tests/support/taps.hpp"

namespace {

using Halvane::Scripts::Managers::DataManager;

class HintTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(testing_support::SetUpGameSceneWorld(world)); }
    // Level `level` in play with `coins` banked.
    void Play(int level, int coins) {
        ASSERT_TRUE(testing_support::StartMainScene(world, level));
        DataManager::Instance()->Coins = coins;
        ASSERT_TRUE(testing_support::TapOn(world, "StartButton"));
        Seconds(0.6f);
    }
    void Seconds(float seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) world.Step(1.0f / 60.0f);
    }
    void Hint() {
        ASSERT_TRUE(testing_support::TapOn(world, "HintButton"));
        Seconds(0.1f);
    }
    const Scissor* Pointed() {
        const TutorialGuide* guide = world.FindFirstObjectOfType<TutorialGuide>();
        return guide ? guide->Pointed() : nullptr;
    }
    // A press on a scissor's point on the screen, then the board's time to come to rest.
    void TapScissor(const Scissor& scissor) {
        testing_support::TapAt(world, *engine::WorldPointer::ScreenPointOf(world, *scissor.Object()));
        Seconds(2.5f);
    }
    Scissor* Named(const std::string& name) {
        for (Scissor* s : world.FindObjectsOfType<Scissor>())
            if (s->Object()->Name() == name && !s->hasSend) return s;
        return nullptr;
    }
    bool Won() { return GameManager::Instance->CurrentState->GetName() == "Win"; }
    // Follows the hints to the win; the number of hints it took.
    int FollowHints() {
        int hints = 0;
        for (; hints < 12 && !Won(); ++hints) {
            Hint();
            const Scissor* pointed = Pointed();
            if (!pointed) break;
            EXPECT_TRUE(world.FindFirstObjectOfType<TutorialGuide>()->_hint->ActiveInHierarchy()) << "no hand";
            TapScissor(*pointed);
            EXPECT_EQ(Pointed(), nullptr) << "the hand stayed after its tap";
            Seconds(1.0f);
        }
        return hints;
    }

    testing_support::ScopedLayerNames layers;
    testing_support::ScopedPublisher publisher;
    testing_support::ScopedHaptics haptics;
    testing_support::ScopedDataFolder data{testing_support::MakeTempDir()};
    engine::World world;
};

struct FollowCase {
    const char* what;
    int level;               // the player's level (template level - 1)
    const char* firstTap;    // tapped before any hint ("" for none)
    int hints;               // the hints then needed to the win
};

class HintFollowing : public HintTest, public ::testing::WithParamInterface<FollowCase> {};

TEST_P(HintFollowing, TappingWhereTheHandPointsWinsFromTheBoardAsItStands) {
    const FollowCase& c = GetParam();
    Play(c.level, 1000);
    if (*c.firstTap) {
        ASSERT_NE(Named(c.firstTap), nullptr);
        TapScissor(*Named(c.firstTap));
    }
    const int hints = FollowHints();
    EXPECT_TRUE(Won()) << "the hints did not win the level";
    EXPECT_EQ(hints, c.hints);
    EXPECT_EQ(DataManager::Instance()->Coins, 1000 - 25 * c.hints) << "each hint takes its price";
    ASSERT_TRUE(testing_support::TapOn(world, "NextButton"));
    EXPECT_EQ(DataManager::Instance()->Coins, 1000 - 25 * c.hints + WinState::WinCoins(c.level))
        << "NEXT banks the win's coins";
}

// Level 3 (Level2): red, then green, then blue; a wrong first tap (blue turns back) changes
// nothing, a right one leaves two. Level 12 (Level11) has a scissor stacked behind another.
INSTANTIATE_TEST_SUITE_P(
    Table, HintFollowing,
    ::testing::Values(FollowCase{"level 3 from its start", 3, "", 3},
                      FollowCase{"level 3 after a tap that turned back", 3, "Scissor_Blue", 3},
                      FollowCase{"level 3 after the right first tap", 3, "Scissor_Red", 2},
                      FollowCase{"level 12 from its start", 12, "", 5}),
    testing_support::NamedByWhat());

TEST_F(HintTest, TooFewCoinsSaySoAndTakeNone) {
    Play(3, 24);
    Hint();
    EXPECT_EQ(Pointed(), nullptr);
    const engine::SceneObject* message = world.Find("Canvas/GameInProgress/HintMessage");
    ASSERT_NE(message, nullptr) << "no message";
    EXPECT_EQ(message->GetComponent<engine::TextLabel>()->text, HintButton::kTooFewCoins);
    EXPECT_EQ(DataManager::Instance()->Coins, 24);
    EXPECT_EQ(world.Find("Canvas/GameInProgress/HintButton/Price")->GetComponent<engine::TextLabel>()->text, "25")
        << "the price is not on the button";
    Seconds(HintButton::kMessageSeconds + 0.1f);
    EXPECT_EQ(world.Find("Canvas/GameInProgress/HintMessage"), nullptr) << "the message stays";
}

}  // namespace
