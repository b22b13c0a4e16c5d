// The odds against an independent count of every die's outcomes, and against real rolls.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <numeric>
#include <vector>

#include "dice/odds.h"
#include "dice/resultpanel.h"
#include "dice/rolls.h"
#include "dice/wuerfel.h"

namespace {

// One exploding die's outcomes, enumerated throw by throw up to `sixes` sixes in a row; the
// rest of the chance is a result above all target numbers tried here (four sixes: 24 or more).
struct Outcome {
    int result;
    double chance;
};

// Lists 21 outcomes whose chances add up to 1: five final faces after none, one, two and three
// sixes, and one entry for everything beyond. A six is never an outcome by itself, because it
// always leads to another throw; so 6, 12, 18 and 24 cannot occur as results.
std::vector<Outcome> DieOutcomes() {
    std::vector<Outcome> outcomes;
    double reach = 1.0;  // the chance of getting to this throw
    int total = 0;
    for (int sixes = 0; sixes < 4; ++sixes) {
        for (int face = 1; face <= 5; ++face) {
            // After two sixes, for example, total is 12 and reach 1/36, so face 1 gives the result
            // 13 with chance 1/216.
            outcomes.push_back({total + face, reach / 6.0});
        }
        reach /= 6.0;
        total += 6;
    }
    // The remaining chance is 1/1296. One entry is enough for it, because the highest target
    // number in the cases is 18 and every such result passes it.
    outcomes.push_back({total + 1, reach});  // at least 25
    return outcomes;
}

// successes[k] is the chance of exactly k successes, so it needs one entry more than there are
// dice.
struct Enumerated {
    std::vector<double> successes;
    double patzer = 0;
    double poolOnly = 0;
};

// Every combination of every die's outcomes, with the panel's rules applied to each.
Enumerated Enumerate(int mw, int w6, int pool, int patzerOption) {
    const std::vector<Outcome> die = DieOutcomes();
    const int dice = w6 + pool;
    Enumerated result;
    result.successes.assign(static_cast<std::size_t>(dice) + 1, 0.0);
    // Holds one index into the outcomes for each die, the W6 dice first and then the pool; the
    // test i < w6 below relies on that order.
    std::vector<std::size_t> pick(static_cast<std::size_t>(dice), 0);
    // With no dice at all the body still runs once, with chance 1 and no successes, and then
    // returns. That matches the single entry in the result.
    while (true) {
        double chance = 1.0;
        int successes = 0;
        int w6Successes = 0;
        int ones = 0;
        for (int i = 0; i < dice; ++i) {
            const Outcome& o = die[pick[static_cast<std::size_t>(i)]];
            chance *= o.chance;
            successes += o.result >= mw;
            w6Successes += i < w6 && o.result >= mw;
            ones += o.result == 1;
        }
        result.successes[static_cast<std::size_t>(successes)] += chance;
        // Option 1 counts the ones of all dice against the number of W6 dice alone; otherwise
        // every die must show a one. With no W6 dice, option 1 is met by every combination.
        if (patzerOption == 1 ? ones >= w6 : ones == dice) {
            result.patzer += chance;
        }
        // Asks only that no W6 die succeeded; a pool success is not required.
        if (w6Successes == 0) {
            result.poolOnly += chance;
        }
        // Counts up like an odometer: a die past its last outcome goes back to the first and the
        // next die moves on. When the last die wraps too, every combination has been seen, 21^3 =
        // 9261 for three dice.
        int i = 0;
        while (i < dice && ++pick[static_cast<std::size_t>(i)] == die.size()) {
            pick[static_cast<std::size_t>(i++)] = 0;
        }
        if (i == dice) {
            return result;
        }
    }
}

TEST(Odds, AgreeWithEveryOutcomeCounted) {
    const struct {
        int mw, w6, pool;
    } cases[] = {{4, 2, 1}, {5, 3, 0},  {2, 1, 2},  {1, 2, 1},  {0, 1, 1}, {-3, 2, 0}, {6, 2, 1},
                 {7, 2, 1}, {12, 1, 2}, {13, 3, 0}, {18, 1, 1}, {4, 0, 3}, {4, 0, 0}};
    for (const auto& c : cases) {
        for (int option : {0, 1}) {
            const RollOdds odds = StandardRollOdds(
                static_cast<std::int16_t>(c.mw), static_cast<std::int16_t>(c.w6),
                static_cast<std::int16_t>(c.pool), static_cast<std::int16_t>(option));
            const Enumerated expected = Enumerate(c.mw, c.w6, c.pool, option);
            const std::string what = "MW " + std::to_string(c.mw) + ", " + std::to_string(c.w6) +
                                     " W6 + " + std::to_string(c.pool) + ", option " +
                                     std::to_string(option);
            // Equal sizes are a condition for the loop below, which uses one index for both lists.
            ASSERT_EQ(odds.successes.size(), expected.successes.size()) << what;
            for (std::size_t k = 0; k < odds.successes.size(); ++k) {
                EXPECT_NEAR(odds.successes[k], expected.successes[k], 1e-12) << what << ", " << k;
            }
            EXPECT_NEAR(odds.patzer, expected.patzer, 1e-12) << what;
            EXPECT_NEAR(odds.poolOnly, expected.poolOnly, 1e-12) << what;
        }
    }
}

TEST(Odds, OneDieAtTheTargetNumbersWhereTheExplosionMatters) {
    // A six always brings at least one more, so 6 and 7 are equally likely, as are 12 and 13. For
    // 8 it takes a six and then at least a 2: 1/6 * 5/6 = 5/36.
    const struct {
        int mw;
        double chance;
    } cases[] = {{-5, 1.0},      {0, 1.0},        {1, 1.0},      {2, 5.0 / 6},
                 {6, 1.0 / 6},   {7, 1.0 / 6},    {8, 5.0 / 36}, {12, 1.0 / 36},
                 {13, 1.0 / 36}, {14, 5.0 / 216}, {32767, 0.0}};
    for (const auto& c : cases) {
        EXPECT_NEAR(ExplodingSuccessChance(static_cast<std::int16_t>(c.mw)), c.chance, 1e-15)
            << c.mw;
    }
}

TEST(Odds, NegativeCountsRollNoDice) {
    const RollOdds odds = StandardRollOdds(4, 2, -2, 0);
    // The pool of -2 counts as empty, which leaves 0, 1 or 2 successes from the two W6 dice.
    EXPECT_EQ(odds.successes.size(), 3u);
    EXPECT_NEAR(odds.patzer, 1.0 / 36, 1e-15);  // both W6 dice show a one
}

TEST(Odds, LargestRollSumsToOne) {
    const auto start = std::chrono::steady_clock::now();
    // Both counts are the largest a 16-bit number holds; 65534 dice give 65535 possible numbers of
    // successes.
    const RollOdds odds = StandardRollOdds(5, 32767, 32767, 1);
    const auto took = std::chrono::steady_clock::now() - start;
    EXPECT_EQ(odds.successes.size(), 65535u);
    EXPECT_NEAR(std::accumulate(odds.successes.begin(), odds.successes.end(), 0.0), 1.0, 1e-9);
    // The true value is (2/3)^32767, far below the smallest number a double can hold.
    EXPECT_NEAR(odds.poolOnly, 0.0, 1e-300);
    // Not a timing assertion: bench/dice_bench measures; this only catches a runaway.
    EXPECT_LT(took, std::chrono::seconds(5));
}

TEST(Odds, AgreeWithRealRolls) {
    ScopedDiceSeed seed(424242);
    constexpr int kRolls = 200000;
    RollRules settings;
    settings.PatzerOption = 1;
    const RollOdds odds = StandardRollOdds(5, 4, 2, 1);
    std::vector<int> seen(odds.successes.size(), 0);
    int patzer = 0;
    int poolOnly = 0;
    ResultPanel panel;
    for (int i = 0; i < kRolls; ++i) {
        panel.ClearResults();
        RollStandard(panel, settings, 5, 4, 2);
        ++seen.at(std::stoul(panel.lblSuccessTotal));
        patzer += panel.lblFailure;
        poolOnly += panel.lblNoDiceSuccess;
    }
    // Six standard deviations: a fixed seed, and a margin no correct engine reaches.
    const auto close = [](int count, double chance) {
        const double sd = std::sqrt(kRolls * chance * (1 - chance));
        return std::abs(count - kRolls * chance) <= 6 * sd + 1;
    };
    for (std::size_t k = 0; k < seen.size(); ++k) {
        EXPECT_TRUE(close(seen[k], odds.successes[k])) << k << ": " << seen[k];
    }
    EXPECT_TRUE(close(patzer, odds.patzer)) << patzer;
    EXPECT_TRUE(close(poolOnly, odds.poolOnly)) << poolOnly;
}

TEST(Odds, TextInGermanNumbers) {
    // 5 W6 against MW 4: each succeeds with one half.
    EXPECT_EQ(StandardRollOddsText(4, 5, 0, 0, ','),
              "Mindestens ein Erfolg: 96,9 % · Erwartet: 2,5 Erfolge · Patzer: < 0,1 % · "
              "Nur Poolerfolge: 3,1 %");
    EXPECT_EQ(StandardRollOddsText(5, 3, 0, 0, ',')
                  .find("Mindestens ein Erfolg: 70,4 % · Erwartet: 1,0 Erfolg · "),
              0u);
    EXPECT_EQ(PercentText(0.99999), "> 99,9 %");
    EXPECT_EQ(PercentText(1.0), "100,0 %");
    EXPECT_EQ(PercentText(0.0), "0,0 %");
}

TEST(Odds, HalvesRoundAwayFromZero) {
    // Exact chances on a tenth's half, from the tail as the history computes it: 5 W6 at MW 4
    // reach 4 successes in 6 of 32 cases, 2 in 26 of 32; 4 W6 reach 3 in 5 of 16.
    const struct {
        int dice;
        int successes;
        const char* shown;
    } cases[] = {{5, 4, "18,8 %"}, {5, 2, "81,3 %"}, {4, 3, "31,3 %"}};
    for (const auto& c : cases) {
        EXPECT_EQ(PercentText(SuccessesAtLeast(4, c.dice, c.successes)), c.shown) << c.shown;
    }
    // A chance a few units off in the last place still rounds as its exact value would.
    EXPECT_EQ(PercentText(0.1875 - 1e-15), "18,8 %");
    EXPECT_EQ(PercentText(0.8125 - 1e-15), "81,3 %");
    EXPECT_EQ(PercentText(0.18749), "18,7 %");
}

TEST(Odds, TextWritesTheFieldsDecimalSeparator) {
    // The fields of an English system write 2.5; the odds beside them must too.
    for (const auto& [separator, text] :
         {std::pair{'.',
                    "Mindestens ein Erfolg: 96.9 % · Erwartet: 2.5 Erfolge · Patzer: < 0.1 % · "
                    "Nur Poolerfolge: 3.1 %"},
          {',',
           "Mindestens ein Erfolg: 96,9 % · Erwartet: 2,5 Erfolge · Patzer: < 0,1 % · "
           "Nur Poolerfolge: 3,1 %"}}) {
        EXPECT_EQ(StandardRollOddsText(4, 5, 0, 0, separator), text);
    }
    EXPECT_NE(StandardRollOddsText(5, 3, 0, 0, '.').find(" · Erwartet: 1.0 Erfolg · "),
              std::string::npos);
    EXPECT_EQ(PercentText(0.99999, '.'), "> 99.9 %");
    EXPECT_EQ(PercentText(0.0001, '.'), "< 0.1 %");
    EXPECT_EQ(PercentText(0.125, '.'), "12.5 %");
}

TEST(Odds, SummaryAndTailAgreeWithTheWholeDistribution) {
    for (const auto& [mw, w6, pool] :
         {std::tuple{4, 5, 2}, {7, 12, 0}, {3, 300, 200}, {5, 32767, 32767}, {13, 40, 10}}) {
        const RollOdds odds =
            StandardRollOdds(static_cast<std::int16_t>(mw), static_cast<std::int16_t>(w6),
                             static_cast<std::int16_t>(pool), 1);
        for (int k : {0, 1, 3, (w6 + pool) / 3, w6 + pool}) {
            EXPECT_NEAR(SuccessesAtLeast(static_cast<std::int16_t>(mw), w6 + pool, k),
                        AtLeast(odds, k), 1e-9)
                << mw << " " << w6 << " " << pool << " " << k;
        }
        if (w6 + pool > 100) {
            continue;  // near 0 and 100 % both read "< 0,1 %" or "> 99,9 %"
        }
        const std::string text =
            StandardRollOddsText(static_cast<std::int16_t>(mw), static_cast<std::int16_t>(w6),
                                 static_cast<std::int16_t>(pool), 1, ',');
        EXPECT_NE(text.find("Patzer: " + PercentText(odds.patzer)), std::string::npos) << text;
        EXPECT_NE(text.find("Mindestens ein Erfolg: " + PercentText(AtLeast(odds, 1))),
                  std::string::npos)
            << text;
    }
}

}  // namespace
