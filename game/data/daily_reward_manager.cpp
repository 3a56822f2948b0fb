#include "game/data/daily_reward_manager.hpp"

#include <algorithm>
#include <charconv>
#include <limits>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "engine/platform/clock.hpp"
#include "engine/platform/preferences.hpp"

namespace Halvane::Scripts::Managers {

namespace {

// Ticks from 0001-01-01 00:00:00 to 1970-01-01 00:00:00 (UTC).
constexpr std::int64_t kTicksAtUnixEpoch = 621'355'968'000'000'000;
constexpr std::uint64_t kTicksMask = (std::uint64_t{1} << 62) - 1;
constexpr std::uint64_t kLocalKind = std::uint64_t{1} << 63;

DailyRewardManager::Clock& ClockSlot() {
    static DailyRewardManager::Clock clock;
    return clock;
}

}  // namespace

DailyRewardManager::DateTime DailyRewardManager::Now() {
    if (const Clock& clock = ClockSlot()) return clock();
    // The game's clock: the system's, or the one a seeded run or --clock set.
    return std::chrono::time_point_cast<Ticks>(engine::Clock::Now());
}

void DailyRewardManager::SetClock(Clock clock) { ClockSlot() = std::move(clock); }

std::int64_t DailyRewardManager::EncodeTime(DateTime time) {
    const std::int64_t ticks = time.time_since_epoch().count() + kTicksAtUnixEpoch;
    return static_cast<std::int64_t>((static_cast<std::uint64_t>(ticks) & kTicksMask) | kLocalKind);
}

DailyRewardManager::DateTime DailyRewardManager::DecodeTime(std::int64_t value) {
    // Whatever the kind bits say, the low 62 bits are the ticks.
    const auto ticks = static_cast<std::int64_t>(static_cast<std::uint64_t>(value) & kTicksMask);
    return DateTime(Ticks(ticks - kTicksAtUnixEpoch));
}

std::optional<std::int64_t> DailyRewardManager::ParseStoredTime(std::string_view text) {
    std::int64_t value = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, value);
    if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
    return value;
}

DailyRewardManager::Ticks DailyRewardManager::RewardInterval() const {
    std::int64_t seconds = std::int64_t{RewardIntervalHours} * 3600 + std::int64_t{RewardIntervalMinutes} * 60 +
                           RewardIntervalSeconds;
    // Ten thousand years either way: far past any real interval, and the tick count can't overflow.
    constexpr std::int64_t kLimit = std::int64_t{10'000} * 366 * 24 * 3600;
    seconds = std::clamp(seconds, -kLimit, kLimit);
    return std::chrono::duration_cast<Ticks>(std::chrono::seconds(seconds));
}

DailyRewardManager::DateTime DailyRewardManager::NextRewardTime() const { return GetNextRewardTime(); }

DailyRewardManager::Ticks DailyRewardManager::TimeUntilReward() const { return NextRewardTime() - Now(); }

bool DailyRewardManager::CanRewardNow() const { return TimeUntilReward() <= Ticks::zero(); }

int DailyRewardManager::GetRandomReward() const {
    // The shared generator's integer range leaves out its upper end; the reward includes it.
    if (MaxRewardValue <= MinRewardValue) return MinRewardValue;
    const std::int64_t span = std::int64_t{MaxRewardValue} - MinRewardValue + 1;
    if (span <= std::numeric_limits<int>::max())
        return static_cast<int>(MinRewardValue + engine::Random::Range(0, static_cast<int>(span)));
    return static_cast<int>(MinRewardValue + static_cast<std::int64_t>(engine::Random::NextUInt() % span));
}

void DailyRewardManager::ResetNextRewardTime() { StoreNextRewardTime(Now() + RewardInterval()); }

std::optional<DailyRewardManager::DateTime> DailyRewardManager::StoredRewardTime() const {
    const std::string text = engine::Preferences::Shared().GetString(PpkDailyReward, "");
    if (text.empty()) return std::nullopt;
    const std::optional<std::int64_t> value = ParseStoredTime(text);
    if (value) {
        const DateTime time = DecodeTime(*value);
        if (time >= engine::Clock::kEarliest && time <= engine::Clock::kLatest) return time;
    }
    // A damaged entry counts as no time stored: the next reset writes a good one. Said once,
    // not on every query of a screen that asks each frame.
    if (_reportedBadText != text) {
        _reportedBadText = text;
        const std::string what =
            value ? std::string("is outside the times the game reads, ") + engine::Clock::kRangeText : "is not a number";
        engine::Log::Warning(std::string("The stored ") + PpkDailyReward + " time \"" + text + "\" " + what +
                             "; treating it as not set");
    }
    return std::nullopt;
}

DailyRewardManager::DateTime DailyRewardManager::GetNextRewardTime() const {
    const DateTime latest = Now() + RewardInterval();
    const std::optional<DateTime> stored = StoredRewardTime();
    if (!stored) return latest;
    if (*stored > latest) {
        // The clock went back since the time was stored: the wait starts again from its time
        // instead of lasting until it catches up (years, after a clock set back to 1971).
        StoreNextRewardTime(latest);
        return latest;
    }
    return *stored;
}

void DailyRewardManager::StoreNextRewardTime(DateTime time) {
    // A reward due past the last time the game reads comes at that time, where the clock holds.
    time = std::min<DateTime>(time, engine::Clock::kLatest);
    engine::Preferences& preferences = engine::Preferences::Shared();
    preferences.SetString(PpkDailyReward, std::to_string(EncodeTime(time)));
    preferences.Save();  // logs its own error line when the write fails
}

}  // namespace Halvane::Scripts::Managers
