// The wall clock the game reads: real, or fixed and advancing with the frames.
#include "engine/platform/clock.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/scoped_state.hpp"

namespace {

// Drives the process-wide Clock while fixed, moved and real, then checks its UTC text in both
// directions. The first two tests share this variable as the elapsed seconds: a lambda hands it to
// the fixed clock at every reading, so assigning it moves time at once. It keeps its value between
// tests, so a test has to assign it before the readings that depend on it.
double g_elapsed = 0.0;

TEST(Clock, AFixedClockStartsWhereItIsToldAndAdvancesWithTheFrames) {
    using namespace std::chrono;
    testing_support::ScopedFixedClock clock(system_clock::time_point(seconds(1798761600)) + milliseconds(250),
                                            [] { return g_elapsed; });
    // Time is the start plus these seconds: 250 ms at 0.0, 750 ms at 0.5, and at 1.0 one more
    // whole second, the 250 ms being cut by the cast.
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

// A set or moved clock goes on at its pace from where it was put: with the frames when
// fixed, in real time otherwise; the real clock takes no setting along when it comes back.
TEST(Clock, SetAndMovedItGoesOnFromThere) {
    using namespace std::chrono;
    const system_clock::time_point start = engine::Clock::ParseUtc("2026-12-24T10:00:00Z").value();
    {
        testing_support::ScopedFixedClock clock(start, [] { return g_elapsed; });
        // The elapsed seconds count from zero, so 10:00:00 plus 2 s plus a day is 10:00:02 on the
        // 25th.
        g_elapsed = 2.0;
        engine::Clock::Advance(hours(24));
        EXPECT_EQ(engine::Clock::FormatUtc(engine::Clock::Now()), "2026-12-25T10:00:02Z");
        engine::Clock::Set(engine::Clock::ParseUtc("2027-01-01T00:00:00Z").value());
        EXPECT_EQ(engine::Clock::FormatUtc(engine::Clock::Now()), "2027-01-01T00:00:00Z");
        // The clock was set at 2.0 elapsed, so 3.0 is one second past that setting, not three.
        g_elapsed = 3.0;
        EXPECT_EQ(engine::Clock::FormatUtc(engine::Clock::Now()), "2027-01-01T00:00:01Z");
        engine::Clock::Advance(-minutes(90));
        EXPECT_EQ(engine::Clock::FormatUtc(engine::Clock::Now()), "2026-12-31T22:30:01Z");
    }
    // The fixed clock ended with the block, so this shifts real time by two days.
    engine::Clock::Advance(hours(-48));
    EXPECT_NEAR(duration<double>(system_clock::now() - engine::Clock::Now()).count(), 48 * 3600.0, 2.0);
    engine::Clock::Set(start);
    EXPECT_LT(std::abs(duration<double>(engine::Clock::Now() - start).count()), 2.0);
    engine::Clock::UseRealTime();
    EXPECT_LT(std::abs(duration<double>(engine::Clock::Now() - system_clock::now()).count()), 2.0);
}

TEST(Clock, WritesUtcToTheSecond) {
    // The 999 ms are cut off, not rounded up to :06.
    auto time = std::chrono::system_clock::from_time_t(1738346645) + std::chrono::milliseconds(999);
    EXPECT_EQ(engine::Clock::FormatUtc(time), "2025-01-31T18:04:05Z");
    EXPECT_EQ(engine::Clock::FormatUtc(std::chrono::system_clock::from_time_t(0)), "1970-01-01T00:00:00Z");
}

TEST(Clock, ReadsUtcTimesOfExactlyOneForm) {
    using namespace std::chrono;
    EXPECT_EQ(engine::Clock::ParseUtc("2027-01-01T00:00:00Z"), system_clock::time_point(seconds(1798761600)));
    EXPECT_EQ(engine::Clock::FormatUtc(system_clock::time_point(seconds(1798761600)) + milliseconds(999)),
              "2027-01-01T00:00:00Z");
    EXPECT_TRUE(engine::Clock::ParseUtc("2028-02-29T23:59:59Z"));
    // Widths, punctuation, calendar and time ranges all count: 2027 has no 29 February, second 60
    // is refused, and a sign cannot stand in for a digit.
    for (const char* bad : {"", "2027-01-01", "2027-01-01T00:00:00", "2027-01-01 00:00:00Z", "2027-1-01T00:00:00Z",
                            "2027-02-29T00:00:00Z", "2027-13-01T00:00:00Z", "2027-01-00T00:00:00Z",
                            "2027-01-01T24:00:00Z", "2027-01-01T00:60:00Z", "2027-01-01T00:00:60Z",
                            "1969-12-31T23:59:59Z", "2027-01-01T00:00:00z", "+027-01-01T00:00:00Z"})
        EXPECT_FALSE(engine::Clock::ParseUtc(bad)) << bad;
}

}  // namespace
