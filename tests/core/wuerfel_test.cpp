/*
 * Checks how dice are thrown, totalled, sorted, counted, merged and turned into text. Where exact
 * results matter, the throws are scripted or the uniform value is passed in; range and comparison
 * tests use a fixed seed instead, so a failure can be repeated. The later tests hold the sorting,
 * formatting and merging functions against plain versions built on std::sort and one-by-one
 * joining.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "dice/wuerfel.h"
#include "scripted_source.h"

namespace {

// The expected faces equal floor(r * sides) + 1: 20 sides at 0.95 give 19 + 1 = 20. Rounding down
// matters for negative sides, where -6 at the largest r gives -6 + 1 = -5, while cutting toward
// zero would give -4. 1.0 - 0x1p-53 is the largest double below 1, so it shows that the face never
// exceeds the number of sides.
TEST(ThrowDie, MapsUniformValueToFace) {
    struct Case {
        int sides;
        double r;
        int face;
    } const cases[] = {
        {6, 0.0, 1},
        {6, 0.1666, 1},
        {6, 1.0 / 6, 2},
        {6, 0.99999, 6},
        {6, 1.0 - 0x1p-53, 6},
        {20, 0.95, 20},
        {0, 0.7, 1},
        {-6, 0.0, 1},
        {-6, 0.5, -2},
        {-6, 1.0 - 0x1p-53, -5},
        {32767, 1.0 - 0x1p-53, 32767},
        {-32768, 1.0 - 0x1p-53, -32767},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ThrowDie(static_cast<std::int16_t>(c.sides), c.r), c.face)
            << c.sides << " sides, r = " << c.r;
    }
}

TEST(RollDice, ExplodingDieAddsWhileTotalIsMultipleOfSix) {
    ScriptedSource source;
    // The throws are used up die by die: 3; 6+4 = 10; 6+6+1 = 13; 6+6+6+6+5 = 29. A die goes on as
    // long as its total is a multiple of six.
    source.Throws({3, 6, 4, 6, 6, 1, 6, 6, 6, 6, 5});
    EXPECT_EQ(RollDice(4, 6, true), (DiceList{3, 10, 13, 29}));
}

TEST(RollDice, PlainDiceDoNotExplode) {
    ScriptedSource source;
    source.Throws({6, 6, 1});
    EXPECT_EQ(RollDice(3, 6, false), (DiceList{6, 6, 1}));
}

TEST(RollDice, ZeroOrNegativeCountRollsNothing) {
    ScriptedSource source;  // no values: drawing one would fail
    for (const std::int16_t count : {std::int16_t{0}, std::int16_t{-1}, std::int16_t{-32768}}) {
        const DiceList list = RollDice(count, 6, true);
        EXPECT_TRUE(list.empty());
        EXPECT_EQ(CountSuccesses(list, 4), 0);
        EXPECT_EQ(CountOnes(list), 0);
    }
}

TEST(RollDice, BrokenSourceOfEndlessSixesStillEnds) {
    struct AlwaysSix final : RandomSource {
        // 0.99 * 6 is 5.94, so each throw is a six and the total stays a multiple of six. Only a
        // limit within the 16-bit range can end the die.
        double NextUniform() override { return 0.99; }
    } sixes;
    ScopedDiceRandomSource guard(sixes);
    const DiceList list = RollDice(1, 6, true);
    ASSERT_EQ(list.size(), 1u);
    // The die must run on until close to the 16-bit maximum, not stop after a few throws.
    EXPECT_GT(list[0], 32000);
}

TEST(RollDice, RealSourceStaysInRange) {
    ScopedDiceSeed seed(7);
    // Zero sides can only give 1, and -6 sides give -5 to 1, the 1 only when the uniform value is
    // exactly 0.
    for (const auto& [sides, low, high] :
         {std::tuple{20, 1, 20}, {0, 1, 1}, {-6, -5, 1}, {1, 1, 1}, {32767, 1, 32767}}) {
        const DiceList list = RollDice(2000, static_cast<std::int16_t>(sides), false);
        ASSERT_EQ(list.size(), 2000u);
        EXPECT_GE(*std::min_element(list.begin(), list.end()), low) << sides;
        EXPECT_LE(*std::max_element(list.begin(), list.end()), high) << sides;
    }
    for (std::int16_t result : RollDice(20000, 6, true)) {
        // An exploding die ends on a throw of 1 to 5 after any sixes, so its total is never
        // divisible by six.
        EXPECT_NE(result % 6, 0) << result;
    }
}

TEST(RollDice, BackToBackCallsOfTheProcessSourceDiffer) {
    // 20 dice repeat by chance with probability 6^-20; a re-seed from an unmoved clock would
    // repeat them every time.
    int repeats = 0;
    for (int i = 0; i < 1000; ++i) {
        if (RollDice(20, 6, false) == RollDice(20, 6, false)) {
            ++repeats;
        }
    }
    EXPECT_EQ(repeats, 0);
}

TEST(SortDescending, SortsLargestFirst) {
    struct Case {
        DiceList in, out;
    } const cases[] = {
        {{3, 9, 1, 9, 5}, {9, 9, 5, 3, 1}},
        {{}, {}},
        {{4}, {4}},
        {{1, 2, 3, 4}, {4, 3, 2, 1}},
        {{-2, 0, 7, -32768, 32767}, {32767, 7, 0, -2, -32768}},
    };
    // Taken by value because the sort works in place and the table is const.
    for (Case c : cases) {
        SortDescending(c.in);
        EXPECT_EQ(c.in, c.out);
    }
}

TEST(CountSuccesses, CountsResultsAtOrAboveTarget) {
    // Target 4 counts 9, 5 and 4. Targets of 1 and below count all five, negative ones included.
    const DiceList list{9, 5, 4, 3, 1};
    struct Case {
        std::int16_t target;
        int successes;
    } const cases[] = {{4, 3}, {10, 0}, {9, 1}, {1, 5}, {0, 5}, {-3, 5}};
    for (const Case& c : cases) {
        EXPECT_EQ(CountSuccesses(list, c.target), c.successes) << "target " << c.target;
    }
}

TEST(CountOnes, CountsOnlyOnes) {
    // Only a total of exactly 1 counts: 7 and 13 are exploded dice whose last throw was a one, and
    // 11 merely contains the digit.
    EXPECT_EQ(CountOnes({1, 7, 1, 11, 2}), 2);
    EXPECT_EQ(CountOnes({13, 7}), 0);
}

TEST(FormatResults, SeparatesByCommaAndSpace) {
    EXPECT_EQ(FormatResults({12, 6, 4, 1}), "12, 6, 4, 1");
    EXPECT_EQ(FormatResults({3}), "3");
    EXPECT_EQ(FormatResults({}), "");
    EXPECT_EQ(FormatResults({-32768, 32767}), "-32768, 32767");
}

TEST(CombineResults, PutsW6BeforePool) {
    EXPECT_EQ(CombineResults({}, {5, 2}), (DiceList{5, 2}));
    EXPECT_EQ(CombineResults({7, 1}, {}), (DiceList{7, 1}));
    EXPECT_EQ(CombineResults({7, 1}, {5, 2}), (DiceList{7, 1, 5, 2}));
    // 32767 + 32767 = 65534 does not fit a signed 16-bit number, so the count has to be wider than
    // the results.
    EXPECT_EQ(DiceCount(CombineResults(DiceList(32767, 3), DiceList(32767, 2))), 65534);
}

}  // namespace

namespace {

TEST(SortDescending, LargeListsSortLikeAComparisonSort) {
    ScopedDiceSeed seed(3);
    // The mix covers many equal results, a wide spread with few repeats, and negative results,
    // down to -19 for -20 sides.
    for (const auto& [count, sides, exploding] :
         {std::tuple{64, 6, true}, {5000, 6, true}, {5000, 32767, false}, {300, -20, false}}) {
        DiceList list =
            RollDice(static_cast<std::int16_t>(count), static_cast<std::int16_t>(sides), exploding);
        DiceList expected = list;
        std::sort(expected.begin(), expected.end(), std::greater<>());
        SortDescending(list);
        EXPECT_EQ(list, expected) << count << " dice, " << sides << " sides";
    }
}

}  // namespace

namespace {

// The plain definition of the text: a separator before each result but the first, so an empty list
// gives an empty string.
std::string JoinedOneByOne(const DiceList& list) {
    std::string text;
    for (std::size_t i = 0; i < list.size(); ++i) {
        text += (i > 0 ? ", " : "") + std::to_string(list[i]);
    }
    return text;
}

// The fast paths (runs copied, counted sort, merge by runs) against the plain definitions, on
// sorted and unsorted lists with long runs, single results and the 16-bit extremes.
TEST(FastPaths, AgreeWithThePlainDefinitions) {
    ScopedDiceSeed seed(11);
    std::vector<DiceList> lists = {
        {}, {7}, {-32768}, {32767, 32767, -32768}, {1, 1, 1, 2, 1, 1}, {5, 3, 5, 3, 5},
    };
    for (const auto& [count, sides, exploding] :
         {std::tuple{3000, 6, true}, {100, 6, true}, {2000, 20, false}, {500, 32767, false}}) {
        lists.push_back(RollDice(static_cast<std::int16_t>(count), static_cast<std::int16_t>(sides),
                                 exploding));
    }
    for (DiceList list : lists) {
        EXPECT_EQ(FormatResults(list), JoinedOneByOne(list));
        DiceList sorted = list;
        SortDescending(sorted);
        EXPECT_EQ(FormatResults(sorted), JoinedOneByOne(sorted));
        // Pairs every list with every other and with itself, so empty inputs and equal runs on
        // both sides are covered. Both inputs are sorted in descending order before the merge.
        for (const DiceList& other : lists) {
            DiceList otherSorted = other;
            SortDescending(otherSorted);
            DiceList expected = CombineResults(sorted, otherSorted);
            std::sort(expected.begin(), expected.end(), std::greater<>());
            EXPECT_EQ(MergeSorted(sorted, otherSorted), expected);
        }
    }
}

}  // namespace
