#include "dice/rolls.h"

#include <utility>

#include "dice/wuerfel.h"

namespace {

DiceList RollSorted(std::int16_t count, std::int16_t sides, bool exploding) {
    DiceList list = RollDice(count, sides, exploding);
    SortDescending(list);
    return list;
}

// Results, successes and ones of one group (W6 or pool).
struct GroupTexts {
    std::string& results;
    std::string& successes;
    std::string& ones;
};

void WriteGroup(const GroupTexts& texts, const DiceList& list, std::int16_t mw,
                long long earlierSuccesses) {
    texts.results = FormatResults(list);
    texts.successes = std::to_string(CountSuccesses(list, mw) + earlierSuccesses);
    texts.ones = std::to_string(CountOnes(list));
}

void WriteTotalResults(ResultPanel& panel, const DiceList& dice, const DiceList& pool) {
    // Both groups are sorted already, so merging them gives the sorted combination.
    panel.lblResultsTotal = FormatResults(MergeSorted(dice, pool));
}

GroupTexts DiceTexts(ResultPanel& panel) {
    return {panel.lblResultsDice, panel.lblSuccessDice, panel.lblOnesDice};
}

GroupTexts PoolTexts(ResultPanel& panel) {
    return {panel.lblResultsPool, panel.lblSuccessPool, panel.lblOnesPool};
}

}  // namespace

RolledDice RollStandard(ResultPanel& panel, const RollRules& rules, std::int16_t mw,
                        std::int16_t w6Count, std::int16_t poolCount) {
    DiceList dice = RollSorted(w6Count, 6, true);
    WriteGroup(DiceTexts(panel), dice, mw, 0);
    DiceList pool = RollSorted(poolCount, 6, true);
    WriteGroup(PoolTexts(panel), pool, mw, 0);

    WriteTotalResults(panel, dice, pool);
    panel.lblSuccessTotal = std::to_string(CountSuccesses(dice, mw) + CountSuccesses(pool, mw));
    panel.lblOnesTotal = std::to_string(CountOnes(dice) + CountOnes(pool));

    // The rules count the dice actually rolled: a negative count rolled none.
    panel.CheckPatzer(DiceCount(dice), DiceCount(pool), rules.PatzerOption);
    panel.CheckPoolOnly();
    return {std::move(dice), std::move(pool)};
}

RolledDice RollOtherDice(ResultPanel& panel, std::int16_t sides, std::int16_t count) {
    DiceList dice = RollSorted(count, sides, false);
    panel.lblResultsDice = FormatResults(dice);
    panel.lblResultsTotal = panel.lblResultsDice;
    return {std::move(dice), {}};
}

RolledDice RollKarma(ResultPanel& panel, std::int16_t mw, std::int16_t diceToRoll,
                     std::int16_t poolToRoll) {
    DiceList dice;
    if (diceToRoll >= 1) {
        dice = RollSorted(diceToRoll, 6, true);
        WriteGroup(DiceTexts(panel), dice, mw, panel.SuccessDice());
    }
    DiceList pool;
    if (poolToRoll >= 1) {
        pool = RollSorted(poolToRoll, 6, true);
        WriteGroup(PoolTexts(panel), pool, mw, panel.SuccessPool());
    }
    if (diceToRoll < 1 && poolToRoll < 1) {
        return {};
    }
    WriteTotalResults(panel, dice, pool);
    panel.lblSuccessTotal =
        std::to_string(CountSuccesses(dice, mw) + CountSuccesses(pool, mw) + panel.SuccessTotal());
    panel.lblOnesTotal = std::to_string(CountOnes(dice) + CountOnes(pool));
    return {std::move(dice), std::move(pool)};
}

RolledDice RollInitiative(ResultPanel& panel, const RollRules& rules) {
    // Initiative dice neither explode nor are sorted; only their sum matters.
    const DiceList dice = RollDice(rules.Iniwuerfel, 6, false);
    panel.lblResultsDice = std::to_string(rules.Reaktion + SumResults(dice));
    panel.lblResultsTotal = panel.lblResultsDice;
    return {dice, {}};
}
