#pragma once

// The exact odds of a standard roll before it is made, by the program's own rules: exploding
// W6 against the target number, and the "Patzer" and "Nur Poolerfolge" rules, with the counts
// of dice actually rolled (a negative count rolls none). Closed forms, no simulation.

#include <cstdint>
#include <string>
#include <vector>

struct RollOdds {
    std::vector<double> successes;  // [k]: chance of exactly k successes, W6 and pool together
    double patzer = 0;              // chance that "Patzer" shows
    double poolOnly = 0;            // chance that "Nur Poolerfolge" shows
};

// The chance that one exploding W6 reaches `mw`: a six throws again and adds, so a die reaches
// 6q + r with (faces of the last throw that do + 1) / 6^(q + 1).
[[nodiscard]] double ExplodingSuccessChance(std::int16_t mw);

[[nodiscard]] RollOdds StandardRollOdds(std::int16_t mw, std::int16_t w6Count,
                                        std::int16_t poolCount, std::int16_t patzerOption);

// The chance of at least `successes` successes.
[[nodiscard]] double AtLeast(const RollOdds& odds, int successes);

// The chance that `dice` exploding W6 make at least `successes` successes against `mw`.
[[nodiscard]] double SuccessesAtLeast(std::int16_t mw, int dice, int successes);

// The odds of a standard roll in a few words, as the Würfeln button shows them, with the
// decimal separator of the fields: "Mindestens ein Erfolg: 87,3 % · Erwartet: 2,3 Erfolge ·
// Patzer: 0,4 % · Nur Poolerfolge: 3,1 %". Quick also for the largest rolls: it needs no whole
// distribution.
[[nodiscard]] std::string StandardRollOddsText(std::int16_t mw, std::int16_t w6Count,
                                               std::int16_t poolCount, std::int16_t patzerOption,
                                               char decimalSeparator);

// A number with one decimal, halves away from zero: "55,3".
[[nodiscard]] std::string DecimalText(double value, char decimalSeparator = ',');

// A chance as the player reads it: "87,3 %", "< 0,1 %" and "> 99,9 %" near the ends. The
// history's lines are German text, so German numbers unless a separator is given.
[[nodiscard]] std::string PercentText(double chance, char decimalSeparator = ',');
