#include "engine/platform/clock.hpp"

#include <ctime>

namespace engine::Clock {

namespace {
bool g_fixed = false;
std::chrono::system_clock::time_point g_start;
double (*g_elapsed)() = nullptr;
}  // namespace

std::chrono::system_clock::time_point Now() {
    if (!g_fixed) return std::chrono::system_clock::now();
    const double seconds = g_elapsed ? g_elapsed() : 0.0;
    return g_start + std::chrono::duration_cast<std::chrono::system_clock::duration>(std::chrono::duration<double>(seconds));
}

int LocalMilliseconds() {
    // Time zones shift whole minutes, so the millisecond part is the same in local time.
    const auto since_epoch = Now().time_since_epoch();
    return static_cast<int>(std::chrono::duration_cast<std::chrono::milliseconds>(since_epoch).count() % 1000);
}

void SetFixed(std::chrono::system_clock::time_point start, double (*elapsed)()) {
    g_fixed = true;
    g_start = start;
    g_elapsed = elapsed;
}

void UseRealTime() { g_fixed = false; }

}  // namespace engine::Clock
