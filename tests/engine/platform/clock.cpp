// The wall clock the game reads: real, or fixed and advancing with the frames.
#include "engine/platform/clock.hpp"

#include <gtest/gtest.h>

#include "tests/support/scoped_state.hpp"

namespace {

double g_elapsed = 0.0;

TEST(Clock, AFixedClockStartsWhereItIsToldAndAdvancesWithTheFrames) {
    using namespace std::chrono;
    testing_support::ScopedFixedClock clock(system_clock::time_point(seconds(1798761600)) + milliseconds(250),
                                            [] { return g_elapsed; });
    g_elapsed = 0.0;
    EXPECT_EQ(engine::Clock::LocalMilliseconds(), 250);
    g_elapsed = 0.5;
    EXPECT_EQ(engine::Clock::LocalMilliseconds(), 750);
    g_elapsed = 1.0;
    EXPECT_EQ(duration_cast<seconds>(engine::Clock::Now().time_since_epoch()).count(), 1798761601);
    engine::Clock::UseRealTime();
    const auto real = system_clock::now();
    EXPECT_LT(duration_cast<seconds>(engine::Clock::Now() - real).count(), 2);
}

}  // namespace
