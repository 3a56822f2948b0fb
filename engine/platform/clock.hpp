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

}  // namespace engine::Clock
