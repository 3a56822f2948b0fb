// SurfaceGrain: the board's grain tiles without a seam, averages mid grey, is visible but
// gentle, has both broad and fine detail, and comes out the same for the same seed.
#include "engine/render/surface_grain.hpp"

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

using namespace engine;

namespace {

constexpr int n = SurfaceGrain::kSize;

int At(const std::vector<std::uint8_t>& grain, int x, int y) {
    return grain[static_cast<std::size_t>((y + n) % n) * n + static_cast<std::size_t>((x + n) % n)];
}

// The mean step between neighbours `step` pixels apart, along rows, at the columns `x` to x + step.
double MeanStep(const std::vector<std::uint8_t>& grain, int x, int step) {
    double sum = 0.0;
    for (int y = 0; y < n; ++y) sum += std::abs(At(grain, x + step, y) - At(grain, x, y));
    return sum / n;
}

TEST(SurfaceGrain, ItIsASquareOfGreyAveragingMidGreyWithGentleContrast) {
    const std::vector<std::uint8_t> grain = SurfaceGrain::Make();
    ASSERT_EQ(grain.size(), static_cast<std::size_t>(n) * n);
    double sum = 0.0, squares = 0.0;
    int low = 255, high = 0;
    for (std::uint8_t v : grain) {
        sum += v;
        squares += static_cast<double>(v) * v;
        low = std::min<int>(low, v);
        high = std::max<int>(high, v);
    }
    const double mean = sum / static_cast<double>(grain.size());
    const double deviation = std::sqrt(squares / static_cast<double>(grain.size()) - mean * mean);
    EXPECT_NEAR(mean, 128.0, 1.0) << "lightens and darkens alike";
    EXPECT_GT(deviation, 12.0) << "flat: no grain to see";
    EXPECT_LT(deviation, 50.0) << "too rough for a cloth";
    EXPECT_GT(low, 0) << "clipped to black";
    EXPECT_LT(high, 255) << "clipped to white";
}

TEST(SurfaceGrain, ItTilesWithoutASeam) {
    const std::vector<std::uint8_t> grain = SurfaceGrain::Make();
    // Across the edge (the last column to the first, the last row to the first) the steps are
    // no bigger than between neighbours inside.
    const double inside = (MeanStep(grain, n / 3, 1) + MeanStep(grain, n / 2, 1)) / 2.0;
    EXPECT_LE(MeanStep(grain, n - 1, 1), inside * 1.5 + 1.0) << "a seam down the left edge";
    double rows = 0.0, insideRows = 0.0;
    for (int x = 0; x < n; ++x) {
        rows += std::abs(At(grain, x, 0) - At(grain, x, n - 1));
        insideRows += std::abs(At(grain, x, n / 2) - At(grain, x, n / 2 - 1));
    }
    EXPECT_LE(rows, insideRows * 1.5 + n) << "a seam along the top edge";
}

TEST(SurfaceGrain, ItHasFineFibresOverBroadBlotches) {
    const std::vector<std::uint8_t> grain = SurfaceGrain::Make();
    // Neighbours differ (the fibres), and far-apart pixels differ more (the blotches).
    const double near = MeanStep(grain, 40, 1), far = MeanStep(grain, 40, n / 8);
    EXPECT_GT(near, 1.0);
    EXPECT_GT(far, near * 1.5);
}

TEST(SurfaceGrain, TheSameSeedGivesTheSameGrainAndAnotherAnother) {
    EXPECT_EQ(SurfaceGrain::Make(1), SurfaceGrain::Make(1));
    EXPECT_NE(SurfaceGrain::Make(1), SurfaceGrain::Make(2));
}

}  // namespace
