// The shared random generator: seeded sequences and the bounds of its ranges.
#include "engine/core/random.hpp"

#include <gtest/gtest.h>

#include <set>

using namespace engine;

// Checks the shared generator through fixed seeds, so each run draws the same values and a failure
// repeats. Each test calls InitState first, because the state is shared and the draws of another
// test would otherwise shift its sequence.
TEST(Random, TheSameSeedGivesTheSameSequence) {
    Random::InitState(42);
    std::vector<std::uint32_t> first;
    for (int i = 0; i < 20; ++i) first.push_back(Random::NextUInt());
    Random::InitState(42);
    for (int i = 0; i < 20; ++i) EXPECT_EQ(Random::NextUInt(), first[static_cast<std::size_t>(i)]);
}

TEST(Random, IntegerRangesExcludeTheUpperBound) {
    Random::InitState(7);
    std::set<int> seen;
    for (int i = 0; i < 2000; ++i) seen.insert(Random::Range(5, 10));
    EXPECT_EQ(seen, (std::set<int>{5, 6, 7, 8, 9}));
    // An empty range gives its lower bound.
    EXPECT_EQ(Random::Range(3, 3), 3);
    EXPECT_EQ(Random::Range(-4, -3), -4);
}

TEST(Random, FloatRangesIncludeBothBounds) {
    Random::InitState(1);
    for (int i = 0; i < 5000; ++i) {
        float v = Random::Range(-1.0f, 2.0f);
        EXPECT_GE(v, -1.0f);
        EXPECT_LE(v, 2.0f);
    }
    EXPECT_EQ(Random::Range(1.5f, 1.5f), 1.5f);
}

TEST(Random, DrawingKeysLeavesTheSharedSequenceAlone) {
    Random::InitState(9);
    std::uint32_t expected = Random::NextUInt();
    Random::InitState(9);
    std::set<Key128> keys;
    for (int i = 0; i < 100; ++i) keys.insert(RandomKeys::Next());
    EXPECT_EQ(keys.size(), 100u);
    // Had the keys drawn from the shared sequence, this would be a later value than the first one
    // after seed 9.
    EXPECT_EQ(Random::NextUInt(), expected);
}
