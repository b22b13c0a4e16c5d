#pragma once

// The four kinds of roll. Each writes its outcome straight into the result panel.

#include <cstdint>

#include "dice/resultpanel.h"
#include "settings/programsettings.h"

// W6 and pool dice with exploding sixes against the target number `mw`, then the Patzer and
// "Nur Poolerfolge" rules. The W6 dice are rolled first; an empty pool still writes its counts.
void RollStandard(ResultPanel& panel, const ProgramSettings& settings, std::int16_t mw,
                  std::int16_t w6Count, std::int16_t poolCount);

// Plain dice with any number of sides; only the results are listed.
void RollOtherDice(ResultPanel& panel, std::int16_t sides, std::int16_t count);

// Rolls the failed dice again. Successes add up over the first roll and every Karma roll;
// results and ones show only the dice just rolled. A group with nothing to roll keeps its texts.
void RollKarma(ResultPanel& panel, std::int16_t mw, std::int16_t diceToRoll,
               std::int16_t poolToRoll);

// Reaktion plus Iniwuerfel plain six-sided dice; only the total is shown.
void RollInitiative(ResultPanel& panel, const ProgramSettings& settings);
