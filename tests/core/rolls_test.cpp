/*
 * Rolls dice from scripted throws and compares the texts and flags that end up in a `ResultPanel`.
 * A test usually queues its throws in a `ScriptedSource`, calls one of the roll functions while
 * that source is alive, and then reads the panel. Throws are used up in order, W6 dice before pool
 * dice, and in standard and karma rolls a six makes the same die take the next throw as well. The
 * panel is also input: a karma roll builds on the success counts an earlier roll left in it. The
 * last test replaces expectations written by hand with a separate, simple count over many dice.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "dice/rolls.h"
#include "scripted_source.h"

namespace {

RollRules WithPatzer(std::int16_t option) {
    RollRules rules;
    rules.PatzerOption = option;
    return rules;
}

// Against MW 5 the W6 dice give 2, 6+3=9, 5 and 1, so two successes and a one; the pool gives 4
// and 6+6+2=14, so one success. Each list is sorted downwards, and the total list merges both
// groups instead of appending one to the other.
TEST(RollStandard, FillsEveryFieldFromW6ThenPool) {
    ScriptedSource source;
    source.Throws({2, 6, 3, 5, 1, /* pool */ 4, 6, 6, 2});
    ResultPanel panel;
    RollStandard(panel, WithPatzer(0), 5, 4, 2);

    EXPECT_EQ(panel.lblResultsDice, "9, 5, 2, 1");
    EXPECT_EQ(panel.lblSuccessDice, "2");
    EXPECT_EQ(panel.lblOnesDice, "1");
    EXPECT_EQ(panel.lblResultsPool, "14, 4");
    EXPECT_EQ(panel.lblSuccessPool, "1");
    EXPECT_EQ(panel.lblOnesPool, "0");
    EXPECT_EQ(panel.lblResultsTotal, "14, 9, 5, 4, 2, 1");
    EXPECT_EQ(panel.lblSuccessTotal, "3");
    EXPECT_EQ(panel.lblOnesTotal, "1");
    EXPECT_FALSE(panel.lblFailure);
    EXPECT_FALSE(panel.lblNoDiceSuccess);
}

// With no pool dice the result list is empty, but the counts read "0" and not "". The last three
// throws belong to one die: 6+6+2=14.
TEST(RollStandard, EmptyPoolStillWritesItsCounts) {
    ScriptedSource source;
    source.Throws({4, 1, 5, 3, 6, 6, 2});
    ResultPanel panel;
    RollStandard(panel, WithPatzer(0), 4, 5, 0);
    EXPECT_EQ(panel.lblResultsDice, "14, 5, 4, 3, 1");
    EXPECT_EQ(panel.lblResultsTotal, panel.lblResultsDice);
    EXPECT_EQ(panel.lblResultsPool, "");
    EXPECT_EQ(panel.lblSuccessPool, "0");
    EXPECT_EQ(panel.lblOnesPool, "0");
    EXPECT_EQ(panel.lblSuccessTotal, panel.lblSuccessDice);
    EXPECT_EQ(panel.lblOnesTotal, panel.lblOnesDice);
}

TEST(RollStandard, ZeroW6DiceShowOnlyThePool) {
    ScriptedSource source;
    source.Throws({5, 2});
    ResultPanel panel;
    RollStandard(panel, WithPatzer(1), 4, 0, 2);
    EXPECT_EQ(panel.lblResultsDice, "");
    EXPECT_EQ(panel.lblSuccessDice, "0");
    EXPECT_EQ(panel.lblOnesDice, "0");
    EXPECT_EQ(panel.lblResultsTotal, "5, 2");
    // The flag looks at the W6 dice only. It is on here with the pool's 5 as a success, and it
    // would be on without any success too.
    EXPECT_TRUE(panel.lblNoDiceSuccess);
    EXPECT_TRUE(panel.lblFailure);  // 0 ones reach 0 W6 dice
}

struct IndicatorCase {
    const char* name;
    std::int16_t patzerOption;
    int w6, pool;
    // An `initializer_list` does not own its numbers. They live as long as the `cases` array that
    // the braces initialise, so a case copied out of it must not outlast it.
    std::initializer_list<int> throws;
    bool patzer, poolOnly;
};

// With option 1 the ones of both groups together must reach the number of W6 dice; otherwise every
// die rolled must be a one. Three ones among 3 W6 and 2 pool dice are thus a Patzer only with the
// option on. In "pool ones fill the W6 count" one W6 and one pool die make up the 2 needed, while
// the W6 die showing 5 keeps the pool-only flag off.
TEST(RollStandard, PatzerAndPoolOnlyRules) {
    const IndicatorCase cases[] = {
        {"all W6 ones, option off, pool saves", 0, 3, 2, {1, 1, 1, 4, 2}, false, true},
        {"all W6 ones, option on", 1, 3, 2, {1, 1, 1, 4, 2}, true, true},
        {"every die a one, option off", 0, 2, 0, {1, 1}, true, true},
        {"every die a one with pool, option off", 0, 2, 1, {1, 1, 1}, true, true},
        {"2 ones of 10 W6, option on", 1, 10, 0, {1, 1, 2, 3, 4, 5, 5, 5, 5, 5}, false, false},
        {"pool ones count too, option on", 1, 2, 3, {1, 1, 5, 4, 2}, true, true},
        {"pool ones fill the W6 count, option on", 1, 2, 2, {1, 5, 1, 3}, true, false},
        {"no success anywhere", 0, 2, 2, {2, 3, 2, 3}, false, true},
        {"W6 success", 0, 2, 2, {4, 3, 2, 3}, false, false},
    };
    for (const IndicatorCase& c : cases) {
        ScriptedSource source;
        source.Throws(c.throws);
        ResultPanel panel;
        RollStandard(panel, WithPatzer(c.patzerOption), 4, static_cast<std::int16_t>(c.w6),
                     static_cast<std::int16_t>(c.pool));
        EXPECT_EQ(panel.lblFailure, c.patzer) << c.name;
        EXPECT_EQ(panel.lblNoDiceSuccess, c.poolOnly) << c.name;
    }
}

// Neither condition holds at first, with no ones among 5 dice and 3 W6 successes, yet both flags
// stay on. The checks never reset a flag, so a panel used again needs `ClearResults` before them.
TEST(ResultPanel, IndicatorChecksOnlySwitchOn) {
    ResultPanel panel;
    panel.lblFailure = true;
    panel.lblNoDiceSuccess = true;
    panel.lblOnesTotal = "0";
    panel.lblSuccessDice = "3";
    panel.CheckPatzer(5, 0, 1);
    panel.CheckPoolOnly();
    EXPECT_TRUE(panel.lblFailure);
    EXPECT_TRUE(panel.lblNoDiceSuccess);

    panel.ClearResults();
    EXPECT_FALSE(panel.lblFailure);
    EXPECT_FALSE(panel.lblNoDiceSuccess);
    EXPECT_EQ(panel.lblSuccessDice, "");
    panel.CheckPoolOnly();  // an empty success text counts as none
    EXPECT_TRUE(panel.lblNoDiceSuccess);
}

TEST(ResultPanel, ComparesCountsAsNumbers) {
    ResultPanel panel;
    panel.lblOnesTotal = "10";  // as texts "10" < "9"
    // Option 1 with 9 W6 and 5 pool dice: 10 ones reach 9. Without the option all 14 dice would
    // have to be ones.
    panel.CheckPatzer(9, 5, 1);
    EXPECT_TRUE(panel.lblFailure);
}

TEST(ResultPanel, SwitchingViewKeepsTexts) {
    ScriptedSource source;
    source.Throws({5, 2, 3});
    ResultPanel panel;
    RollStandard(panel, WithPatzer(0), 4, 2, 1);
    // A copy by value, so later changes to `panel` cannot reach the texts it is compared with.
    const ResultPanel before = panel;
    panel.ShowView(true);
    EXPECT_TRUE(panel.divided);
    panel.ShowView(false);
    EXPECT_EQ(panel.lblResultsTotal, before.lblResultsTotal);
    EXPECT_EQ(panel.lblResultsDice, before.lblResultsDice);
    EXPECT_EQ(panel.lblResultsPool, before.lblResultsPool);
}

TEST(RollOtherDice, ListsSortedPlainResultsOnly) {
    ScriptedSource source;
    // The second argument gives the sides of the die these faces belong to. Four throws make four
    // results, so the highest face does not explode here, and without a target number the success
    // and ones texts stay empty.
    source.Throws({3, 20, 7, 20}, 20);
    ResultPanel panel;
    RollOtherDice(panel, 20, 4);
    EXPECT_EQ(panel.lblResultsDice, "20, 20, 7, 3");
    EXPECT_EQ(panel.lblResultsTotal, "20, 20, 7, 3");
    EXPECT_EQ(panel.lblSuccessDice, "");
    EXPECT_EQ(panel.lblOnesTotal, "");
}

TEST(RollOtherDice, ZeroSidesGiveOnes) {
    ScriptedSource source;
    // Raw random values instead of faces, since a die with 0 sides has no face to script. A low, a
    // high and a middle value must all give 1.
    source.Values({0.1, 0.9, 0.5});
    ResultPanel panel;
    RollOtherDice(panel, 0, 3);
    EXPECT_EQ(panel.lblResultsTotal, "1, 1, 1");
}

TEST(RollKarma, RerollsFailedW6AndAddsSuccesses) {
    ResultPanel panel;
    {
        // The block ends this source before the one for the karma roll is created, so the two are
        // never alive together.
        ScriptedSource first;
        first.Throws({5, 4, 6, 1, 2, 3});  // 7, 5, 4, 3, 2: 3 successes against 4
        RollStandard(panel, WithPatzer(0), 4, 5, 0);
    }
    ASSERT_EQ(panel.lblSuccessDice, "3");
    ScriptedSource karma;
    karma.Throws({1, 4});
    // The 3 and the 2 failed, so two W6 dice are rolled again. Their 4 is one more success, 3+1=4,
    // while the result lists show just the new dice.
    RollKarma(panel, 4, 2, 0);
    EXPECT_EQ(panel.lblResultsDice, "4, 1");
    EXPECT_EQ(panel.lblSuccessDice, "4");
    EXPECT_EQ(panel.lblOnesDice, "1");
    EXPECT_EQ(panel.lblResultsTotal, "4, 1");
    EXPECT_EQ(panel.lblSuccessTotal, "4");
    EXPECT_EQ(panel.lblOnesTotal, "1");
    EXPECT_EQ(panel.lblResultsPool, "");
    EXPECT_EQ(panel.lblSuccessPool, "0");
}

// Successes are added to the counts already in the panel, 2+1=3 for the pool and 4+1=5 in total,
// but ones are replaced: the earlier "1" becomes "0". The total list also holds only the dice
// rolled now, 6+1=7 and 3, even though the W6 texts remain beside it.
TEST(RollKarma, GroupNotRolledAgainKeepsItsTexts) {
    ResultPanel panel;
    panel.lblResultsDice = "9, 5";
    panel.lblSuccessDice = "2";
    panel.lblOnesDice = "0";
    panel.lblResultsPool = "5, 4, 2, 1";
    panel.lblSuccessPool = "2";
    panel.lblOnesPool = "1";
    panel.lblSuccessTotal = "4";
    panel.lblOnesTotal = "1";
    ScriptedSource source;
    source.Throws({6, 1, 3});
    RollKarma(panel, 4, 0, 2);
    EXPECT_EQ(panel.lblResultsDice, "9, 5");
    EXPECT_EQ(panel.lblSuccessDice, "2");
    EXPECT_EQ(panel.lblResultsPool, "7, 3");
    EXPECT_EQ(panel.lblSuccessPool, "3");
    EXPECT_EQ(panel.lblOnesPool, "0");
    EXPECT_EQ(panel.lblResultsTotal, "7, 3");
    EXPECT_EQ(panel.lblSuccessTotal, "5");
    EXPECT_EQ(panel.lblOnesTotal, "0");
}

TEST(RollKarma, NothingToRollChangesNothing) {
    ResultPanel panel;
    panel.lblResultsTotal = "9, 5";
    panel.lblSuccessTotal = "2";
    ScriptedSource source;
    // No throws are queued, as a karma roll without dice has no use for any.
    RollKarma(panel, 4, 0, 0);
    EXPECT_EQ(panel.lblResultsTotal, "9, 5");
    EXPECT_EQ(panel.lblSuccessTotal, "2");
}

// The total is Reaktion plus the plain sum, 5+6+3=14, and it is the only number shown; the single
// dice appear nowhere. A negative count such as -3 rolls nothing and leaves Reaktion alone, and a
// negative Reaktion can pull the total below zero.
TEST(RollInitiative, AddsReaktionToPlainUnsortedDice) {
    struct Case {
        std::int16_t reaktion, iniwuerfel;
        std::initializer_list<int> throws;
        const char* total;
    } const cases[] = {
        {5, 2, {6, 3}, "14"},  // a 6 does not explode here
        {5, 2, {1, 1}, "7"},  {5, 2, {6, 6}, "17"}, {0, 0, {}, "0"},          {7, 0, {}, "7"},
        {7, -3, {}, "7"},     {-2, 1, {1}, "-1"},   {32767, 1, {6}, "32773"},  // wider than 16
                                                                               // bits, shown as it
                                                                               // is
    };
    for (const Case& c : cases) {
        ScriptedSource source;
        source.Throws(c.throws);
        RollRules settings;
        settings.Reaktion = c.reaktion;
        settings.Iniwuerfel = c.iniwuerfel;
        ResultPanel panel;
        RollInitiative(panel, settings);
        EXPECT_EQ(panel.lblResultsDice, c.total);
        EXPECT_EQ(panel.lblResultsTotal, c.total);
        EXPECT_EQ(panel.lblSuccessTotal, "");
    }
}

// The panel of a standard roll worked out the plain way from the dice themselves: sort, join,
// count one by one. The engine takes all of it from the tallies of its sort instead.
struct PlainPanel {
    std::string dice, pool, total;
    // `ones` is indexed by group, 0 for W6 and 1 for the pool. Totals are added up only where they
    // are compared.
    int successDice = 0, successPool = 0, ones[3] = {0, 0, 0};
};

// Takes its list by value because it sorts it; the caller's order stays as it was. An empty list
// gives "", the same text the panel shows for a group without dice.
std::string JoinedPlainly(std::vector<int> results) {
    std::sort(results.begin(), results.end(), std::greater<>());
    std::string text;
    for (int result : results) {
        text += (text.empty() ? "" : ", ") + std::to_string(result);
    }
    return text;
}

// Dice of a fixed seed's throws, exploding on sixes; `big` dice throw `big` sixes in a row
// first, so that a large roll also spans far more results than it holds dice.
std::vector<std::vector<int>> ThrowsOfDice(int count, unsigned seed, int big) {
    // The standard fixes the numbers `mt19937` produces, but not those of its distributions.
    // Taking the remainder by hand keeps the dice the same on every platform.
    std::mt19937 random(seed);
    std::vector<std::vector<int>> dice(static_cast<std::size_t>(count));
    for (std::size_t die = 0; die < dice.size(); ++die) {
        std::vector<int>& throws = dice[die];
        // With `big` at 60 and 64 dice, 60 of them start with 60 sixes and end at 361 or more.
        // `min` covers rolls with fewer dice than `big`.
        if (die < static_cast<std::size_t>(std::min(big, count))) {
            throws.assign(static_cast<std::size_t>(big), 6);
        }
        // Runs at least once, also after the prepared sixes, so that every die ends on a face
        // other than six. A list ending in a six would make the engine take the next die's first
        // throw for this one.
        do {
            throws.push_back(static_cast<int>(random() % 6) + 1);
        } while (throws.back() == 6);
    }
    return dice;
}

TEST(RollStandard, MatchesAPlainCountOfTheSameDice) {
    const struct {
        int w6, pool, mw, big;
    } cases[] = {
        {1, 0, 4, 0},   {7, 3, 5, 0},     {63, 1, 2, 0},   {64, 64, 4, 0},    {200, 0, 7, 0},
        {0, 150, 3, 0}, {500, 700, 9, 0}, {64, 10, 4, 60}, {300, 300, 13, 2}, {5000, 4999, 6, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w6) + " + " + std::to_string(c.pool) + ", MW " +
                     std::to_string(c.mw) + ", " + std::to_string(c.big) + " sixes");
        // The seeds come from the counts, so a failing case repeats exactly. The different offsets
        // keep equal groups apart: 64 and 64 dice use the seeds 75 and 71.
        const auto w6 = ThrowsOfDice(c.w6, 11u + static_cast<unsigned>(c.w6), c.big);
        const auto pool = ThrowsOfDice(c.pool, 7u + static_cast<unsigned>(c.pool), 0);
        std::vector<int> results[2];
        PlainPanel plain;
        ScriptedSource source;
        // One pass both queues the throws and counts them, in the order the engine uses them up:
        // all W6 dice, then the pool, each die throw by throw. Another order would hand the dice
        // different faces.
        for (int group = 0; group < 2; ++group) {
            for (const auto& die : group == 0 ? w6 : pool) {
                int sum = 0;
                for (int face : die) {
                    source.Values({ScriptedDice::ValueFor(face)});
                    sum += face;
                }
                results[group].push_back(sum);
                (group == 0 ? plain.successDice : plain.successPool) += sum >= c.mw ? 1 : 0;
                // The finished sum is compared, not a face: a six followed by a one is 7 and no
                // one.
                plain.ones[group] += sum == 1 ? 1 : 0;
            }
        }
        std::vector<int> both = results[0];
        both.insert(both.end(), results[1].begin(), results[1].end());
        ResultPanel panel;
        const RolledDice rolled =
            RollStandard(panel, WithPatzer(0), static_cast<std::int16_t>(c.mw),
                         static_cast<std::int16_t>(c.w6), static_cast<std::int16_t>(c.pool));

        EXPECT_EQ(panel.lblResultsDice, JoinedPlainly(results[0]));
        EXPECT_EQ(panel.lblResultsPool, JoinedPlainly(results[1]));
        EXPECT_EQ(panel.lblResultsTotal, JoinedPlainly(both));
        EXPECT_EQ(panel.lblSuccessDice, std::to_string(plain.successDice));
        EXPECT_EQ(panel.lblSuccessPool, std::to_string(plain.successPool));
        EXPECT_EQ(panel.lblSuccessTotal, std::to_string(plain.successDice + plain.successPool));
        EXPECT_EQ(panel.lblOnesDice, std::to_string(plain.ones[0]));
        EXPECT_EQ(panel.lblOnesPool, std::to_string(plain.ones[1]));
        EXPECT_EQ(panel.lblOnesTotal, std::to_string(plain.ones[0] + plain.ones[1]));
        // Sorted only for the two comparisons below, because the returned dice come in descending
        // order, like the texts.
        std::sort(results[0].begin(), results[0].end(), std::greater<>());
        std::sort(results[1].begin(), results[1].end(), std::greater<>());
        EXPECT_EQ(std::vector<int>(rolled.dice.begin(), rolled.dice.end()), results[0]);
        EXPECT_EQ(std::vector<int>(rolled.pool.begin(), rolled.pool.end()), results[1]);
    }
}

}  // namespace
