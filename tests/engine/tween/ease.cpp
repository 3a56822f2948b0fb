/*
 * Holds Evaluate and the ease name lookup to fixed rules, first for the whole of kAllEases and
 * then for hand-written groups of eases. The end points and the clamping are compared exactly,
 * while the points in between are checked against known values, mirror symmetry, monotonic rise
 * and range. The loops set SCOPED_TRACE or stream the ease name, so a failure tells which curve
 * broke. The tests share no mutable state and can run in any order.
 */
#include "engine/tween/ease.hpp"

#include <algorithm>
#include <cmath>
#include <set>
#include <string>
#include <utility>

#include <gtest/gtest.h>

namespace engine {
namespace {

// Stops the build if the default changes, because the tween tests work out expected numbers from
// OutQuad without setting an ease.
static_assert(kDefaultEase == Ease::OutQuad);

TEST(EaseTest, EveryEaseStartsAtExactlyZeroAndEndsAtExactlyOne) {
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(std::string(EaseName(ease)));
        // Exact equality is intended: a raw formula need not land on its end points. An
        // exponential 2^(10t - 10), for instance, gives 1/1024 at t = 0, not 0.
        EXPECT_EQ(Evaluate(ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.0f), 1.0f);
    }
}

TEST(EaseTest, ProgressOutsideZeroToOneIsClamped) {
    for (Ease ease : kAllEases) {
        SCOPED_TRACE(std::string(EaseName(ease)));
        EXPECT_EQ(Evaluate(ease, -0.5f), 0.0f);
        EXPECT_EQ(Evaluate(ease, 1.5f), 1.0f);
        // NaN fails ordered comparisons, so an ordinary min/max clamp can let it through. The rule
        // here is that it counts as progress 0.
        EXPECT_EQ(Evaluate(ease, std::nanf("")), 0.0f);
    }
}

struct KnownValue {
    Ease ease;
    float t;
    // Kept in double so that the expressions in the table add no float rounding of their own to
    // the comparison.
    double expected;
};

TEST(EaseTest, KnownValues) {
    // In-out rows follow from the In form run at double speed and half height. InOutQuad at 0.25
    // is 0.5^2 / 2 = 0.125; past the middle it is mirrored, so InOutQuint at 0.75 is 1 - 0.5^5 / 2
    // = 0.984375.
    const KnownValue cases[] = {
        {Ease::Linear, 0.3f, 0.3},
        {Ease::InQuad, 0.5f, 0.25},
        {Ease::OutQuad, 0.5f, 0.75},
        {Ease::InOutQuad, 0.5f, 0.5},
        {Ease::InOutQuad, 0.25f, 0.125},
        {Ease::InCubic, 0.5f, 0.125},
        {Ease::OutCubic, 0.5f, 0.875},
        {Ease::InOutCubic, 0.25f, 0.0625},
        {Ease::InOutCubic, 0.75f, 0.9375},
        {Ease::InQuart, 0.5f, 0.0625},
        {Ease::OutQuart, 0.5f, 0.9375},
        {Ease::InOutQuart, 0.25f, 0.03125},
        {Ease::InQuint, 0.5f, 0.03125},
        {Ease::OutQuint, 0.5f, 0.96875},
        {Ease::InOutQuint, 0.75f, 0.984375},
        {Ease::InSine, 0.5f, 1.0 - std::sqrt(0.5)},
        {Ease::OutSine, 0.5f, std::sqrt(0.5)},
        {Ease::InOutSine, 0.25f, (1.0 - std::sqrt(0.5)) / 2.0},
        {Ease::InExpo, 0.5f, 0.03125},
        {Ease::OutExpo, 0.5f, 0.96875},
        {Ease::InOutExpo, 0.25f, 0.015625},
        {Ease::InOutExpo, 0.5f, 0.5},
        {Ease::InCirc, 0.5f, 1.0 - std::sqrt(0.75)},
        {Ease::OutCirc, 0.5f, std::sqrt(0.75)},
        {Ease::InOutCirc, 0.25f, (1.0 - std::sqrt(0.75)) / 2.0},
        // Back with overshoot s = 1.70158: (s + 1) t^3 - s t^2.
        {Ease::InBack, 0.5f, 2.70158 * 0.125 - 1.70158 * 0.25},
        {Ease::OutBack, 0.5f, 1.0 - 2.70158 * 0.125 + 1.70158 * 0.25},
        // The in-out form uses s * 1.525 on each half.
        {Ease::InOutBack, 0.25f, 0.25 * (3.5949095 * 0.5 - 2.5949095) / 2.0},
        // Elastic with period 0.3: 2^-1 * sin(30 degrees) away from the end value.
        {Ease::OutElastic, 0.1f, 1.25},
        {Ease::InElastic, 0.9f, -0.25},
        // Elastic in-out with period 0.45: 10 degrees before a zero crossing.
        {Ease::InOutElastic, 0.55f, 1.0 - 0.25 * std::sin(10.0 * 3.14159265358979 / 180.0)},
        // Bounce: hops at 1/2.75 (touching 1), 2/2.75 and 2.5/2.75.
        {Ease::OutBounce, 0.25f, 0.47265625},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0},
        {Ease::OutBounce, 0.5f, 0.765625},
        {Ease::OutBounce, 0.8f, 0.94},
        {Ease::OutBounce, 0.9f, 0.988125},
        {Ease::InBounce, 0.5f, 0.234375},
        {Ease::InOutBounce, 0.25f, 0.1171875},
        {Ease::InOutBounce, 0.75f, 0.8828125},
    };
    for (const KnownValue& c : cases) {
        // The time is part of the trace because several eases appear in the table more than once.
        SCOPED_TRACE(std::string(EaseName(c.ease)) + " at " + std::to_string(c.t));
        // Float steps just above 1 are about 1.2e-7, so 2e-6 allows some rounding inside a formula
        // but not a wrong constant.
        EXPECT_NEAR(Evaluate(c.ease, c.t), c.expected, 2e-6);
    }
}

struct Family {
    Ease in, out, inOut;
};

// Linear is left out as it has no In, Out and In-out forms. The table is written by hand, so a new
// family is covered here once it gets a row.
constexpr Family kFamilies[] = {
    {Ease::InSine, Ease::OutSine, Ease::InOutSine},
    {Ease::InQuad, Ease::OutQuad, Ease::InOutQuad},
    {Ease::InCubic, Ease::OutCubic, Ease::InOutCubic},
    {Ease::InQuart, Ease::OutQuart, Ease::InOutQuart},
    {Ease::InQuint, Ease::OutQuint, Ease::InOutQuint},
    {Ease::InExpo, Ease::OutExpo, Ease::InOutExpo},
    {Ease::InCirc, Ease::OutCirc, Ease::InOutCirc},
    {Ease::InBack, Ease::OutBack, Ease::InOutBack},
    {Ease::InElastic, Ease::OutElastic, Ease::InOutElastic},
    {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce},
};

// Out is In played backwards and upside down; In-out is symmetric about (0.5, 0.5).
// A sign or offset slip in any one formula breaks these.
TEST(EaseTest, OutMirrorsInAndInOutIsPointSymmetric) {
    for (const Family& family : kFamilies) {
        SCOPED_TRACE(std::string(EaseName(family.in)));
        // The ends, i = 0 and i = 100, are left to the exact test above.
        for (int i = 1; i < 100; ++i) {
            const float t = static_cast<float>(i) / 100.0f;
            // For quad at t = 0.25, Out gives 0.4375 and In at 0.75 gives 0.5625, which add up to
            // 1. The tolerance is wider than for the known values since two evaluations and the
            // subtraction can each round.
            EXPECT_NEAR(Evaluate(family.out, t), 1.0f - Evaluate(family.in, 1.0f - t), 1e-5) << t;
            EXPECT_NEAR(Evaluate(family.inOut, t), 1.0f - Evaluate(family.inOut, 1.0f - t), 1e-5) << t;
        }
    }
}

TEST(EaseTest, NonOvershootingEasesRiseMonotonicallyWithinZeroToOne) {
    // Back and elastic leave the range and bounce falls between its hops, so those three families
    // don't belong in this list.
    const Ease eases[] = {
        Ease::Linear,
        Ease::InSine, Ease::OutSine, Ease::InOutSine,
        Ease::InQuad, Ease::OutQuad, Ease::InOutQuad,
        Ease::InCubic, Ease::OutCubic, Ease::InOutCubic,
        Ease::InQuart, Ease::OutQuart, Ease::InOutQuart,
        Ease::InQuint, Ease::OutQuint, Ease::InOutQuint,
        Ease::InExpo, Ease::OutExpo, Ease::InOutExpo,
        Ease::InCirc, Ease::OutCirc, Ease::InOutCirc,
    };
    for (Ease ease : eases) {
        SCOPED_TRACE(std::string(EaseName(ease)));
        float previous = Evaluate(ease, 0.0f);
        for (int i = 1; i <= 2000; ++i) {
            // Derived from the counter and not summed up, so the last step is exactly 1.
            const float t = static_cast<float>(i) / 2000.0f;
            const float value = Evaluate(ease, t);
            // Equal neighbours are allowed, since a flat stretch can round to the same float.
            // ASSERT ends the whole test at the first fall, so a broken curve doesn't report up to
            // 2000 failures.
            ASSERT_GE(value, previous) << "falls at t = " << t;
            ASSERT_LE(value, 1.0f) << t;
            previous = value;
        }
    }
}

// Back and elastic leave [0, 1] on the side they ease from; bounce never does.
TEST(EaseTest, BackAndElasticOvershootButBounceStaysInside) {
    // The bounds start at 0 and 1 and can only widen, so a curve that stays inside gives exactly
    // {0, 1}. The bounce check below relies on that.
    auto range = [](Ease ease) {
        float low = 0.0f, high = 1.0f;
        for (int i = 0; i <= 1000; ++i) {
            const float value = Evaluate(ease, static_cast<float>(i) / 1000.0f);
            low = std::min(low, value);
            high = std::max(high, value);
        }
        return std::pair{low, high};
    };
    // The limit of 0.05 is about half of the usual back overshoot, which tells a real overshoot
    // from rounding.
    for (Ease ease : {Ease::InBack, Ease::InElastic}) EXPECT_LT(range(ease).first, -0.05f) << EaseName(ease);
    for (Ease ease : {Ease::OutBack, Ease::OutElastic}) EXPECT_GT(range(ease).second, 1.05f) << EaseName(ease);
    for (Ease ease : {Ease::InOutBack, Ease::InOutElastic}) {
        EXPECT_LT(range(ease).first, -0.05f) << EaseName(ease);
        EXPECT_GT(range(ease).second, 1.05f) << EaseName(ease);
    }
    // The usual back overshoot: about 10% past the end.
    EXPECT_NEAR(range(Ease::OutBack).second, 1.1, 0.001);
    for (Ease ease : {Ease::InBounce, Ease::OutBounce, Ease::InOutBounce}) {
        EXPECT_EQ(range(ease), (std::pair{0.0f, 1.0f})) << EaseName(ease);
    }
}

TEST(EaseTest, NamesRoundTripAndAreDistinct) {
    std::set<std::string_view> names;
    for (Ease ease : kAllEases) {
        const std::string_view name = EaseName(ease);
        EXPECT_FALSE(name.empty());
        names.insert(name);
        // An empty result compares unequal to any ease, so a failed lookup fails here too.
        EXPECT_EQ(EaseFromName(name), ease) << name;
    }
    // The set drops duplicates, so two eases sharing a name would make it smaller than kAllEases.
    EXPECT_EQ(names.size(), kAllEases.size());
    EXPECT_EQ(EaseName(Ease::InOutSine), "InOutSine");
    EXPECT_EQ(EaseFromName("OutQuad"), Ease::OutQuad);
    EXPECT_EQ(EaseFromName("Linear"), Ease::Linear);
}

TEST(EaseTest, NamesMustMatchExactly) {
    // Near misses in case, spacing, prefix or length must give no value, neither a best guess nor
    // the default ease.
    for (const char* name : {"", "outquad", "OUTQUAD", " OutQuad", "OutQuad ", "Out Quad", "Quad", "EaseOutQuad"}) {
        // The quotes make leading and trailing spaces visible in the failure text.
        EXPECT_FALSE(EaseFromName(name).has_value()) << '"' << name << '"';
    }
}

}  // namespace
}  // namespace engine
