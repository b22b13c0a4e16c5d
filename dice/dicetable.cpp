/*
 * Turns the window's texts into rolls, and the rolls into panel values and history entries. A
 * command reads its fields through CommandNumber, lets a roll function fill `panel`, then has
 * NewEntry copy the dice and the panel's counts into a HistoryEntry, so the roll has to come
 * before NewEntry. Karma builds on what earlier rolls left in `panel` and on lastProbe_; a
 * standard roll enables it, while Initiative, quick buttons, entering a field and values chosen
 * elsewhere disable it. The odds texts read the same numbers through PeekNumber and leave `fields`
 * untouched.
 */
#include "dice/dicetable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "dice/odds.h"
#include "dice/rolls.h"

DiceTable::DiceTable(std::function<RollRules()> rules, char decimalSeparator,
                     MessageSink showMessage)
    : rules_(std::move(rules)),
      decimalSeparator_(decimalSeparator),
      showMessage_(std::move(showMessage)) {}

std::optional<FieldNumber> DiceTable::CommandNumber(Field field) {
    std::string& text = fields.Text(field);
    if (text.empty()) {
        text = InfoOf(field).defaultText;
    }
    auto number = ReadFieldNumber(text, decimalSeparator_);
    if (!number) {
        showMessage_(kNotNumericMessage, InfoOf(field).validationTitle);
    }
    return number;
}

// Tries the standard roll first and the free roll only when the W6 count is not above 0. A text
// that is no number ends the command after its message, so the player sees one message at a time;
// the old results are gone by then.
void DiceTable::RollCommand() {
    panel.ClearResults();
    // Tested before CommandNumber, which would write the default into the field: an empty W6 field
    // ends the command silently, without trying the free roll.
    if (fields.txtAnzW6.empty()) {
        return;
    }
    const auto w6 = CommandNumber(Field::AnzW6);
    if (!w6) {
        return;
    }
    if (w6->value > 0) {
        const auto pool = CommandNumber(Field::Pool);
        if (!pool) {
            return;
        }
        const auto mw = CommandNumber(Field::MW);
        if (!mw) {
            return;
        }
        RolledDice rolled = RollStandard(panel, rules_(), mw->rounded, w6->rounded, pool->rounded);
        fields.KarmaEnabled = true;
        HistoryEntry entry = NewEntry(RollKind::Probe, std::move(rolled));
        // The sizes come from `entry`, since `rolled` has been moved from.
        entry.input = std::to_string(entry.dice.size()) + " W6 + " +
                      std::to_string(entry.pool.size()) + " Pool, MW " +
                      std::to_string(mw->rounded);
        entry.mw = mw->rounded;
        entry.luck = SuccessesAtLeast(
            mw->rounded, static_cast<int>(entry.dice.size() + entry.pool.size()), entry.successes);
        // Add assigns the number; later Karma entries name it in karmaOf.
        lastProbe_ = history.Add(std::move(entry)).number;
        return;
    }
    const auto count = CommandNumber(Field::UDCount);
    if (!count) {
        return;
    }
    if (count->value > 0) {
        const auto sides = CommandNumber(Field::UDSides);
        if (sides) {
            HistoryEntry entry =
                NewEntry(RollKind::Sonstige, RollOtherDice(panel, sides->rounded, count->rounded));
            entry.input = std::to_string(count->rounded) + " W" + std::to_string(sides->rounded);
            history.Add(std::move(entry));
        }
        return;
    }
    showMessage_(kNoDiceMessage, kNoDiceTitle);
}

// Rolls again the dice that brought no success and keeps the successes already in the panel. With
// 6 W6 showing 2 successes and 3 Pool dice showing 1, it rolls 4 and 2. lastProbe_ stays as it is,
// so a second Karma roll refers to the same standard roll.
void DiceTable::KarmaCommand() {
    panel.lblFailure = false;
    panel.lblNoDiceSuccess = false;
    const auto w6 = CommandNumber(Field::AnzW6);
    // Chained so that after the first unreadable field the others are not read and add no further
    // message.
    const auto pool = w6 ? CommandNumber(Field::Pool) : std::nullopt;
    const auto mw = pool ? CommandNumber(Field::MW) : std::nullopt;
    if (!mw) {
        return;
    }
    // Both counts must be taken before RollKarma adds new successes to the panel.
    const std::int16_t diceToRoll = FailedDice(w6->rounded, panel.SuccessDice());
    const std::int16_t poolToRoll = FailedDice(pool->rounded, panel.SuccessPool());
    if (diceToRoll + poolToRoll == 0) {
        showMessage_(kAllSuccessesMessage, kKarmaTitle);
        return;
    }
    HistoryEntry entry =
        NewEntry(RollKind::Karma, RollKarma(panel, mw->rounded, diceToRoll, poolToRoll));
    // The panel's totals count the earlier successes too; the entry holds the new ones.
    entry.successes =
        CountSuccesses(entry.dice, mw->rounded) + CountSuccesses(entry.pool, mw->rounded);
    entry.input = std::to_string(std::max<int>(0, diceToRoll)) + " W6 + " +
                  std::to_string(std::max<int>(0, poolToRoll)) + " Pool neu, MW " +
                  std::to_string(mw->rounded);
    const int dice = std::max<int>(0, diceToRoll) + std::max<int>(0, poolToRoll);
    entry.mw = mw->rounded;
    // Judged over the dice rolled this time, to match entry.successes and not karmaTotal.
    entry.luck = SuccessesAtLeast(mw->rounded, dice, entry.successes);
    entry.karmaOf = lastProbe_;
    entry.karmaTotal = static_cast<int>(panel.SuccessTotal());
    history.Add(std::move(entry));
}

// Reads `panel`, so the roll must be finished; where a call passes the roll as an argument, it is
// evaluated before this body runs. Without a clock, date and time stay empty. The number is left
// to RollHistory::Add.
HistoryEntry DiceTable::NewEntry(RollKind kind, RolledDice rolled) const {
    HistoryEntry entry;
    StampEntry(entry, clock_ ? clock_() : std::string());
    entry.kind = kind;
    entry.dice = std::move(rolled.dice);
    entry.pool = std::move(rolled.pool);
    if (panel.HasCounts()) {
        entry.successes = static_cast<int>(panel.SuccessTotal());
        entry.ones = static_cast<int>(panel.OnesTotal());
    }
    entry.patzer = panel.lblFailure;
    entry.poolOnly = panel.lblNoDiceSuccess;
    return entry;
}

// 4 dice with 6 successes give 4 - 6 = -2, which becomes 0.
std::int16_t DiceTable::FailedDice(std::int16_t count, long long successes) {
    // The menus can raise or lower a count after the roll; a group with more successes than
    // dice has nothing left to roll, and must not cancel out dice that did fail in the other.
    return static_cast<std::int16_t>(std::max(0LL, count - successes));
}

std::optional<FieldNumber> DiceTable::PeekNumber(const EntryFields& shown, Field field) const {
    const std::string& text = shown.Text(field);
    return ReadFieldNumber(text.empty() ? InfoOf(field).defaultText : text, decimalSeparator_);
}

// An empty W6 field means no odds, because RollCommand returns on it; PeekNumber alone would use
// the default.
std::string DiceTable::RollOddsText(const EntryFields& shown) const {
    const auto w6 = shown.txtAnzW6.empty() ? std::nullopt : PeekNumber(shown, Field::AnzW6);
    const auto pool = PeekNumber(shown, Field::Pool);
    const auto mw = PeekNumber(shown, Field::MW);
    if (!w6 || w6->value <= 0 || !pool || !mw) {
        return {};
    }
    return StandardRollOddsText(mw->rounded, w6->rounded, pool->rounded, rules_().PatzerOption,
                                decimalSeparator_);
}

// Here an empty W6 field does count as its default, as it does in KarmaCommand.
std::string DiceTable::KarmaOddsText(const EntryFields& shown) const {
    const auto w6 = PeekNumber(shown, Field::AnzW6);
    const auto pool = PeekNumber(shown, Field::Pool);
    const auto mw = PeekNumber(shown, Field::MW);
    if (!shown.KarmaEnabled || !w6 || !pool || !mw) {
        return {};
    }
    const int dice = FailedDice(w6->rounded, panel.SuccessDice()) +
                     FailedDice(pool->rounded, panel.SuccessPool());
    if (dice == 0) {
        return kAllSuccessesMessage;
    }
    // Multiplies the chance that a die fails: at 0.5 for one die, 3 dice all fail with 0.125,
    // which leaves 0.875 for at least one success.
    const double none = std::pow(1.0 - ExplodingSuccessChance(mw->rounded), dice);
    return "Mindestens ein weiterer Erfolg: " + PercentText(1.0 - none, decimalSeparator_);
}

void DiceTable::InitiativeCommand() {
    fields.KarmaEnabled = false;
    panel.ClearResults();
    // One copy serves both the roll and its description, so the two cannot differ.
    const RollRules rules = rules_();
    HistoryEntry entry = NewEntry(RollKind::Initiative, RollInitiative(panel, rules));
    entry.input = "Reaktion " + std::to_string(rules.Reaktion) + " + " +
                  std::to_string(std::max<int>(0, rules.Iniwuerfel)) + " Iniwürfel";
    entry.total = panel.InitiativeTotal();
    history.Add(std::move(entry));
}

// Fields of the touched family keep their texts, so W6, Pool and MW can be filled one after
// another.
void DiceTable::ResetOtherFamily(Field touched) {
    for (Field field : kAllFields) {
        if (InfoOf(field).family != InfoOf(touched).family) {
            fields.Text(field) = InfoOf(field).defaultText;
        }
    }
}

void DiceTable::AttributeChosen(int value) {
    fields.KarmaEnabled = false;
    fields.txtAnzW6 = std::to_string(value);
    ResetOtherFamily(Field::AnzW6);
}

void DiceTable::ProbeChosen(std::int16_t w6, std::int16_t pool, std::int16_t mw) {
    fields.KarmaEnabled = false;
    fields.txtAnzW6 = std::to_string(w6);
    fields.txtPool = std::to_string(pool);
    fields.txtMW = std::to_string(mw);
    ResetOtherFamily(Field::AnzW6);
}

// With an offset of 2, index 3 writes "5".
void DiceTable::MenuItem(MenuGroup group, int index) {
    const MenuGroupInfo& info = InfoOf(group);
    fields.Text(info.field) = std::to_string(index + info.offset);
}

// If nothing is typed, ValidateField or CommandNumber puts the default back.
void DiceTable::FieldEntered(Field field) {
    fields.KarmaEnabled = false;
    fields.Text(field).clear();
    ResetOtherFamily(field);
}

// An unreadable text stays as typed, so the player can correct it.
bool DiceTable::ValidateField(Field field) {
    std::string& text = fields.Text(field);
    if (text.empty()) {
        text = InfoOf(field).defaultText;
        return true;
    }
    if (!ReadFieldNumber(text, decimalSeparator_)) {
        showMessage_(kNotNumericMessage, InfoOf(field).validationTitle);
        return false;
    }
    return true;
}

void DiceTable::QuickButton(Field field, int index) {
    fields.KarmaEnabled = false;
    std::string& text = fields.Text(field);
    if (index == 0) {
        text = "0";
    } else {
        const auto number = ReadFieldNumber(text, decimalSeparator_);
        // An empty or unreadable text counts as 0, so index 3 then gives 3.
        const double sum = (number ? number->value : 0.0) + index;
        // Stop at the largest count rather than write a number no field accepts.
        constexpr double kLargest = std::numeric_limits<std::int16_t>::max();
        // 32765 plus 5 would be 32770 and becomes 32767.
        text = FormatFieldNumber(std::min(sum, kLargest), decimalSeparator_);
    }
    ResetOtherFamily(field);
}
