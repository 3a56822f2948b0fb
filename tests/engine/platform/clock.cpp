// The wall clock the game reads: real, or fixed and advancing with the frames.
#include "engine/platform/clock.hpp"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "engine/core/log.hpp"

#include "tests/support/scoped_state.hpp"

namespace {

// Checks the game's clock in its two modes, real time and a fixed start plus elapsed seconds, and
// the range of moments it accepts. Fixed clocks get their elapsed seconds from a callback that
// reads this shared variable, so assigning to it stands for frames going by. Its value outlives
// each test, so a test assigns it before reading the clock. Set and Advance shift either mode, and
// the scoped helpers confine a fixed clock or a pretended machine time to their block.
double g_elapsed = 0.0;

TEST(Clock, AFixedClockStartsWhereItIsToldAndAdvancesWithTheFrames) {
    using namespace std::chrono;
    testing_support::ScopedFixedClock clock(system_clock::time_point(seconds(1798761600)) + milliseconds(250),
                                            [] { return g_elapsed; });
    g_elapsed = 0.0;
    EXPECT_EQ(engine::Clock::LocalMilliseconds(), 250);
    g_elapsed = 0.5;
    // Only the part within the second is returned: 250 ms at the start plus 0.5 s of frames gives
    // 750.
    EXPECT_EQ(engine::Clock::LocalMilliseconds(), 750);
    g_elapsed = 1.0;
    // The clock stands at 1798761601.25 s here, and the cast drops the fraction.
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
        // Elapsed time counts from zero, not from the variable's value when the clock is made,
        // which may be left over from an earlier test.
        testing_support::ScopedFixedClock clock(start, [] { return g_elapsed; });
        g_elapsed = 2.0;
        // The move adds to the frames' time and does not replace it: 24 hours and 2 seconds after
        // the start.
        engine::Clock::Advance(hours(24));
        EXPECT_EQ(engine::Clock::FormatUtc(engine::Clock::Now()), "2026-12-25T10:00:02Z");
        // Set takes the elapsed time of this moment as its new zero, so the 2 seconds already
        // passed are not added again; going on to 3.0 below adds just one.
        engine::Clock::Set(engine::Clock::ParseUtc("2027-01-01T00:00:00Z").value());
        EXPECT_EQ(engine::Clock::FormatUtc(engine::Clock::Now()), "2027-01-01T00:00:00Z");
        g_elapsed = 3.0;
        EXPECT_EQ(engine::Clock::FormatUtc(engine::Clock::Now()), "2027-01-01T00:00:01Z");
        // Moving back is allowed, here across a year's end: 00:00:01 less 90 minutes is 22:30:01
        // the day before.
        engine::Clock::Advance(-minutes(90));
        EXPECT_EQ(engine::Clock::FormatUtc(engine::Clock::Now()), "2026-12-31T22:30:01Z");
    }
    // The fixed clock ended with the block above, so this shifts the real one.
    engine::Clock::Advance(hours(-48));
    // The two clocks are read a moment apart, hence a tolerance in place of an exact match.
    EXPECT_NEAR(duration<double>(system_clock::now() - engine::Clock::Now()).count(), 48 * 3600.0, 2.0);
    // Replaces the 48-hour shift; the two do not add up.
    engine::Clock::Set(start);
    EXPECT_LT(std::abs(duration<double>(engine::Clock::Now() - start).count()), 2.0);
    engine::Clock::UseRealTime();
    EXPECT_LT(std::abs(duration<double>(engine::Clock::Now() - system_clock::now()).count()), 2.0);
}

TEST(Clock, WritesUtcToTheSecond) {
    // The 999 ms must be cut off, not rounded up, so the text ends in :05 and not :06.
    auto time = std::chrono::system_clock::from_time_t(1738346645) + std::chrono::milliseconds(999);
    EXPECT_EQ(engine::Clock::FormatUtc(time), "2025-01-31T18:04:05Z");
    EXPECT_EQ(engine::Clock::FormatUtc(std::chrono::system_clock::from_time_t(0)), "1970-01-01T00:00:00Z");
}

TEST(Clock, ReadsUtcTimesOfExactlyOneForm) {
    using namespace std::chrono;
    // Comparing an optional with a plain value holds only if it has one, so this also checks that
    // the text was read.
    EXPECT_EQ(engine::Clock::ParseUtc("2027-01-01T00:00:00Z"), system_clock::time_point(seconds(1798761600)));
    EXPECT_EQ(engine::Clock::FormatUtc(system_clock::time_point(seconds(1798761600)) + milliseconds(999)),
              "2027-01-01T00:00:00Z");
    // 2028 is a leap year; the same day in 2027 is among the refused texts below.
    EXPECT_TRUE(engine::Clock::ParseUtc("2028-02-29T23:59:59Z"));
    // Digits, separators and letter case must match exactly, and each field must exist in the
    // calendar: no month 13, no day 0, no hour 24, no second 60. The 1969 text is well formed but
    // lies before the range.
    for (const char* bad : {"", "2027-01-01", "2027-01-01T00:00:00", "2027-01-01 00:00:00Z", "2027-1-01T00:00:00Z",
                            "2027-02-29T00:00:00Z", "2027-13-01T00:00:00Z", "2027-01-00T00:00:00Z",
                            "2027-01-01T24:00:00Z", "2027-01-01T00:60:00Z", "2027-01-01T00:00:60Z",
                            "1969-12-31T23:59:59Z", "2027-01-01T00:00:00z", "+027-01-01T00:00:00Z"})
        EXPECT_FALSE(engine::Clock::ParseUtc(bad)) << bad;
}

// ---------------------------------------------------------------- the range of times

using std::chrono::system_clock;
const system_clock::time_point kFirst{engine::Clock::kEarliest};
// The range ends on the whole second, so even one millisecond after it is outside.
const system_clock::time_point kLast{engine::Clock::kLatest};

TEST(ClockRange, RunsFrom1970To2199AndEveryWayInReadsIt) {
    EXPECT_EQ(engine::Clock::FormatUtc(kFirst), "1970-01-01T00:00:00Z");
    EXPECT_EQ(engine::Clock::FormatUtc(kLast), "2199-12-31T23:59:59Z");
    struct Case {
        const char* text;
        bool read;     // a moment of the range
        bool outside;  // else: written right, outside the range (or else malformed)
    };
    // Being malformed comes before being outside: 2200-02-30 is no real day and 99999 has a digit
    // too many, so neither counts as merely out of range.
    for (const Case& c : {Case{"1970-01-01T00:00:00Z", true, false}, Case{"2199-12-31T23:59:59Z", true, false},
                          Case{"1969-12-31T23:59:59Z", false, true}, Case{"2200-01-01T00:00:00Z", false, true},
                          Case{"2262-04-12T00:00:00Z", false, true}, Case{"9999-12-31T23:59:50Z", false, true},
                          Case{"0000-01-01T00:00:00Z", false, true}, Case{"2200-02-30T00:00:00Z", false, false},
                          Case{"1816-03-30T00:00:00Z", false, true}, Case{"99999-01-01T00:00:00Z", false, false}}) {
        // Starts as the opposite of the expected answer, so the check fails unless ParseUtc writes
        // the flag, on success as well.
        bool outside = !c.outside;
        const auto moment = engine::Clock::ParseUtc(c.text, &outside);
        EXPECT_EQ(moment.has_value(), c.read) << c.text;
        EXPECT_EQ(outside, c.outside) << c.text;
        if (moment) {
            EXPECT_EQ(engine::Clock::FormatUtc(*moment), c.text);
        }
    }
    // Fields from anywhere, the whole int range included, never overflow into a moment.
    for (int year : {INT_MIN, -1, 0, 1969, 2200, 9999, 10000, 32768, INT_MAX})
        EXPECT_FALSE(engine::Clock::JoinUtc({year, 1, 1, 0, 0, 0})) << year;
}

TEST(ClockRange, StoredMillisecondsOutsideItAreNoMoment) {
    // The range's last second, 2199-12-31T23:59:59Z, in milliseconds since 1970.
    const std::int64_t last = 7'258'118'399'000;
    EXPECT_EQ(engine::Clock::FromMilliseconds(0), kFirst);
    EXPECT_EQ(engine::Clock::FromMilliseconds(last), kLast);
    EXPECT_EQ(engine::Clock::FromMilliseconds(1'798'761'600'250),
              system_clock::time_point(std::chrono::milliseconds(1'798'761'600'250)));
    // The extremes must be refused before any change of unit: turned into nanoseconds, they would
    // overflow 64 bits.
    for (std::int64_t bad : {std::int64_t{-1}, last + 1, std::numeric_limits<std::int64_t>::max(),
                             -std::numeric_limits<std::int64_t>::max(), std::numeric_limits<std::int64_t>::min()})
        EXPECT_FALSE(engine::Clock::FromMilliseconds(bad)) << bad;
}

// A fixed clock started near the end stops there; moves and sets that would leave the
// range are refused and the clock goes on as it was. Nothing overflows, whatever the
// frames' time says.
TEST(ClockRange, AFixedClockHoldsAtTheEndAndRefusesMovesOutOfIt) {
    using namespace std::chrono;
    // Starts 9 seconds before the last moment, which sets the limits for the moves below.
    testing_support::ScopedFixedClock clock(engine::Clock::ParseUtc("2199-12-31T23:59:50Z").value(),
                                            [] { return g_elapsed; });
    g_elapsed = 5.0;
    EXPECT_EQ(engine::Clock::FormatUtc(engine::Clock::Now()), "2199-12-31T23:59:55Z");
    // 20 seconds on would be ten seconds into 2200, so the clock stays at the end.
    g_elapsed = 20.0;
    EXPECT_EQ(engine::Clock::Now(), kLast);
    // Converting an infinity, a NaN or a huge double to an integer is undefined in C++, so such
    // values must be caught first. Which moment comes out is left open, as long as it is in range.
    for (double elapsed : {1e300, -1e300, std::numeric_limits<double>::infinity(),
                           -std::numeric_limits<double>::infinity(), std::numeric_limits<double>::quiet_NaN()}) {
        g_elapsed = elapsed;
        EXPECT_TRUE(engine::Clock::InRange(engine::Clock::Now())) << elapsed;
    }
    // Holding at the end is not permanent: with the elapsed time back at zero the clock reads
    // 23:59:50 again.
    g_elapsed = 0.0;
    const system_clock::time_point before = engine::Clock::Now();
    // Ten seconds is one too many, and 231 years of 365 days reach back past 1970. The largest and
    // smallest durations would overflow if they were added before being checked.
    for (system_clock::duration by : {system_clock::duration(hours(24 * 3650)), system_clock::duration(seconds(10)),
                                      system_clock::duration::max(), system_clock::duration::min(),
                                      -system_clock::duration(hours(24 * 365 * 231))}) {
        EXPECT_FALSE(engine::Clock::Advance(by)) << by.count();
        EXPECT_EQ(engine::Clock::Now(), before) << by.count();
    }
    // 50 + 9 = 59: landing exactly on the end is allowed.
    EXPECT_TRUE(engine::Clock::Advance(seconds(9)));
    EXPECT_EQ(engine::Clock::Now(), kLast);
    // A single nanosecond too early is refused, not rounded into the range.
    EXPECT_FALSE(engine::Clock::Set(kFirst - nanoseconds(1)));
    EXPECT_FALSE(engine::Clock::Set(kLast + seconds(1)));
    EXPECT_FALSE(engine::Clock::Set(system_clock::time_point::max()));
    EXPECT_EQ(engine::Clock::Now(), kLast);
    EXPECT_TRUE(engine::Clock::Set(engine::Clock::ParseUtc("1971-01-01T00:00:00Z").value()));
    EXPECT_FALSE(engine::Clock::Advance(-hours(24 * 3650)));
    EXPECT_EQ(engine::Clock::FormatUtc(engine::Clock::Now()), "1971-01-01T00:00:00Z");
    // 1970 had 365 days, so this lands exactly on the first moment, which is allowed too.
    EXPECT_TRUE(engine::Clock::Advance(-hours(24 * 365)));
    EXPECT_EQ(engine::Clock::Now(), kFirst);
}

// A machine whose clock is set outside the range (2300, past the 64-bit nanoseconds'
// 2262, or before 1970): the game reads the nearer end and says so once; a set or moved
// clock goes on from there.
TEST(ClockRange, ASystemClockOutsideItReadsTheNearerEndAndIsSaidOnce) {
    using namespace std::chrono;
    struct Case {
        // Plain seconds, since a nanosecond time_point cannot hold the year 2300.
        std::time_t seconds;
        system_clock::time_point reads;
    };
    for (const Case& c : {Case{10'413'792'000, kLast} /* 2300-01-01 */, Case{-2'208'988'800, kFirst} /* 1900-01-01 */,
                          Case{std::numeric_limits<std::time_t>::max(), kLast},
                          Case{std::numeric_limits<std::time_t>::min(), kFirst}}) {
        // The nanoseconds are one short of a full second, so with the largest seconds value any
        // rounding up would overflow.
        testing_support::ScopedSystemTime machine({c.seconds, 999'999'999});
        // A capture for each case: every one must bring its own warning, although an earlier case
        // has already had one.
        engine::LogCapture log;
        EXPECT_EQ(engine::Clock::Now(), c.reads) << c.seconds;
        // A second read, so that a warning given on each read would show up in the count.
        EXPECT_EQ(engine::Clock::Now(), c.reads) << c.seconds;
        // Before 1970 a plain remainder would be negative.
        EXPECT_GE(engine::Clock::LocalMilliseconds(), 0);
        const std::vector<std::string> warnings = log.Texts(engine::LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u) << c.seconds;
        EXPECT_EQ(warnings[0], "The system clock reads a time outside 1970-01-01T00:00:00Z to 2199-12-31T23:59:59Z; "
                               "the game reads the nearer end of that range");
        const system_clock::time_point set = engine::Clock::ParseUtc("2100-06-01T12:00:00Z").value();
        ASSERT_TRUE(engine::Clock::Set(set));
        // An exact match works because the pretended machine time stands still between the calls.
        EXPECT_EQ(engine::Clock::Now(), set);
        EXPECT_TRUE(engine::Clock::Advance(hours(24)));
        EXPECT_EQ(engine::Clock::FormatUtc(engine::Clock::Now()), "2100-06-02T12:00:00Z");
        // The shift is checked for overflow here too, where the underlying time is already out of
        // range.
        EXPECT_FALSE(engine::Clock::Advance(system_clock::duration::max()));
    }
    // The machine's clock put right: read as it is, with the setting of the game gone.
    testing_support::ScopedSystemTime machine({1'798'761'600, 250'000'000});
    // The match is exact, so neither the moment set in the loop nor the day added to it may
    // linger: 1798761600 s and 250,000,000 ns make 1798761600250 ms.
    EXPECT_EQ(engine::Clock::Now(), system_clock::time_point(milliseconds(1'798'761'600'250)));
}

}  // namespace
