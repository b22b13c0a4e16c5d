// Würfelglück: the evening's successes against the exact distribution of their sum, worked out
// here die by die, and the line Verlauf shows.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "dice/luck.h"
#include "dice/odds.h"

namespace {

// Adds up rolls in a LuckTally and compares what LuckOf makes of it with chances computed here in
// another way. The rolls built here carry a number of dice, a target number and a success count;
// the faces are placeholders, all 1. Small evenings are checked against DieByDie, a very large one
// against two binomials, and the last tests cover which rolls count and how LuckLine and
// WholePercentText word the result.
HistoryEntry Probe(int dice, std::int16_t mw, int successes) {
    HistoryEntry entry;
    entry.kind = RollKind::Probe;
    entry.mw = mw;
    entry.dice = DiceList(static_cast<std::size_t>(dice), 1);
    entry.successes = successes;
    entry.ones = 0;
    return entry;
}

// The chance of each total, one die at a time: a different road from the one under test.
std::vector<double> DieByDie(const std::vector<HistoryEntry>& rolls) {
    // Before the first die the total is certainly 0. Two dice with a chance of one half turn {1}
    // into {0.5, 0.5} and then into {0.25, 0.5, 0.25}.
    std::vector<double> chances{1.0};
    for (const HistoryEntry& roll : rolls) {
        const double p = ExplodingSuccessChance(static_cast<std::int16_t>(roll.mw));
        for (std::size_t die = 0; die < roll.dice.size(); ++die) {
            std::vector<double> next(chances.size() + 1, 0.0);
            for (std::size_t k = 0; k < chances.size(); ++k) {
                // A failed die leaves the total at k and a successful one moves it to k + 1, so
                // the list grows by one place per die.
                next[k] += chances[k] * (1.0 - p);
                next[k + 1] += chances[k] * p;
            }
            chances = next;
        }
    }
    return chances;
}

TEST(Luck, ExactAgainstTheSumWorkedOutDieByDie) {
    // The single roll expects 2.5 successes and has 4, so its tail is the chance of 4 or 5, 6/32 =
    // 0.1875. The sixty rolls have 120 successes where 150 are expected, which tests the unlucky
    // side with many dice.
    const struct {
        const char* what;
        std::vector<HistoryEntry> rolls;
    } cases[] = {
        {"one target number", {Probe(5, 4, 4)}},
        {"lucky over three target numbers",
         {Probe(3, 4, 3), Probe(3, 4, 2), Probe(4, 5, 3), Probe(2, 8, 1)}},
        {"unlucky over three target numbers",
         {Probe(6, 4, 1), Probe(4, 5, 0), Probe(12, 3, 5), Probe(2, 8, 0)}},
        {"an evening of sixty rolls",
         [] {
             std::vector<HistoryEntry> rolls;
             for (int n = 0; n < 60; ++n) {
                 rolls.push_back(Probe(4 + n % 5, static_cast<std::int16_t>(3 + n % 4), 2));
             }
             return rolls;
         }()},
    };
    for (const auto& c : cases) {
        LuckTally tally;
        long long successes = 0;
        for (const HistoryEntry& roll : c.rolls) {
            tally.Add(roll);
            successes += roll.successes;
        }
        const std::vector<double> chances = DieByDie(c.rolls);
        double expected = 0.0;
        for (std::size_t k = 0; k < chances.size(); ++k) {
            expected += static_cast<double>(k) * chances[k];
        }
        // A total that meets the expected value exactly counts as lucky.
        const bool lucky = static_cast<double>(successes) >= expected;
        double tail = 0.0;
        for (std::size_t k = 0; k < chances.size(); ++k) {
            const auto total = static_cast<long long>(k);
            // The tail includes the total that was rolled, on the lucky side as on the unlucky
            // one.
            tail += (lucky ? total >= successes : total <= successes) ? chances[k] : 0.0;
        }
        const Luck luck = LuckOf(tally);
        EXPECT_TRUE(luck.exact) << c.what;
        EXPECT_EQ(luck.rolls, static_cast<int>(c.rolls.size())) << c.what;
        EXPECT_EQ(luck.successes, successes) << c.what;
        EXPECT_NEAR(luck.expected, expected, 1e-9) << c.what;
        EXPECT_EQ(luck.lucky, lucky) << c.what;
        EXPECT_NEAR(luck.chance, tail, 1e-12) << c.what;
    }
}

TEST(Luck, NormalApproximationOnlyWhereItsBoundHolds) {
    // 20,000 dice at MW 4 and 30,000 at MW 5: the Berry–Esseen bound is 0.0028.
    LuckTally tally;
    // The tally works with sums, so it does not matter that the first roll carries the successes
    // of both. 20,150 stand against an expected 10,000 + 10,000, about 1.4 standard deviations
    // above.
    tally.Add(Probe(20000, 4, 20000 + 150));
    tally.Add(Probe(30000, 5, 0));
    const Luck luck = LuckOf(tally);
    EXPECT_FALSE(luck.exact);
    // The exact tail, from the two binomials convolved where their terms matter.
    const auto binomial = [](int n, double p) {
        std::vector<double> chances(static_cast<std::size_t>(n) + 1);
        for (int k = 0; k <= n; ++k) {
            chances[static_cast<std::size_t>(k)] =
                std::exp(std::lgamma(n + 1.0) - std::lgamma(k + 1.0) - std::lgamma(n - k + 1.0) +
                         k * std::log(p) + (n - k) * std::log1p(-p));
        }
        return chances;
    };
    const std::vector<double> a = binomial(20000, 0.5);
    const std::vector<double> b = binomial(30000, 1.0 / 3.0);
    double tail = 0.0;
    // Both binomials have their mean at 10,000 and a standard deviation below 100, so what lies
    // outside these limits is negligible.
    for (int i = 9000; i <= 11000; ++i) {
        for (int j = 9000; j <= 11000; ++j) {
            if (i + j >= luck.successes) {
                tail += a[static_cast<std::size_t>(i)] * b[static_cast<std::size_t>(j)];
            }
        }
    }
    EXPECT_NEAR(luck.chance, tail, 0.0028);
    EXPECT_GT(tail, 0.05);  // a tail that matters, not one lost in the far end
}

TEST(Luck, OnlyStandardRollsCount) {
    LuckTally tally;
    // The karma roll has the dice, target number and successes of a normal probe, so its kind
    // alone must keep it out.
    HistoryEntry karma = Probe(3, 4, 3);
    karma.kind = RollKind::Karma;
    HistoryEntry initiative = Probe(2, 4, -1);
    initiative.kind = RollKind::Initiative;
    HistoryEntry free = Probe(3, 0, -1);
    free.kind = RollKind::Sonstige;
    for (const HistoryEntry& entry : {karma, initiative, free}) {
        tally.Add(entry);
    }
    EXPECT_EQ(tally.rolls, 0);
    // A probe added afterwards shows that the tally does count once the kind fits.
    tally.Add(Probe(2, 4, 1));
    EXPECT_EQ(tally.rolls, 1);
    EXPECT_EQ(tally.successes, 1);
}

TEST(Luck, TheLineVerlaufShows) {
    const auto line = [](std::vector<HistoryEntry> rolls) {
        LuckTally tally;
        for (const HistoryEntry& roll : rolls) {
            tally.Add(roll);
        }
        return LuckLine("Heute", LuckOf(tally));
    };
    // 2 W6 at MW 4: both succeed, or both fail, in a quarter of the rolls.
    EXPECT_EQ(line({Probe(2, 4, 2)}),
              "Heute: 1 Probe · 2 Erfolge, erwartet 1,0 · so viel Glück oder mehr: 25 %");
    EXPECT_EQ(line({Probe(2, 4, 0)}),
              "Heute: 1 Probe · 0 Erfolge, erwartet 1,0 · so viel Pech oder mehr: 25 %");
    // Three dice at MW 4 expect 1.5 successes. One or none comes in 3/8 + 1/8 of the cases, and
    // the line switches between "Probe" and "Proben", "Erfolg" and "Erfolge".
    EXPECT_EQ(line({Probe(2, 4, 1), Probe(1, 4, 0)}),
              "Heute: 2 Proben · 1 Erfolg, erwartet 1,5 · so viel Pech oder mehr: 50 %");
    // Without rolls there is neither an expected value nor a chance to show, so the line has its
    // own wording.
    EXPECT_EQ(line({}), "Heute: keine Proben");
    // Every die certain at MW 1: no other total could have come.
    EXPECT_EQ(line({Probe(3, 1, 3)}),
              "Heute: 1 Probe · 3 Erfolge, erwartet 3,0 · so viel Glück oder mehr: 100 %");
}

TEST(Luck, WholePercentRoundsHalvesAwayFromZero) {
    // 0.185 has no exact binary form and must still round up like 18.5. A chance that would round
    // to 0 or 100 without being it reads "< 1 %" or "> 99 %", so the plain 0 % and 100 % are left
    // to the exact values.
    const struct {
        double chance;
        const char* shown;
    } cases[] = {{0.125, "13 %"}, {0.185, "19 %"},      {0.18499, "18 %"}, {0.004, "< 1 %"},
                 {0.005, "1 %"},  {0.996, "> 99 %"},    {0.994, "99 %"},   {1.0, "100 %"},
                 {0.0, "0 %"},    {0.5 - 1e-14, "50 %"}};
    for (const auto& c : cases) {
        EXPECT_EQ(WholePercentText(c.chance), c.shown) << c.chance;
    }
}

}  // namespace
