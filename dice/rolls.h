#pragma once

// The four kinds of roll. Each writes its outcome straight into the result panel.

#include <cstdint>

#include "dice/resultpanel.h"
#include "dice/wuerfel.h"

// What the rolls take from the in-memory settings, as they stand at the moment of the roll.
struct RollRules {
    std::int16_t PatzerOption = 0;  // 1: Patzer when the ones reach the number of W6 dice
    std::int16_t Iniwuerfel = 0;    // number of initiative dice
    std::int16_t Reaktion = 0;      // added to the initiative dice
};

// The dice a roll threw, sorted as the panel lists them, for the roll history. An exploding
// six-sided result tells its throws itself: 11 was a 6 and a 5.
struct RolledDice {
    DiceList dice;  // W6, free-roll or initiative dice
    DiceList pool;
};

// W6 and pool dice with exploding sixes against the target number `mw`, then the Patzer and
// "Nur Poolerfolge" rules. The W6 dice are rolled first; an empty pool still writes its counts.
RolledDice RollStandard(ResultPanel& panel, const RollRules& rules, std::int16_t mw,
                        std::int16_t w6Count, std::int16_t poolCount);

// Plain dice with any number of sides; only the results are listed.
RolledDice RollOtherDice(ResultPanel& panel, std::int16_t sides, std::int16_t count);

// Rolls the failed dice again. Successes add up over the first roll and every Karma roll;
// results and ones show only the dice just rolled. A group with nothing to roll keeps its texts.
RolledDice RollKarma(ResultPanel& panel, std::int16_t mw, std::int16_t diceToRoll,
                     std::int16_t poolToRoll);

// Reaktion plus Iniwuerfel plain six-sided dice; only the total is shown.
RolledDice RollInitiative(ResultPanel& panel, const RollRules& rules);
