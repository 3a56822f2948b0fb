// The wall clock the game reads (dates, the time of day). Headless runs use a
// fixed start and advance it with the frames, so a run with a seed replays the same.
#pragma once

#include <chrono>

namespace engine::Clock {

// Now, as the game sees it.
std::chrono::system_clock::time_point Now();
// The millisecond part (0..999) of the current local time.
int LocalMilliseconds();
// From here on the clock reads `start` plus `elapsed()` (used by headless runs; elapsed in seconds).
void SetFixed(std::chrono::system_clock::time_point start, double (*elapsed)());
// Back to the real clock.
void UseRealTime();

}  // namespace engine::Clock
