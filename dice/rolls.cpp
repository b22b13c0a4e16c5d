/*
 * Throws the dice, reduces each group to runs of equal results and writes the panel's texts from
 * those runs. The panel is the only memory between rolls: RollKarma adds to the success counts it
 * finds there. Nothing here clears it, so texts and flags that a roll does not write keep their
 * earlier state. The returned lists hold just the dice thrown by that call.
 */
#include "dice/rolls.h"

#include <utility>

#include "dice/wuerfel.h"

namespace {

DiceList RollSorted(std::int16_t count, std::int16_t sides, bool exploding) {
    DiceList list = RollDice(count, sides, exploding);
    SortDescending(list);
    return list;
}

// A group's sorted dice, and the runs its counts and texts come from.
struct SortedGroup {
    DiceList list;
    ResultRuns runs;
};

// The list is sorted in place, so the returned dice and the runs agree. A count of 0 or less gives
// empty runs, which show as no results, 0 successes and 0 ones.
SortedGroup RollGroup(std::int16_t count) {
    SortedGroup group{RollDice(count, 6, true), {}};
    group.runs = SortIntoRuns(group.list);
    return group;
}

// Results, successes and ones of one group (W6 or pool).
struct GroupTexts {
    // References into the panel: writing through them changes it, and they must not outlive it.
    std::string& results;
    std::string& successes;
    std::string& ones;
};

void WriteGroup(const GroupTexts& texts, const ResultRuns& runs, std::int16_t mw,
                long long earlierSuccesses) {
    texts.results = FormatRuns(runs);
    texts.successes = std::to_string(CountSuccesses(runs, mw) + earlierSuccesses);
    texts.ones = std::to_string(CountOnes(runs));
}

// W6 and pool together, with the successes of both groups and the ones of the dice just rolled.
void WriteTotal(ResultPanel& panel, const ResultRuns& dice, const ResultRuns& pool, std::int16_t mw,
                long long earlierSuccesses) {
    // MergeRuns needs both sides in descending order, as SortIntoRuns leaves them. Two fives among
    // the W6 and one in the pool become one run of three.
    const ResultRuns total = MergeRuns(dice, pool);
    panel.lblResultsTotal = FormatRuns(total);
    panel.lblSuccessTotal = std::to_string(CountSuccesses(total, mw) + earlierSuccesses);
    panel.lblOnesTotal = std::to_string(CountOnes(total));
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
    // The order of the groups decides which throws each gets from a seeded or scripted source.
    SortedGroup dice = RollGroup(w6Count);
    WriteGroup(DiceTexts(panel), dice.runs, mw, 0);
    SortedGroup pool = RollGroup(poolCount);
    WriteGroup(PoolTexts(panel), pool.runs, mw, 0);
    WriteTotal(panel, dice.runs, pool.runs, mw, 0);

    // The rules count the dice actually rolled: a negative count rolled none.
    panel.CheckPatzer(DiceCount(dice.list), DiceCount(pool.list), rules.PatzerOption);
    panel.CheckPoolOnly();
    // Moved out last, because the Patzer check still counts these lists.
    return {std::move(dice.list), std::move(pool.list)};
}

RolledDice RollOtherDice(ResultPanel& panel, std::int16_t sides, std::int16_t count) {
    DiceList dice = RollSorted(count, sides, false);
    // The success and ones texts are left alone. Summary and HasCounts know a free roll by their
    // being empty, so the panel must come in cleared.
    panel.lblResultsDice = FormatResults(dice);
    panel.lblResultsTotal = panel.lblResultsDice;
    return {std::move(dice), {}};
}

RolledDice RollKarma(ResultPanel& panel, std::int16_t mw, std::int16_t diceToRoll,
                     std::int16_t poolToRoll) {
    // A group that is not rolled stays empty, and the total then lists the other group alone.
    SortedGroup dice;
    if (diceToRoll >= 1) {
        dice = RollGroup(diceToRoll);
        // The earlier count is read as an argument, before WriteGroup overwrites its text: 2
        // earlier successes and 1 new one show as 3.
        WriteGroup(DiceTexts(panel), dice.runs, mw, panel.SuccessDice());
    }
    SortedGroup pool;
    if (poolToRoll >= 1) {
        pool = RollGroup(poolToRoll);
        WriteGroup(PoolTexts(panel), pool.runs, mw, panel.SuccessPool());
    }
    // Writing a total here would replace the listed results with an empty text.
    if (diceToRoll < 1 && poolToRoll < 1) {
        return {};
    }
    // Adds to the earlier total, not to the group texts, which already include the new successes.
    // The Patzer and pool-only flags keep what they showed before.
    WriteTotal(panel, dice.runs, pool.runs, mw, panel.SuccessTotal());
    return {std::move(dice.list), std::move(pool.list)};
}

RolledDice RollInitiative(ResultPanel& panel, const RollRules& rules) {
    // Initiative dice neither explode nor are sorted; only their sum matters.
    const DiceList dice = RollDice(rules.Iniwuerfel, 6, false);
    // Reaktion 5 with throws of 3 and 4 gives "12", a single number that InitiativeTotal can read
    // back.
    panel.lblResultsDice = std::to_string(rules.Reaktion + SumResults(dice));
    panel.lblResultsTotal = panel.lblResultsDice;
    return {dice, {}};
}
