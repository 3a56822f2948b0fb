// The wall clock the game reads (dates, the time of day). Headless runs use a
// fixed start and advance it with the frames, so a run with a seed replays the same.
// A run may also be started at a set moment (`bobbin --clock`), and a play script may
// move the clock on or back (`clock +1d`, `clock 2026-12-27T09:00:00Z`).
//
// Every moment the game reads, writes or is given lies from kEarliest to kLatest
// (1970-01-01T00:00:00Z to 2199-12-31T23:59:59Z). Moments are nanoseconds in 64 bits,
// which end in April 2262: the range leaves room above it for every wait and move the
// game adds (ten minutes, six hours, ten years), so nothing added to a moment of the
// range can overflow. A clock that would leave it holds at its end instead: a system
// clock set to 2300 reads kLatest, a fixed clock stops there.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>

namespace engine::Clock {

// The first and the last moment of the range, to the second.
inline constexpr std::chrono::sys_seconds kEarliest{std::chrono::seconds(0)};            // 1970-01-01T00:00:00Z
inline constexpr std::chrono::sys_seconds kLatest{std::chrono::seconds(7'258'118'399)};  // 2199-12-31T23:59:59Z
// The range as the error lines name it: "... is outside the times the game reads, " + kRangeText.
inline constexpr const char* kRangeText = "1970-01-01T00:00:00Z to 2199-12-31T23:59:59Z";

// True for a moment from kEarliest to kLatest, both included.
bool InRange(std::chrono::system_clock::time_point moment);
// The moment `millis` milliseconds after 1970-01-01T00:00:00Z (UTC), when it is in the range.
std::optional<std::chrono::system_clock::time_point> FromMilliseconds(std::int64_t millis);

// Now, as the game sees it; always in the range.
std::chrono::system_clock::time_point Now();
// The millisecond part (0..999) of the current local time.
int LocalMilliseconds();
// From here on the clock reads `start` plus `elapsed()` (used by headless runs; elapsed in
// seconds). A start outside the range is taken as the nearer end of it.
void SetFixed(std::chrono::system_clock::time_point start, double (*elapsed)());
// Back to the real clock.
void UseRealTime();
// From here on the clock reads `now` at this moment and goes on from there at its pace
// (the frames' for a fixed clock, real time otherwise). A moment outside the range is
// refused (false) and the clock goes on as it was.
bool Set(std::chrono::system_clock::time_point now);
// Moves the clock on by `by` (back when negative); it goes on at its pace from there.
// A move that would leave the range is refused (false) and the clock goes on as it was.
bool Advance(std::chrono::system_clock::duration by);

// A UTC moment written "YYYY-MM-DDTHH:MM:SSZ" (e.g. "2026-12-24T10:00:00Z"): exactly that form,
// a real date and time of the range; nothing otherwise. *outsideRange (when given) says
// whether it was nothing for a moment written right but outside the range.
std::optional<std::chrono::system_clock::time_point> ParseUtc(std::string_view text, bool* outsideRange = nullptr);
// The same form back, whole seconds.
std::string FormatUtc(std::chrono::system_clock::time_point moment);

// A UTC moment's calendar date and time of day, to the whole second: what the texts the
// game reads and writes are made of, in whatever order and separators they use.
struct UtcFields {
    int year = 1970;
    int month = 1;   // 1..12
    int day = 1;     // 1..31
    int hour = 0;    // 0..23
    int minute = 0;  // 0..59
    int second = 0;  // 0..59
};
UtcFields SplitUtc(std::chrono::system_clock::time_point moment);
// The moment of those fields; nothing when they name no real date or no real time of day,
// or a moment outside the range (which *outsideRange, when given, tells apart).
std::optional<std::chrono::system_clock::time_point> JoinUtc(const UtcFields& fields, bool* outsideRange = nullptr);
// The decimal digits of text[from, from + count) as a number; -1 when any is not a digit
// (the text must hold them).
int ReadDigits(std::string_view text, std::size_t from, std::size_t count);

namespace testing {
// From here on the real clock reads `time` (seconds and nanoseconds since 1970, UTC)
// instead of the system's, as a machine whose clock was set there would; nothing
// reads the system's again.
void SetSystemTime(std::optional<std::timespec> time);
}  // namespace testing

}  // namespace engine::Clock
