// The list operations as tables of lists and what becomes of them: swaps of elements and of
// ranges (on a growable list and on a fixed-size one), rotation, with every refusal's warning
// and the list left alone; shuffles and random picks as permutations and members; ContainsAll
// and the printable form.
#include "game/framework/extension_methods_list.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "engine/core/log.hpp"
#include "engine/core/random.hpp"
#include "tests/support/param_names.hpp"

using Letters = std::vector<std::string>;
using engine::LogLevel;
namespace list = Morvo::Utils::ExtensionMethodsList;

namespace {

// Cuts the string into one-character elements, so "abc" becomes a list of three and "" becomes an
// empty list. The case tables write both the start and the expected list this way.
Letters Split(const std::string& letters) {
    Letters out;
    for (char c : letters) out.emplace_back(1, c);
    return out;
}

// The warnings logged while `change` runs.
template <class F> std::vector<std::string> WarningsOf(F change) {
    // The capture has to exist before the change runs, and its texts are read while it still does.
    // Only the warning level is returned, so a message logged at another level does not fail a
    // case.
    engine::LogCapture capture;
    change();
    return capture.Texts(LogLevel::Warning);
}

// Null becomes an empty list, so a case without a warning also proves that none was logged. A text
// becomes a list of one, so the same warning logged twice would fail.
std::vector<std::string> Expect(const char* warning) {
    return warning == nullptr ? std::vector<std::string>{} : std::vector<std::string>{warning};
}

// ---- Swap

struct SwapCase {
    const char* what;
    const char* list;
    // Indexes as handed to Swap, in either order and possibly outside the list.
    int first, second;
    const char* after;
    const char* warning;  // null: none
};

class SwapTest : public ::testing::TestWithParam<SwapCase> {};

// Both halves are checked in every case: the exact warnings and the list afterwards. For a refusal
// the table repeats the starting list as the expected one, so a swap that had half happened would
// show.
TEST_P(SwapTest, ExchangesTwoElementsOrWarnsAndLeavesTheList) {
    const SwapCase& c = GetParam();
    Letters letters = Split(c.list);
    EXPECT_EQ(WarningsOf([&] { list::Swap(&letters, c.first, c.second); }), Expect(c.warning));
    EXPECT_EQ(letters, Split(c.after));
}

// Valid indexes run from 0 to one less than the size, so index 3 on three elements is refused as
// "3 > 3", and even index 0 is refused on an empty list. With 7 and 2 on five elements the larger
// one is reported, while a negative index is reported against 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwapTest,
    ::testing::Values(
        SwapCase{"FirstAndLast", "abc", 0, 2, "cba", nullptr},
        SwapCase{"BackwardsOrder", "abc", 2, 1, "acb", nullptr},
        SwapCase{"AnIndexWithItself", "abc", 1, 1, "abc", nullptr},
        SwapCase{"OnePastTheEnd", "abc", 0, 3, "abc", "Can't swap indexes, the list is out of range : 3 > 3"},
        SwapCase{"TheLargerIndexIsNamed", "abcde", 7, 2, "abcde",
                 "Can't swap indexes, the list is out of range : 7 > 5"},
        SwapCase{"EmptyList", "", 0, 0, "", "Can't swap indexes, the list is out of range : 0 > 0"},
        SwapCase{"NegativeIndex", "abc", -1, 2, "abc", "Can't swap indexes, the list is out of range : -1 < 0"}),
    testing_support::NamedByWhat());

// The cast gives the template its list type, which a bare nullptr could not.
TEST(SwapMissingList, Warns) {
    EXPECT_EQ(WarningsOf([] { list::Swap(static_cast<Letters*>(nullptr), 0, 1); }), Expect("Can't swap indexes, the list is null"));
}

// ---- SwapRange

struct RangeCase {
    const char* what;
    const char* list;
    // Both ends are inclusive: {0, 1} covers two elements and {4, 4} covers one.
    list::IndexRange base, dest;
    const char* after;
    const char* warning;
};

class SwapRangeTest : public ::testing::TestWithParam<RangeCase> {};

// The vector form, run over the same table as the deque form below, so the two must agree on
// results and on warning texts.
TEST_P(SwapRangeTest, OnAGrowableList) {
    const RangeCase& c = GetParam();
    Letters letters = Split(c.list);
    EXPECT_EQ(WarningsOf([&] { list::SwapRange(&letters, c.base, c.dest); }), Expect(c.warning));
    EXPECT_EQ(letters, Split(c.after));
}

// A deque is indexable but not the growable kind: it goes through a copy written back.
TEST_P(SwapRangeTest, OnAnIndexableList) {
    const RangeCase& c = GetParam();
    const Letters start = Split(c.list);
    std::deque<std::string> letters(start.begin(), start.end());
    EXPECT_EQ(WarningsOf([&] { list::SwapRange(&letters, c.base, c.dest); }), Expect(c.warning));
    // Copied back into a vector because a deque does not compare with one.
    EXPECT_EQ(Letters(letters.begin(), letters.end()), Split(c.after));
}

// Ranges of unequal length move what lies between them: trading {0, 0} with {3, 5} in "abcdef"
// puts "def" first, then the untouched "bc", then "a". The order of the two arguments makes no
// difference. Bounds are checked before the order of the ends, so {7, 1} is reported as 7 > 6 and
// not as an end before its start.
INSTANTIATE_TEST_SUITE_P(
    Cases, SwapRangeTest,
    ::testing::Values(
        RangeCase{"EqualBlocksTradePlaces", "abcdef", {0, 1}, {4, 5}, "efcdab", nullptr},
        RangeCase{"EqualBlocksDestinationFirst", "abcdef", {4, 5}, {0, 1}, "efcdab", nullptr},
        RangeCase{"OneWithThree", "abcdef", {0, 0}, {3, 5}, "defbca", nullptr},
        RangeCase{"ThreeWithOneDestinationFirst", "abcdef", {3, 5}, {0, 0}, "defbca", nullptr},
        RangeCase{"SingleElements", "abcdef", {1, 1}, {4, 4}, "aecdbf", nullptr},
        RangeCase{"ABlockWithItself", "abcdef", {2, 3}, {2, 3}, "abcdef", nullptr},
        RangeCase{"BaseEndBeforeStart", "abcdef", {3, 1}, {4, 5}, "abcdef",
                  "Can't swap index range, baseRange.end < baseRange.start OR destRange.end < destRange.start"},
        RangeCase{"DestEndBeforeStart", "abcdef", {0, 1}, {5, 4}, "abcdef",
                  "Can't swap index range, baseRange.end < baseRange.start OR destRange.end < destRange.start"},
        RangeCase{"LargestEndNamed", "abcdef", {0, 1}, {4, 9}, "abcdef",
                  "Can't swap index range, the list is out of range : 9 > 6"},
        RangeCase{"OutOfRangeBeforeOrder", "abcdef", {7, 1}, {2, 3}, "abcdef",
                  "Can't swap index range, the list is out of range : 7 > 6"},
        RangeCase{"NegativeEnd", "abcdef", {-2, 1}, {3, 4}, "abcdef",
                  "Can't swap index range, the list is out of range : -2 < 0"}),
    testing_support::NamedByWhat());

// The vector and the deque take different paths, so each needs its own null check, and both must
// give the same text.
TEST(SwapRangeMissingList, WarnsForBothKinds) {
    const auto expected = Expect("Can't swap index range, the list is null");
    EXPECT_EQ(WarningsOf([] { list::SwapRange(static_cast<Letters*>(nullptr), {0, 0}, {1, 1}); }), expected);
    EXPECT_EQ(WarningsOf([] { list::SwapRange(static_cast<std::deque<int>*>(nullptr), {0, 0}, {1, 1}); }), expected);
}

// ---- Shift

struct ShiftCase {
    const char* what;
    const char* list;
    // Positive moves elements towards the end and wraps the last ones to the front; negative goes
    // the other way.
    int offset;
    const char* after;
    const char* warning;
};

class ShiftTest : public ::testing::TestWithParam<ShiftCase> {};

TEST_P(ShiftTest, OnAGrowableList) {
    const ShiftCase& c = GetParam();
    Letters letters = Split(c.list);
    EXPECT_EQ(WarningsOf([&] { list::Shift(&letters, c.offset); }), Expect(c.warning));
    EXPECT_EQ(letters, Split(c.after));
}

// Runs the same table on a deque, so rotation must not depend on the list being a vector.
TEST_P(ShiftTest, OnAnIndexableList) {
    const ShiftCase& c = GetParam();
    const Letters start = Split(c.list);
    std::deque<std::string> letters(start.begin(), start.end());
    EXPECT_EQ(WarningsOf([&] { list::Shift(&letters, c.offset); }), Expect(c.warning));
    EXPECT_EQ(Letters(letters.begin(), letters.end()), Split(c.after));
}

// Whole turns drop out: 6 on five elements acts as 1, and -7 acts as -2, which turns "abcde" into
// "cdeab". Likewise -4 ends where 1 does. A nonzero offset on fewer than two elements is refused
// with a warning, but offset 0 on an empty list passes silently, so the zero test has to come
// before the size test.
INSTANTIATE_TEST_SUITE_P(
    Cases, ShiftTest,
    ::testing::Values(ShiftCase{"RightByOne", "abcde", 1, "eabcd", nullptr},
                      ShiftCase{"LeftByOne", "abcde", -1, "bcdea", nullptr},
                      ShiftCase{"RightByTwo", "abcde", 2, "deabc", nullptr},
                      ShiftCase{"LeftByFour", "abcde", -4, "eabcd", nullptr},
                      ShiftCase{"Zero", "abcde", 0, "abcde", nullptr},
                      ShiftCase{"AWholeTurn", "abcde", 5, "abcde", nullptr},
                      ShiftCase{"MoreThanATurn", "abcde", 6, "eabcd", nullptr},
                      ShiftCase{"MoreThanATurnLeft", "abcde", -7, "cdeab", nullptr},
                      ShiftCase{"OneElement", "a", 1, "a", "Can't shift, the list does not have enough elements"},
                      ShiftCase{"Empty", "", -3, "", "Can't shift, the list does not have enough elements"},
                      ShiftCase{"ZeroOnAnEmptyList", "", 0, "", nullptr}),
    testing_support::NamedByWhat());

// Offset 0 returns before the list is looked at, so even a null list gives no warning then.
// Checking for null first would break the last expectation.
TEST(ShiftMissingList, WarnsUnlessTheOffsetIsZero) {
    const auto expected = Expect("Can't shift, the list is null");
    EXPECT_EQ(WarningsOf([] { list::Shift(static_cast<std::vector<int>*>(nullptr), 2); }), expected);
    EXPECT_EQ(WarningsOf([] { list::Shift(static_cast<std::deque<int>*>(nullptr), -1); }), expected);
    EXPECT_EQ(WarningsOf([] { list::Shift(static_cast<std::vector<int>*>(nullptr), 0); }), Expect(nullptr));
}

// ---- Shuffle and random picks

TEST(Shuffle, GivesAPermutationAndReachesEveryOrder) {
    // A fixed seed makes the 300 rounds repeat from run to run, so the count of orders below
    // cannot fail now and then by chance.
    engine::Random::InitState(7);
    std::set<Letters> orders;
    for (int i = 0; i < 300; ++i) {
        // Built anew each round, so every shuffle starts from a, b, c and the orders do not build
        // on one another. Being a fixed-size array, it also requires the shuffle to work in place.
        std::array<std::string, 3> letters{"a", "b", "c"};
        EXPECT_EQ(WarningsOf([&] { list::Shuffle(&letters); }), Expect(nullptr));
        Letters order(letters.begin(), letters.end());
        std::vector<std::string> sorted = order;
        std::sort(sorted.begin(), sorted.end());
        // Sorting a copy undoes the order but not a loss or a repeat: a shuffle that gave a, c, a
        // would sort to "aac" and stop the test here.
        ASSERT_EQ(sorted, Split("abc"));
        orders.insert(order);
    }
    // Three elements have 3 * 2 * 1 = 6 orders. A shuffle that could not reach one of them, such
    // as one that never leaves an element in place, would fall short.
    EXPECT_EQ(orders.size(), 6u);
}

TEST(Shuffle, WarnsWithoutAList) {
    EXPECT_EQ(WarningsOf([] { list::Shuffle(static_cast<Letters*>(nullptr)); }), Expect("Can't shuffle, the list is null"));
}

// An empty list is no error: the result is the element type's own empty value, which is null for
// pointers, 0 for int and "" for strings. A caller cannot tell that 0 from a drawn one.
TEST(GetRandomValue, EmptyListsGiveTheEmptyValue) {
    const std::vector<const std::string*> references;
    EXPECT_EQ(list::GetRandomValue(references), nullptr);
    EXPECT_EQ(list::GetRandomValue(std::vector<int>{}), 0);
    EXPECT_EQ(list::GetRandomValue(Letters{}), "");
}

TEST(GetRandomValue, DrawsEveryElementOfTheList) {
    engine::Random::InitState(3);
    const std::array<int, 4> values{10, 20, 30, 40};
    std::map<int, int> drawn;
    // The map starts a missing count at 0, so the first draw of a value makes it 1.
    for (int i = 0; i < 400; ++i) ++drawn[list::GetRandomValue(values)];
    ASSERT_EQ(drawn.size(), 4u);
    // An even draw gives about 100 of each in 400. The bound of 50 leaves wide room for chance and
    // still catches an element that is heavily neglected.
    for (const auto& [value, times] : drawn) EXPECT_GT(times, 50) << value;
}

TEST(GetDistinctRandomValues, AllThreeOfThreeInSomeOrder) {
    engine::Random::InitState(11);
    std::set<Letters> orders;
    for (int i = 0; i < 200; ++i) {
        const std::optional<Letters> picked = list::GetDistinctRandomValues(Split("abc"), 3);
        // Stops the test before the optional is dereferenced, which would be undefined if it were
        // empty.
        ASSERT_TRUE(picked.has_value());
        Letters sorted = *picked;
        std::sort(sorted.begin(), sorted.end());
        ASSERT_EQ(sorted, Split("abc"));
        orders.insert(*picked);
    }
    // The picks come in random order too: asking for all three must still reach all 6 orders, not
    // just return the list as it stands.
    EXPECT_EQ(orders.size(), 6u);
}

// Nothing and an empty list are different answers. Asking for 4 of 3 gives no value at all, while
// asking for 0 or a negative count gives a value that holds an empty list, even when the source is
// empty.
TEST(GetDistinctRandomValues, MoreThanTheListHoldsGivesNothingAndNoneGivesAnEmptyList) {
    EXPECT_EQ(list::GetDistinctRandomValues(Split("abc"), 4), std::nullopt);
    EXPECT_EQ(list::GetDistinctRandomValues(Split("abc"), 0), Letters{});
    EXPECT_EQ(list::GetDistinctRandomValues(Split("abc"), -2), Letters{});
    EXPECT_EQ(list::GetDistinctRandomValues(Letters{}, 0), Letters{});
}

TEST(GetDistinctRandomValues, ARepeatedElementCanComeAsOftenAsItIsThere) {
    engine::Random::InitState(5);
    for (int i = 0; i < 50; ++i) {
        // Distinct means distinct places in the list, not distinct values: three picks from "aab"
        // must give both a's and the b. Dropping equal values would leave only two to give.
        Letters picked = list::GetDistinctRandomValues(Split("aab"), 3).value();
        std::sort(picked.begin(), picked.end());
        EXPECT_EQ(picked, Split("aab"));
    }
}

// ---- ContainsAll

struct ContainsCase {
    const char* what;
    const char* source;
    const char* values;
    bool all;
};

class ContainsAllTest : public ::testing::TestWithParam<ContainsCase> {};

// Checks membership and not counts, with the source as the first argument and the wanted values as
// the second.
TEST_P(ContainsAllTest, EveryValueNeedsAnEqualElement) {
    const ContainsCase& c = GetParam();
    EXPECT_EQ(list::ContainsAll(Split(c.source), Split(c.values)), c.all);
}

// One "a" in the source answers for "aaaa", so the values may outnumber the elements. No wanted
// values is true, since nothing is missing, while any value against an empty source is false.
INSTANTIATE_TEST_SUITE_P(Cases, ContainsAllTest,
                         ::testing::Values(ContainsCase{"ARepeatedValueNeedsOne", "ab", "aa", true},
                                           ContainsCase{"AValueMissing", "ab", "ac", false},
                                           ContainsCase{"AllInAnotherOrder", "abc", "cab", true},
                                           ContainsCase{"NoValues", "ab", "", true},
                                           ContainsCase{"EmptySource", "", "a", false},
                                           ContainsCase{"MoreValuesThanElements", "a", "aaaa", true}),
                         testing_support::NamedByWhat());

// ---- ToString

TEST(ToString, TheContentJoinedByCommasInBrackets) {
    EXPECT_EQ(list::ToString(std::vector<int>{1, 2, 3}, true), "[1,2,3]");
    EXPECT_EQ(list::ToString(std::vector<int>{}, true), "[]");
    EXPECT_EQ(list::ToString(Split("ab"), true), "[a,b]");
    // Floats print without trailing zeros, so -2.0 comes out as "-2".
    EXPECT_EQ(list::ToString(std::array<float, 2>{1.5f, -2.0f}, true), "[1.5,-2]");
    const std::string hat = "Hat";
    // Pointers print what they point at. A null one prints as nothing but keeps its comma, so the
    // places of the others can still be counted; the empty optional below does the same.
    EXPECT_EQ(list::ToString(std::vector<const std::string*>{&hat, nullptr, &hat}, true), "[Hat,,Hat]");
    EXPECT_EQ(list::ToString(std::vector<std::optional<int>>{4, std::nullopt}, true), "[4,]");
}

TEST(ToString, WithoutTheContentSaysWhatKindOfListItIs) {
    const std::string vectorText = list::ToString(std::vector<int>{1, 2, 3}, false);
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    // The closing bracket is left out, since more template arguments may follow the element type.
    EXPECT_EQ(vectorText.rfind("std::vector<int", 0), 0u) << vectorText;
    EXPECT_EQ(vectorText.find("1,2"), std::string::npos) << vectorText;
    const std::string dequeText = list::ToString(std::deque<std::string>{"a"}, false);
    EXPECT_NE(dequeText.find("deque"), std::string::npos) << dequeText;
}

}  // namespace
