/*
 * Pins down how a keyframed curve evaluates, keeps its keys ordered and travels through JSON. Keys
 * are given as time, value, in-tangent, out-tangent; evaluation finds the segment around a time
 * and blends its two ends with a cubic Hermite, holding the end values outside the keys. Smooth
 * results are compared within a small tolerance, while values a curve should hand back unchanged,
 * such as those at its keys, are compared exactly. The JSON tests go through FromJson, which gives
 * either a curve or an error text that names the offending key.
 */
#include "engine/tween/curve.hpp"

#include <cmath>
#include <limits>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

// Serves in two roles below: as a time beyond any key, and as a tangent that turns a segment into
// a step.
constexpr float kInf = std::numeric_limits<float>::infinity();

struct Sample {
    float t;
    float expected;
};

// The tolerance absorbs float rounding in the cubic; the failing time is printed because one call
// checks several samples.
void ExpectSamples(const Curve& curve, std::initializer_list<Sample> samples) {
    for (const Sample& sample : samples) {
        EXPECT_NEAR(curve.Evaluate(sample.t), sample.expected, 1e-5) << "t = " << sample.t;
    }
}

// At t = 1.5 the segment is a quarter done, so the weights are 0.84375, 0.140625, 0.15625 and
// -0.046875: 1.6875 + 0.84375 + 0.9375 + 0.09375 = 3.5625. Without the scaling by length 2 both
// tangent terms would be halved.
TEST(CurveTest, HermiteUsesLeftOutAndRightInTangentsScaledBySegmentLength) {
    // Segment from (1, 2) to (3, 6), length 2: m0 = 3 * 2, m1 = -1 * 2. The unused
    // tangents are wild so that picking the wrong one shows.
    const Curve curve({Keyframe{1.0f, 2.0f, 100.0f, 3.0f}, Keyframe{3.0f, 6.0f, -1.0f, -100.0f}});
    // Hand-computed from h00 v0 + h10 m0 + h01 v1 + h11 m1.
    ExpectSamples(curve, {{1.0f, 2.0f}, {1.5f, 3.5625f}, {2.0f, 5.0f}, {3.0f, 6.0f}});
}

// With both tangents zero only the value weights remain, which is 3u² - 2u³: at u = 0.25, 0.1875 -
// 0.03125 = 0.15625. In the longer segment t = 1 of 4 is the same u, giving 10 + 10 * 0.15625 =
// 11.5625.
TEST(CurveTest, FlatTangentsGiveTheSmoothstepShape) {
    const Curve curve = Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
    ExpectSamples(curve, {{0.25f, 0.15625f}, {0.5f, 0.5f}, {0.75f, 0.84375f}});
    // Longer segments stretch it in time, not in value.
    ExpectSamples(Curve::EaseInOut(0.0f, 10.0f, 4.0f, 20.0f), {{1.0f, 11.5625f}, {2.0f, 15.0f}});
}

TEST(CurveTest, LinearIsAStraightLine) {
    const Curve curve = Curve::Linear(0.0f, 1.0f, 2.0f, 5.0f);
    ExpectSamples(curve, {{0.0f, 1.0f}, {0.5f, 2.0f}, {1.0f, 3.0f}, {1.7f, 4.4f}, {2.0f, 5.0f}});
    // Equal times leave no length to divide the rise by, so no slope exists and the curve comes
    // down to a single key.
    EXPECT_EQ(Curve::Linear(1.0f, 3.0f, 1.0f, 7.0f).KeyCount(), 1);
}

// The outer tangents are 5, not 0, so a curve that ran on along its slope instead of holding would
// miss these values.
TEST(CurveTest, HoldsEndValuesOutsideTheKeys) {
    const Curve curve({Keyframe{1.0f, 4.0f, 0.0f, 5.0f}, Keyframe{2.0f, -3.0f, 5.0f, 0.0f}});
    ExpectSamples(curve, {{-10.0f, 4.0f}, {0.999f, 4.0f}, {2.001f, -3.0f}, {1e9f, -3.0f}});
    // An infinite time must be caught before any arithmetic on it, since a segment fraction worked
    // out from it would not be finite.
    EXPECT_EQ(curve.Evaluate(-kInf), 4.0f);
    EXPECT_EQ(curve.Evaluate(kInf), -3.0f);
}

// The key's tangents of 1 must have no effect, as there is no segment to apply them to.
TEST(CurveTest, SingleKeyGivesItsValueAndNoKeysGiveZero) {
    EXPECT_EQ(Curve({Keyframe{0.5f, 7.0f, 1.0f, 1.0f}}).Evaluate(-3.0f), 7.0f);
    EXPECT_EQ(Curve({Keyframe{0.5f, 7.0f, 1.0f, 1.0f}}).Evaluate(0.5f), 7.0f);
    EXPECT_EQ(Curve({Keyframe{0.5f, 7.0f, 1.0f, 1.0f}}).Evaluate(9.0f), 7.0f);
    EXPECT_EQ(Curve().Evaluate(0.5f), 0.0f);
}

TEST(CurveTest, PassesThroughEveryKeyAndPicksTheRightSegment) {
    Curve curve({Keyframe{0.0f, 0.0f, 0.0f, 2.0f}, Keyframe{1.0f, 1.0f, -1.0f, 3.0f},
                 Keyframe{1.5f, -2.0f, 0.0f, 0.0f}, Keyframe{4.0f, 8.0f, 1.0f, 0.0f}});
    // Exact equality on purpose: landing on a key gives its stored value, with no rounding from
    // the blend.
    for (const Keyframe& key : curve.Keys()) EXPECT_EQ(curve.Evaluate(key.time), key.value) << key.time;
    // Middle of the second segment [1, 1.5]: m0 = 3 * 0.5, m1 = 0.
    EXPECT_NEAR(curve.Evaluate(1.25f), 0.5f * 1.0f + 0.125f * 1.5f + 0.5f * -2.0f, 1e-6);
}

TEST(CurveTest, SteepTangentsOvershoot) {
    // Arriving at 1 from above: the curve peaks past its end value.
    const Curve curve({Keyframe{0.0f, 0.0f, 0.0f, 0.0f}, Keyframe{1.0f, 1.0f, -3.0f, 0.0f}});
    // At 0.75 the end value contributes 0.84375 and the in-tangent -0.140625 * -3 = 0.421875.
    EXPECT_NEAR(curve.Evaluate(0.75f), 1.265625f, 1e-6);
    float peak = 0.0f;
    // The curve here is 6u² - 5u³, whose top is 1.28 at u = 0.8, a time this loop samples.
    for (int i = 0; i <= 100; ++i) peak = std::max(peak, curve.Evaluate(i / 100.0f));
    EXPECT_GT(peak, 1.2f);
    // And a negative out-tangent dips below the start.
    const Curve dip({Keyframe{0.0f, 0.0f, 0.0f, -4.0f}, Keyframe{1.0f, 1.0f, 0.0f, 0.0f}});
    // At 0.2 the rise gives 0.104 and the tangent 0.128 * -4 = -0.512, so about -0.408.
    EXPECT_LT(dip.Evaluate(0.2f), 0.0f);
}

// An infinite tangent on either side of a segment, of either sign, makes it a step. It cannot go
// through the cubic: at the segment's start the tangent weight is 0, and 0 times infinity is NaN.
TEST(CurveTest, InfiniteTangentsHoldTheLeftValue) {
    struct Case {
        const char* name;
        Keyframe left, right;
    };
    const Case cases[] = {
        {"left out +inf", {0, 1, 0, kInf}, {2, 5, 0, 0}},
        {"left out -inf", {0, 1, 0, -kInf}, {2, 5, 0, 0}},
        {"right in +inf", {0, 1, 0, 0}, {2, 5, kInf, 0}},
        {"right in -inf", {0, 1, 0, 0}, {2, 5, -kInf, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Curve curve({c.left, c.right, Keyframe{3, 9, 0, 0}});
        // The hold lasts right up to the right key, whose own time already gives its own value.
        ExpectSamples(curve, {{0.0f, 1.0f}, {0.01f, 1.0f}, {1.0f, 1.0f}, {1.999f, 1.0f}, {2.0f, 5.0f}});
        // Only the stepped segment steps; the next one is smooth again.
        EXPECT_NEAR(curve.Evaluate(2.5f), 7.0f, 1e-6);
    }
}

TEST(CurveTest, KeysAreKeptInTimeOrder) {
    Curve curve({Keyframe{2.0f, 20.0f}, Keyframe{0.0f, 0.0f}, Keyframe{1.0f, 10.0f}});
    // AddKey returns the index where the key lands: 0.5 falls between the sorted times 0 and 1, so
    // 1.
    EXPECT_EQ(curve.AddKey(0.5f, 5.0f), 1);
    EXPECT_EQ(curve.AddKey(Keyframe{3.0f, 30.0f, 0.0f, 0.0f}), 4);
    EXPECT_EQ(curve.AddKey(-1.0f, -10.0f), 0);
    ASSERT_EQ(curve.KeyCount(), 6);
    // Each value is ten times its time, so a key whose value were parted from its time by the
    // sorting would show.
    for (int i = 0; i < curve.KeyCount(); ++i) EXPECT_EQ(curve.Keys()[i].value, curve.Keys()[i].time * 10.0f);
    EXPECT_EQ(curve.StartTime(), -1.0f);
    EXPECT_EQ(curve.EndTime(), 3.0f);
}

// A key added at a time already taken goes after the one there, hence index 2. Just before the
// jump the first of the pair ends its segment; from the jump on, the second starts the next one,
// and the zero-length gap between them is not evaluated.
TEST(CurveTest, TwoKeysAtOneTimeMakeAJumpAndTheLaterOneWins) {
    Curve curve({Keyframe{0.0f, 0.0f, 1.0f, 1.0f}, Keyframe{1.0f, 1.0f, 1.0f, 1.0f}});
    EXPECT_EQ(curve.AddKey(Keyframe{1.0f, 3.0f, 0.0f, 0.0f}), 2);
    curve.AddKey(Keyframe{2.0f, 3.0f, 0.0f, 0.0f});
    EXPECT_NEAR(curve.Evaluate(0.999f), 0.999f, 1e-5);
    EXPECT_EQ(curve.Evaluate(1.0f), 3.0f);
    EXPECT_EQ(curve.Evaluate(1.5f), 3.0f);
}

TEST(CurveTest, ReadsBothJsonForms) {
    std::string error;
    const auto from_arrays = Curve::FromJson(
        nlohmann::json::parse(R"({"keys": [[1, 2, 100, 3], [3, 6, -1, -100]]})"), &error);
    ASSERT_TRUE(from_arrays) << error;
    const auto from_objects = Curve::FromJson(nlohmann::json::parse(R"([
        {"time": 3, "value": 6, "in": -1, "out": -100},
        {"time": 1, "value": 2, "in": 100, "out": 3}])"), &error);
    ASSERT_TRUE(from_objects) << error;
    // Equality here also proves that FromJson sorts, not just that it reads the same numbers.
    EXPECT_EQ(*from_arrays, *from_objects);  // the second one was out of order
    EXPECT_NEAR(from_objects->Evaluate(1.5f), 3.5625f, 1e-5);

    // Tangents may be left out of the object form; they are then flat.
    const auto flat = Curve::FromJson(nlohmann::json::parse(R"([{"time": 0, "value": 0}, {"time": 1, "value": 1}])"),
                                      &error);
    ASSERT_TRUE(flat) << error;
    EXPECT_EQ(*flat, Curve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f));
    // An empty list is a curve with no keys.
    const auto empty = Curve::FromJson(nlohmann::json::parse(R"({"keys": []})"), &error);
    ASSERT_TRUE(empty) << error;
    EXPECT_EQ(empty->KeyCount(), 0);
}

TEST(CurveTest, JsonRoundTripKeepsEveryKeyIncludingSteppedOnes) {
    const Curve curve({Keyframe{0.0f, 0.1f, 0.0f, kInf}, Keyframe{0.3f, 1.7f, -kInf, 2.25f},
                       Keyframe{1.0f, -0.4f, 1e-3f, 0.0f}});
    const nlohmann::json json = curve.ToJson();
    // JSON has no number for infinity, and the library would write null for it, so stepped
    // tangents are stored as strings.
    EXPECT_EQ(json["keys"][0][3], "inf");
    EXPECT_EQ(json["keys"][1][2], "-inf");
    // Through text too, as a data file would store it.
    std::string error;
    const auto back = Curve::FromJson(nlohmann::json::parse(json.dump()), &error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(*back, curve);
}

// The texts are all valid JSON, so parsing succeeds and the refusal comes from FromJson. Keys are
// counted from 0, and a field is named as its form spells it: inTangent in arrays, out in objects.
// 1e300 fits a double but not a float, and "inf" is accepted for tangents but not for times.
TEST(CurveTest, RefusesMalformedJsonWithAnErrorNamingTheKey) {
    struct Case {
        const char* text;
        const char* message;  // expected part of the error
    };
    const Case cases[] = {
        {R"(5)", "expected {\"keys\": [...]} or an array of keys (got number)"},
        {R"({"keys": 3})", "(got number)"},
        {R"({"kyes": []})", "unknown field \"kyes\""},
        {R"({})", "missing \"keys\""},
        {R"([true])", "key 0: must be an array or an object (got boolean)"},
        {R"([[0, 1, 0]])", "key 0: must be [time, value, inTangent, outTangent] (got 3 entries)"},
        {R"([[0, 1, 0, 0, 0]])", "(got 5 entries)"},
        {R"([[0, 0, 0, 0], [1, "a", 0, 0]])", "key 1: value must be a number (got string)"},
        {R"([[0, null, 0, 0]])", "key 0: value must be a number (got null)"},
        {R"([[0, 1, "fast", 0]])", "key 0: inTangent must be a number or \"inf\"/\"-inf\" (got \"fast\")"},
        {R"([["inf", 1, 0, 0]])", "key 0: time must be a number (got string)"},
        {R"([[0, 1, 0, 1e300]])", "key 0: outTangent is out of range"},
        {R"([{"time": 0}])", "key 0: missing \"value\""},
        {R"([{"value": 0}])", "key 0: missing \"time\""},
        {R"([{"time": 0, "value": 1, "tangent": 2}])", "key 0: unknown field \"tangent\""},
        {R"([{"time": 0, "value": true}])", "key 0: value must be a number (got boolean)"},
        {R"([{"time": 0, "value": 0, "out": [1]}])", "key 0: out must be a number"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::string error;
        EXPECT_FALSE(Curve::FromJson(nlohmann::json::parse(c.text), &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
    }
}

// These keys are built in memory because JSON text cannot spell NaN or infinity. A NaN time
// compares false with any other, so it has no place in the time order.
TEST(CurveTest, RefusesNaNAndInfiniteTimesOrValues) {
    const double nan = std::nan("");
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        nlohmann::json key;
        const char* message;
    };
    const Case cases[] = {
        {{0.0, nan, 0.0, 0.0}, "key 0: value is NaN"},
        {{nan, 0.0, 0.0, 0.0}, "key 0: time is NaN"},
        {{0.0, 0.0, nan, 0.0}, "key 0: inTangent is NaN"},
        {{inf, 0.0, 0.0, 0.0}, "key 0: time is infinite"},
        {{0.0, -inf, 0.0, 0.0}, "key 0: value is infinite"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.message);
        std::string error;
        EXPECT_FALSE(Curve::FromJson(nlohmann::json::array({c.key}), &error));
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Callers that only want yes or no may pass no error text.
        EXPECT_FALSE(Curve::FromJson(nlohmann::json::array({c.key}), nullptr));
    }
    // An infinite tangent is a stepped key, not an error.
    EXPECT_TRUE(Curve::FromJson(nlohmann::json::array({nlohmann::json{0.0, 0.0, 0.0, inf}}), nullptr));
}

}  // namespace
}  // namespace engine
