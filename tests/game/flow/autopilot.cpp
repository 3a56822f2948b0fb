// The bot plays a new player's first levels in the real main scene, the daily calendar
// up over the start screen first, on frames of every length a machine gives it: a busy
// machine's frames advance the game by up to a third of a second each.
#include "game/flow/autopilot.hpp"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/world.hpp"
#include "engine/platform/data_folder.hpp"
#include "game/data/data_manager.hpp"
#include "game/flow/game_manager.hpp"
#include "engine/core/log.hpp"
#include "tests/support/game_scene.hpp"
#include "tests/support/param_names.hpp"
#include "tests/support/recorder.hpp"
#include "tests/support/scoped_state.hpp"

namespace {

struct FrameCase {
    const char* what;
    float frame;  // seconds a frame advances the game
    friend void PrintTo(const FrameCase& c, std::ostream* os) { *os << c.what; }
};

class BotFrames : public ::testing::TestWithParam<FrameCase> {
protected:
    testing_support::ScopedDataFolder folder{testing_support::MakeTempDir()};
    testing_support::ScopedPublisher publisher;
    testing_support::ScopedLayerNames layers;
};

TEST_P(BotFrames, ClosesTheCalendarOnceAndWinsItsLevels) {
    const FrameCase& c = GetParam();
    engine::World world;
    ASSERT_TRUE(testing_support::SetUpGameSceneWorld(world));
    world.AddSystem<Autopilot>(2);
    ASSERT_TRUE(world.LoadMainScene((engine::Resources::AssetsRoot() / "scenes" / "Main.json").string()));

    engine::LogCapture log;
    bool calendar = false;
    // Two levels take the bot well under a minute of game time at any frame length.
    const int frames = static_cast<int>(120.0f / c.frame);
    for (int i = 0; i < frames && !world.QuitRequested(); ++i) {
        world.Step(c.frame);
        calendar |= world.Find(Autopilot::kPopupClose) != nullptr;
    }
    EXPECT_TRUE(calendar) << "a new player's first start shows the calendar";
    ASSERT_TRUE(world.QuitRequested()) << c.what << ": the bot never finished";
    EXPECT_EQ(world.QuitStatus(), 0) << c.what << ": " << testing::PrintToString(log.Texts(engine::LogLevel::Error));
    engine::ActiveWorld inUse(world);
    EXPECT_EQ(Halvane::Scripts::Managers::DataManager::Instance()->Level, 3) << c.what << ": two levels won and saved";
}

INSTANTIATE_TEST_SUITE_P(Lengths, BotFrames,
                         ::testing::Values(FrameCase{"a phone's 60 a second", 1.0f / 60.0f},
                                           FrameCase{"10 a second", 0.1f}, FrameCase{"a quarter of a second", 0.25f},
                                           FrameCase{"the longest a frame advances", 1.0f / 3.0f}),
                         testing_support::NamedByWhat());

}  // namespace
