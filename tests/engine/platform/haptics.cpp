// Haptic impacts: recorded and traced while on, nothing at all while off.
#include "engine/platform/haptics.hpp"

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "tests/support/scoped_state.hpp"

using namespace engine;

// Plays impacts through Haptics and checks the two places where each one shows: the list from
// Impacts() and the trace lines that LogCapture collects, both in playing order. The list and the
// on/off switch belong to Haptics itself and not to an object, so each test opens with a
// ScopedHaptics. Playing while the switch is off must leave both places empty.
TEST(Haptics, ImpactsAreRecordedAndTracedInOrder) {
    testing_support::ScopedHaptics haptics;
    LogCapture log;

    Haptics::PlayLight();
    Haptics::PlayMedium();
    Haptics::PlayHeavy();
    Haptics::Play(HapticType::Light);
    Haptics::Play(HapticType::Heavy);

    EXPECT_EQ(Haptics::Impacts(), (std::vector<HapticType>{HapticType::Light, HapticType::Medium, HapticType::Heavy,
                                                           HapticType::Light, HapticType::Heavy}));
    EXPECT_EQ(log.All(), (std::vector<std::string>{"# haptic light", "# haptic medium", "# haptic heavy", "# haptic light",
                                                   "# haptic heavy"}));

    Haptics::ClearImpacts();
    EXPECT_TRUE(Haptics::Impacts().empty());
}

TEST(Haptics, WhileOffNothingIsRecordedOrTraced) {
    testing_support::ScopedHaptics haptics;
    EXPECT_TRUE(Haptics::Enabled());
    LogCapture log;

    Haptics::SetEnabled(false);
    EXPECT_FALSE(Haptics::Enabled());
    Haptics::PlayLight();
    Haptics::PlayMedium();
    Haptics::PlayHeavy();
    EXPECT_TRUE(Haptics::Impacts().empty());
    EXPECT_TRUE(log.Lines().empty());

    Haptics::SetEnabled(true);
    Haptics::PlayMedium();
    EXPECT_EQ(Haptics::Impacts(), std::vector<HapticType>{HapticType::Medium});
}

TEST(Haptics, ALongGameKeepsOnlyTheLatestImpacts) {
    testing_support::ScopedHaptics haptics;
    // Ten times the bound plus one are played; the size may then lie between half the bound and
    // the bound, which leaves room for dropping old impacts in batches.
    for (std::size_t i = 0; i < 10 * Haptics::kKeptImpacts; ++i) Haptics::PlayLight();
    Haptics::PlayHeavy();
    EXPECT_LE(Haptics::Impacts().size(), Haptics::kKeptImpacts);
    EXPECT_GE(Haptics::Impacts().size(), Haptics::kKeptImpacts / 2);
    EXPECT_EQ(Haptics::Impacts().back(), HapticType::Heavy) << "the latest impact is not the last kept";
}
