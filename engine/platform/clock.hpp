// The wall clock the game reads (dates, the time of day). Headless runs use a
// fixed start and advance it with the frames, so a run with a seed replays the same.
// A run may also be started at a set moment (`bobbin --clock`), and a play script may
// move the clock on or back (`clock +1d`, `clock 2026-12-27T09:00:00Z`).
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace engine::Clock {

// Now, as the game sees it.
std::chrono::system_clock::time_point Now();
// The millisecond part (0..999) of the current local time.
int LocalMilliseconds();
// From here on the clock reads `start` plus `elapsed()` (used by headless runs; elapsed in seconds).
void SetFixed(std::chrono::system_clock::time_point start, double (*elapsed)());
// Back to the real clock.
void UseRealTime();
// From here on the clock reads `now` at this moment and goes on from there at its pace
// (the frames' for a fixed clock, real time otherwise).
void Set(std::chrono::system_clock::time_point now);
// Moves the clock on by `by` (back when negative); it goes on at its pace from there.
void Advance(std::chrono::system_clock::duration by);

// A UTC moment written "YYYY-MM-DDTHH:MM:SSZ" (e.g. "2026-12-24T10:00:00Z"): exactly that form,
// a real date of the years 1970 to 9999 and a real time; nothing otherwise.
std::optional<std::chrono::system_clock::time_point> ParseUtc(std::string_view text);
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
// The moment of those fields; nothing when they name no real date (a year below 0 included)
// or no real time of day.
std::optional<std::chrono::system_clock::time_point> JoinUtc(const UtcFields& fields);
// The decimal digits of text[from, from + count) as a number; -1 when any is not a digit
// (the text must hold them).
int ReadDigits(std::string_view text, std::size_t from, std::size_t count);

}  // namespace engine::Clock
