// DailyRewardManager: when the next timed reward becomes available, and how
// much it gives. The time lives in the preferences store under "DAILY_REWARD",
// so it survives reloads and restarts; every query reads the store afresh and
// every change is written to disk at once (a player who got a reward must not
// get it again after a crash).
//
// The stored text is a signed 64-bit decimal: the low 62 bits count 100 ns ticks
// of the instant in UTC since 0001-01-01 00:00:00, and bit 63 marks the value as
// a local time (so the text is negative). Keeping the instant means a change of
// the device's time zone doesn't move the reward.
//
// A stored text that is no number, or no time the game reads (engine/platform/clock.hpp),
// is damaged: said once, and treated as no time stored. A stored time more than one
// interval ahead of now means the clock was set back since (or the file was edited):
// the wait starts again from now, so it is never longer than one interval.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "game/framework/persistent_singleton.hpp"

namespace Halvane::Scripts::Managers {

class DailyRewardManager : public PersistentSingleton<DailyRewardManager> {
public:
    // 100 ns ticks, the unit of the stored time.
    using Ticks = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>;
    // An instant with tick precision; the range covers years 0001 to 9999.
    using DateTime = std::chrono::time_point<std::chrono::system_clock, Ticks>;
    // Where "now" comes from.
    using Clock = std::function<DateTime()>;

    // Preferences key of the next reward time.
    static constexpr const char* PpkDailyReward = "DAILY_REWARD";

    bool Disable = false;               // for the scene data; nothing reads it
    std::int32_t RewardIntervalHours = 6;
    std::int32_t RewardIntervalMinutes = 0;
    std::int32_t RewardIntervalSeconds = 0;
    std::int32_t DefaultRewardValue = 30;
    std::int32_t MinRewardValue = 20;   // lowest random reward, included
    std::int32_t MaxRewardValue = 50;   // highest random reward, included

    // When the next reward is available: the stored time, or now + the interval when
    // none is stored (nothing is stored then) or the stored one is later than that
    // (which is stored then).
    DateTime NextRewardTime() const;
    // The stored time as it reads, or nothing when none is stored or it is damaged (said once).
    std::optional<DateTime> StoredRewardTime() const;
    // NextRewardTime - now; negative once it has passed.
    Ticks TimeUntilReward() const;
    // True when TimeUntilReward is zero or negative.
    bool CanRewardNow() const;
    // A random amount from MinRewardValue to MaxRewardValue, both included (shared generator).
    int GetRandomReward() const;
    // DefaultRewardValue.
    int GetDefaultReward() const { return DefaultRewardValue; }
    // Stores now + the interval as the next reward time (at most the last time the game reads)
    // and saves the store.
    void ResetNextRewardTime();

    // Hours + minutes + seconds of the interval.
    Ticks RewardInterval() const;

    // The current time, from the game's clock (engine::Clock) unless a test set another.
    static DateTime Now();
    // Replaces the clock (an empty one goes back to the game's clock).
    static void SetClock(Clock clock);

    // The stored text of a time, and back; none for a text that isn't a 64-bit decimal.
    static std::int64_t EncodeTime(DateTime time);
    static DateTime DecodeTime(std::int64_t value);
    static std::optional<std::int64_t> ParseStoredTime(std::string_view text);

    template <class B> static void Reflect(B& t) {
        t.Field("Disable", &DailyRewardManager::Disable);
        t.Field("RewardIntervalHours", &DailyRewardManager::RewardIntervalHours);
        t.Field("RewardIntervalMinutes", &DailyRewardManager::RewardIntervalMinutes);
        t.Field("RewardIntervalSeconds", &DailyRewardManager::RewardIntervalSeconds);
        t.Field("DefaultRewardValue", &DailyRewardManager::DefaultRewardValue);
        t.Field("MinRewardValue", &DailyRewardManager::MinRewardValue);
        t.Field("MaxRewardValue", &DailyRewardManager::MaxRewardValue);
        t.Operation("ResetNextRewardTime", &DailyRewardManager::ResetNextRewardTime);
    }

private:
    DateTime GetNextRewardTime() const;
    // (The store is the game's, not this manager's: a const query may put a clock set back right.)
    static void StoreNextRewardTime(DateTime time);

    mutable std::string _reportedBadText;  // the unreadable stored text already warned about
};

}  // namespace Halvane::Scripts::Managers
