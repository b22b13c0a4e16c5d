#pragma once

// "Würfelglück": how the successes of many standard rolls compare with what the dice promise.
// Each roll of n exploding W6 against MW m makes Binomial(n, p(m)) successes; a whole evening
// makes their sum. The chance of a total at least as far from the expectation, on the side it
// fell, tells how unusual the evening was.

#include <cstdint>
#include <map>
#include <string>

#include "dice/history.h"

struct LuckTally {
    int rolls = 0;
    long long successes = 0;
    std::map<std::int16_t, long long> diceByMw;  // dice rolled against each target number

    void Add(const HistoryEntry& entry);  // counts standard rolls only
};

struct Luck {
    int rolls = 0;
    long long successes = 0;
    double expected = 0;
    bool lucky = true;  // at or above the expectation
    double chance = 1;  // of a total at least this far from it, on the same side
    bool exact = true;  // false where the normal approximation gave it
};

// Exact from the distributions where that is quick; otherwise from the normal approximation,
// used only where the Berry–Esseen bound keeps it within half a percentage point.
[[nodiscard]] Luck LuckOf(const LuckTally& tally);

// "Heute: 42 Proben · 61 Erfolge, erwartet 55,3 · so viel Glück oder mehr: 18 %", or with
// "so viel Pech oder mehr" below the expectation; "Heute: keine Proben" before the first.
[[nodiscard]] std::string LuckLine(const std::string& label, const Luck& luck);

// A chance in whole percent, halves away from zero: "18 %", "< 1 %" and "> 99 %" near the ends.
[[nodiscard]] std::string WholePercentText(double chance);
