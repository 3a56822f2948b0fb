// FramePacer: frames never start closer together than the target period, and a
// slow frame is not followed by a burst of quick ones.
#include "engine/app/frame_pacer.hpp"

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr double kPeriod = 1.0 / 60.0;

// Runs frames of the given lengths on a pretend clock; returns when each frame started.
std::vector<double> FrameStarts(const std::vector<double>& lengths, double period = kPeriod) {
    FramePacer pacer;
    std::vector<double> starts;
    double now = 100.0;
    for (double length : lengths) {
        starts.push_back(now);
        now += length;
        const double wait = pacer.WaitAfterFrame(now, period);
        EXPECT_GE(wait, 0.0);
        now += wait;
    }
    return starts;
}

TEST(FramePacer, FramesFasterThanTheTargetWaitForTheirSlot) {
    struct Case {
        const char* name;
        double length;  // seconds of work per frame
    };
    for (const Case& c : {Case{"instant", 0.0}, Case{"a quarter", kPeriod * 0.25}, Case{"nearly all", kPeriod * 0.99}}) {
        const std::vector<double> starts = FrameStarts(std::vector<double>(30, c.length));
        // The schedule starts when the first frame ends, so slots count from the second frame on.
        for (std::size_t i = 2; i < starts.size(); ++i)
            EXPECT_NEAR(starts[i] - starts[i - 1], kPeriod, 1e-9) << c.name << ", frame " << i;
    }
}

TEST(FramePacer, ASlowFrameRestartsTheScheduleInsteadOfCatchingUp) {
    // One frame of five periods, then instant frames: they come one period apart again,
    // never in a quick burst to make up for the lost time.
    std::vector<double> lengths(10, 0.0);
    lengths[3] = kPeriod * 5;
    const std::vector<double> starts = FrameStarts(lengths);
    EXPECT_NEAR(starts[4] - starts[3], kPeriod * 5, 1e-9) << "the slow frame itself is not waited after";
    for (std::size_t i = 5; i < starts.size(); ++i) EXPECT_NEAR(starts[i] - starts[i - 1], kPeriod, 1e-9) << i;
}

TEST(FramePacer, OverManyFramesTheRateNeverExceedsTheTarget) {
    // Frames of uneven length, some over the period: the average gap is at least the period.
    std::vector<double> lengths;
    for (int i = 0; i < 600; ++i) lengths.push_back(kPeriod * ((i * 37) % 13) / 9.0);
    const std::vector<double> starts = FrameStarts(lengths);
    for (std::size_t i = 1; i < starts.size(); ++i) EXPECT_GE(starts[i] - starts[i - 1], 0.0);
    const double average = (starts.back() - starts.front()) / static_cast<double>(starts.size() - 1);
    EXPECT_GE(average, kPeriod - 1e-9);
}

TEST(FramePacer, NoPeriodNeverWaits) {
    FramePacer pacer;
    EXPECT_EQ(pacer.WaitAfterFrame(1.0, 0.0), 0.0);
    EXPECT_EQ(pacer.WaitAfterFrame(1.0, -1.0), 0.0);
    EXPECT_LT(pacer.NextSlot(), 0.0) << "an unlimited frame rate keeps no schedule";
}

TEST(FramePacer, PeriodOfATargetFrameRate) {
    EXPECT_DOUBLE_EQ(FramePacer::PeriodFor(60), 1.0 / 60.0);
    EXPECT_DOUBLE_EQ(FramePacer::PeriodFor(30), 1.0 / 30.0);
    EXPECT_EQ(FramePacer::PeriodFor(0), 0.0);
    EXPECT_EQ(FramePacer::PeriodFor(-1), 0.0);
}

TEST(FramePacer, AChangedTargetAppliesFromTheNextFrame) {
    FramePacer pacer;
    double now = 0.0;
    now += pacer.WaitAfterFrame(now, 1.0 / 60.0);
    now += pacer.WaitAfterFrame(now, 1.0 / 60.0);
    const double before = now;
    now += pacer.WaitAfterFrame(now, 1.0 / 30.0);
    EXPECT_NEAR(now - before, 1.0 / 30.0, 1e-9);
}

}  // namespace
