// The timed reward: the stored next-reward time, its text form, the interval,
// the random amount, and a time that survives restarts and time-zone changes.
#include "game/data/daily_reward_manager.hpp"

#include <cstdlib>
#include <ctime>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/preferences.hpp"
#include "tests/game/data/data_test_support.hpp"
#include "tests/support/scoped_state.hpp"

using namespace engine;
using Halvane::Scripts::Managers::DailyRewardManager;
using namespace std::chrono_literals;

namespace {

using DateTime = DailyRewardManager::DateTime;
using Ticks = DailyRewardManager::Ticks;

// 2025-01-31 18:04:05 UTC.
const DateTime kStart = DateTime(std::chrono::duration_cast<Ticks>(std::chrono::seconds(1738346645)));

// Puts the manager on a clock that the tests set by hand: a test assigns now, and the next
// question to the manager is answered for that moment. No test has to wait for real time to pass.
class DailyRewardManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The function reads the member at each call, so a later assignment to now takes effect
        // without setting the clock again.
        DailyRewardManager::SetClock([this] { return now; });
        manager = DailyRewardManager::Instance();
    }
    // The clock is static and holds a pointer to this fixture. Left in place, it would be called
    // after the fixture is gone.
    void TearDown() override { DailyRewardManager::SetClock({}); }

    data_test::TempDataFolder data;
    World world;
    DateTime now = kStart;
    DailyRewardManager* manager = nullptr;
};

TEST(DailyRewardTimeTest, TheStoredTextIsUtcTicksSinceYearOneMarkedLocal) {
    // Ticks of 2025-01-31 18:04:05 since 0001-01-01: 638739434450000000; with bit 63 set.
    EXPECT_EQ(DailyRewardManager::EncodeTime(kStart), -8584632602404775808LL);
    // With bit 63 set the number is negative as a signed value: 638739434450000000 -
    // 9223372036854775808 = -8584632602404775808.
    EXPECT_EQ(DailyRewardManager::DecodeTime(-8584632602404775808LL), kStart);
    // The UNIX epoch, and a value marked UTC instead of local: the low 62 bits are the instant either way.
    const DateTime epoch{};
    // The sum is made in unsigned arithmetic, where bit 63 is an ordinary bit, and cast to signed
    // only at the end.
    EXPECT_EQ(DailyRewardManager::EncodeTime(epoch), static_cast<std::int64_t>(621355968000000000ULL | (1ULL << 63)));
    EXPECT_EQ(DailyRewardManager::DecodeTime(static_cast<std::int64_t>(638739434450000000ULL | (1ULL << 62))), kStart);
}

// The whole text must be the number: spaces, a plus sign, a prefix or a fraction refuse it. The
// last bad text is one below the smallest 64-bit value and is refused, not clamped.
TEST(DailyRewardTimeTest, OnlyAWholeSigned64BitDecimalIsAStoredTime) {
    EXPECT_EQ(DailyRewardManager::ParseStoredTime("-8584632602404775808"), -8584632602404775808LL);
    EXPECT_EQ(DailyRewardManager::ParseStoredTime("42"), 42);
    for (const char* bad : {"", " 42", "42 ", "4 2", "+42", "0x10", "12.5", "tomorrow", "-9223372036854775809"})
        EXPECT_FALSE(DailyRewardManager::ParseStoredTime(bad)) << '"' << bad << '"';
}

// Without a stored time the next reward is counted from the current moment at each call, so it
// moves along with the clock. Even 30 hours later it is still 6 hours away; only a reset starts a
// countdown.
TEST_F(DailyRewardManagerTest, WithNoTimeStoredTheRewardIsAlwaysAFullIntervalAway) {
    for (std::chrono::seconds later : {0s, 1s, std::chrono::seconds(6h), std::chrono::seconds(30h)}) {
        now = kStart + later;
        EXPECT_EQ(manager->TimeUntilReward(), Ticks(6h));
        EXPECT_FALSE(manager->CanRewardNow());
        EXPECT_EQ(manager->NextRewardTime(), now + Ticks(6h));
    }
    EXPECT_FALSE(Preferences::Shared().HasKey("DAILY_REWARD")) << "asking stores nothing";
}

TEST_F(DailyRewardManagerTest, AfterAResetTheRewardComesOnceTheIntervalHasPassedAndStays) {
    manager->ResetNextRewardTime();
    EXPECT_EQ(Preferences::Shared().GetString("DAILY_REWARD"),
              std::to_string(DailyRewardManager::EncodeTime(kStart + Ticks(6h))));
    struct Moment {
        std::chrono::seconds after;
        bool can;
    };
    // The boundary belongs to the reward: one second before 6 h it can't be given, at exactly 6 h
    // it can. The remaining time isn't cut off at zero, so 72 h after the reset it is 6 - 72 = -66
    // h.
    for (Moment moment : {Moment{0s, false}, Moment{6h - 1s, false}, Moment{6h, true}, Moment{6h + 1s, true},
                          Moment{72h, true}}) {
        now = kStart + moment.after;
        EXPECT_EQ(manager->CanRewardNow(), moment.can) << moment.after.count() << " s after the reset";
        EXPECT_EQ(manager->TimeUntilReward(), Ticks(6h) - Ticks(moment.after));
    }
    // The clock stands at 72 h here, so the next reward is due at 78 h. Missed intervals aren't
    // made up for.
    manager->ResetNextRewardTime();  // the reward was given: the next one is an interval from now
    EXPECT_FALSE(manager->CanRewardNow());
    EXPECT_EQ(manager->TimeUntilReward(), Ticks(6h));
}

TEST_F(DailyRewardManagerTest, TheIntervalIsHoursMinutesAndSecondsTogether) {
    manager->RewardIntervalHours = 1;
    manager->RewardIntervalMinutes = 30;
    manager->RewardIntervalSeconds = 15;
    EXPECT_EQ(manager->RewardInterval(), Ticks(1h + 30min + 15s));
    manager->ResetNextRewardTime();
    EXPECT_EQ(manager->NextRewardTime(), kStart + Ticks(1h + 30min + 15s));
}

TEST_F(DailyRewardManagerTest, AResetIsOnDiskAtOnceAndSurvivesARestartAndATimeZoneChange) {
    manager->ResetNextRewardTime();
    const DateTime next = manager->NextRewardTime();

    // Read through a separate store, so the value must have reached the file without any explicit
    // save by the test.
    Preferences fromDisk(data.Path());
    ASSERT_TRUE(fromDisk.Load());
    EXPECT_EQ(fromDisk.GetString("DAILY_REWARD"), std::to_string(DailyRewardManager::EncodeTime(next)));

    // A restart: the shared store is read again from the file.
    DataFolder::SetOverride(data.Path() / "elsewhere");
    // The key's absence proves that the shared store let go of its values when the folder changed.
    // Once the folder is switched back, the time can come only from the file.
    EXPECT_FALSE(Preferences::Shared().HasKey("DAILY_REWARD"));
    DataFolder::SetOverride(data.Path());
    EXPECT_EQ(manager->NextRewardTime(), next);

    for (const char* zone : {"Asia/Tokyo", "America/Los_Angeles", "UTC"}) {
        // The stored instant is UTC, so the local zone must change neither the time nor the
        // countdown.
        testing_support::ScopedEnv timeZone("TZ", zone);
        EXPECT_EQ(manager->NextRewardTime(), next) << zone;
        EXPECT_EQ(manager->TimeUntilReward(), Ticks(6h)) << zone;
    }
}

TEST_F(DailyRewardManagerTest, AnUnreadableStoredTimeCountsAsNoneAndIsReportedOnce) {
    Preferences::Shared().SetString("DAILY_REWARD", "next tuesday");
    LogCapture log;
    EXPECT_EQ(manager->TimeUntilReward(), Ticks(6h));
    EXPECT_FALSE(manager->CanRewardNow());
    // Both calls above meet the bad text, yet there is one warning.
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u) << "a screen asking every frame doesn't flood the log";
    manager->ResetNextRewardTime();
    now = kStart + 6h;
    EXPECT_TRUE(manager->CanRewardNow()) << "the next reset writes a good time";
    EXPECT_EQ(log.Texts(LogLevel::Warning).size(), 1u);
}

// A stored time outside the times the game reads (the 64-bit extremes, year 1, 2200) is
// damaged like one that is no number: said once, a full interval away, nothing overflows.
TEST_F(DailyRewardManagerTest, AStoredTimeOutsideTheRangeCountsAsNoneAndIsReportedOnce) {
    const DateTime in2200{std::chrono::duration_cast<Ticks>(std::chrono::seconds(7'258'118'400))};
    for (const std::string& text : {std::string("9223372036854775807"), std::string("-9223372036854775807"),
                                    std::string("-9223372036854775808"), std::string("0"),
                                    std::to_string(DailyRewardManager::EncodeTime(in2200))}) {
        Preferences::Shared().SetString("DAILY_REWARD", text);
        LogCapture log;
        EXPECT_FALSE(manager->StoredRewardTime()) << text;
        EXPECT_EQ(manager->TimeUntilReward(), Ticks(6h)) << text;
        EXPECT_FALSE(manager->CanRewardNow()) << text;
        EXPECT_EQ(log.Texts(LogLevel::Warning),
                  std::vector<std::string>{"The stored DAILY_REWARD time \"" + text +
                                           "\" is outside the times the game reads, 1970-01-01T00:00:00Z to "
                                           "2199-12-31T23:59:59Z; treating it as not set"})
            << text;
        EXPECT_EQ(Preferences::Shared().GetString("DAILY_REWARD"), text) << "a damaged entry waits for the reset";
    }
}

// The clock set back (or the entry edited): a stored time more than one interval ahead of
// now is stored again as one interval from now, and the wait counts down from there.
TEST_F(DailyRewardManagerTest, TheWaitIsNeverLongerThanOneInterval) {
    manager->ResetNextRewardTime();
    const std::string stored = Preferences::Shared().GetString("DAILY_REWARD");
    now = kStart - Ticks(1s);  // a second back: a second more than the interval
    EXPECT_EQ(manager->TimeUntilReward(), Ticks(6h));
    EXPECT_EQ(Preferences::Shared().GetString("DAILY_REWARD"),
              std::to_string(DailyRewardManager::EncodeTime(now + Ticks(6h))));
    now = DateTime(std::chrono::duration_cast<Ticks>(std::chrono::seconds(31'536'000)));  // 1971-01-01
    LogCapture log;
    EXPECT_EQ(manager->TimeUntilReward(), Ticks(6h));
    now += Ticks(1h);
    EXPECT_EQ(manager->TimeUntilReward(), Ticks(5h)) << "it counts down";
    EXPECT_TRUE(log.Texts(LogLevel::Warning).empty()) << "a clock set back is no damage";

    // Exactly one interval ahead stays as it is, and nothing is written.
    Preferences::Shared().SetString("DAILY_REWARD", stored);
    now = kStart;
    EXPECT_EQ(manager->TimeUntilReward(), Ticks(6h));
    EXPECT_EQ(Preferences::Shared().GetString("DAILY_REWARD"), stored);
}

// Near the end of the range the next reward comes at the last time the game reads, where
// its clock holds, so what is stored always reads back.
TEST_F(DailyRewardManagerTest, ARewardDuePastTheRangeIsStoredAtItsEnd) {
    const DateTime last{std::chrono::duration_cast<Ticks>(std::chrono::seconds(7'258'118'399))};
    now = last - Ticks(1h);
    manager->ResetNextRewardTime();
    EXPECT_EQ(manager->StoredRewardTime(), last);
    EXPECT_EQ(manager->TimeUntilReward(), Ticks(1h));
}

TEST_F(DailyRewardManagerTest, TheRandomRewardCoversTwentyToFiftyBothIncluded) {
    // A fixed seed makes the draws the same on each run, so the test can't fail by chance.
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 3000; ++i) seen.insert(manager->GetRandomReward());
    EXPECT_EQ(*seen.begin(), 20);
    EXPECT_EQ(*seen.rbegin(), 50);
    // 20 to 50 with both ends is 50 - 20 + 1 = 31 values. An upper bound left out would give 30,
    // ending at 49.
    EXPECT_EQ(seen.size(), 31u) << "every value in between comes up";
    EXPECT_EQ(manager->GetDefaultReward(), 30);
}

TEST_F(DailyRewardManagerTest, RandomRewardsAtTheEdgesOfTheRange) {
    Random::InitState(11);
    manager->MinRewardValue = manager->MaxRewardValue = 5;
    EXPECT_EQ(manager->GetRandomReward(), 5);
    // This range holds 2^32 values, a count that doesn't fit in 32 bits, signed or unsigned, so
    // the width has to be computed in a wider type.
    manager->MinRewardValue = INT_MIN;
    manager->MaxRewardValue = INT_MAX;
    for (int i = 0; i < 100; ++i) (void)manager->GetRandomReward();  // no overflow on the widest range
    // The maximum is still INT_MAX from above. Adding one to it to get an exclusive bound would
    // overflow an int.
    manager->MinRewardValue = INT_MAX - 1;
    std::set<int> seen;
    for (int i = 0; i < 100; ++i) seen.insert(manager->GetRandomReward());
    EXPECT_EQ(seen, (std::set<int>{INT_MAX - 1, INT_MAX}));
}

}  // namespace
