#include "dice/dicetable.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <utility>

#include "dice/odds.h"
#include "dice/rolls.h"

DiceTable::DiceTable(const ProgramSettings& settings, char decimalSeparator,
                     MessageSink showMessage)
    : settings_(settings),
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

void DiceTable::RollCommand() {
    panel.ClearResults();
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
        RollStandard(panel, settings_, mw->rounded, w6->rounded, pool->rounded);
        fields.KarmaEnabled = true;
        return;
    }
    const auto count = CommandNumber(Field::UDCount);
    if (!count) {
        return;
    }
    if (count->value > 0) {
        const auto sides = CommandNumber(Field::UDSides);
        if (sides) {
            RollOtherDice(panel, sides->rounded, count->rounded);
        }
        return;
    }
    showMessage_(kNoDiceMessage, kNoDiceTitle);
}

void DiceTable::KarmaCommand() {
    panel.lblFailure = false;
    panel.lblNoDiceSuccess = false;
    const auto w6 = CommandNumber(Field::AnzW6);
    const auto pool = w6 ? CommandNumber(Field::Pool) : std::nullopt;
    const auto mw = pool ? CommandNumber(Field::MW) : std::nullopt;
    if (!mw) {
        return;
    }
    const std::int16_t diceToRoll = FailedDice(w6->rounded, panel.lblSuccessDice);
    const std::int16_t poolToRoll = FailedDice(pool->rounded, panel.lblSuccessPool);
    if (diceToRoll + poolToRoll == 0) {
        showMessage_(kAllSuccessesMessage, kKarmaTitle);
        return;
    }
    RollKarma(panel, mw->rounded, diceToRoll, poolToRoll);
}

std::int16_t DiceTable::FailedDice(std::int16_t count, const std::string& successes) {
    // The menus can raise or lower a count after the roll; a group with more successes than
    // dice has nothing left to roll, and must not cancel out dice that did fail in the other.
    return static_cast<std::int16_t>(std::max(0LL, count - ReadPanelCount(successes)));
}

std::optional<FieldNumber> DiceTable::PeekNumber(Field field) const {
    const std::string& text = fields.Text(field);
    return ReadFieldNumber(text.empty() ? InfoOf(field).defaultText : text, decimalSeparator_);
}

std::string DiceTable::RollOddsText() const {
    const auto w6 = fields.txtAnzW6.empty() ? std::nullopt : PeekNumber(Field::AnzW6);
    const auto pool = PeekNumber(Field::Pool);
    const auto mw = PeekNumber(Field::MW);
    if (!w6 || w6->value <= 0 || !pool || !mw) {
        return {};
    }
    return OddsText(
        StandardRollOdds(mw->rounded, w6->rounded, pool->rounded, settings_.PatzerOption));
}

std::string DiceTable::KarmaOddsText() const {
    const auto w6 = PeekNumber(Field::AnzW6);
    const auto pool = PeekNumber(Field::Pool);
    const auto mw = PeekNumber(Field::MW);
    if (!fields.KarmaEnabled || !w6 || !pool || !mw) {
        return {};
    }
    const int dice = FailedDice(w6->rounded, panel.lblSuccessDice) +
                     FailedDice(pool->rounded, panel.lblSuccessPool);
    if (dice == 0) {
        return kAllSuccessesMessage;
    }
    const double none = std::pow(1.0 - ExplodingSuccessChance(mw->rounded), dice);
    return "Mindestens ein weiterer Erfolg: " + PercentText(1.0 - none);
}

void DiceTable::InitiativeCommand() {
    fields.KarmaEnabled = false;
    panel.ClearResults();
    RollInitiative(panel, settings_);
}

void DiceTable::ResetOtherFamily(Field touched) {
    for (Field field : kAllFields) {
        if (InfoOf(field).family != InfoOf(touched).family) {
            fields.Text(field) = InfoOf(field).defaultText;
        }
    }
}

void DiceTable::MenuItem(MenuGroup group, int index) {
    const MenuGroupInfo& info = InfoOf(group);
    fields.Text(info.field) = std::to_string(index + info.offset);
}

void DiceTable::FieldEntered(Field field) {
    fields.KarmaEnabled = false;
    fields.Text(field).clear();
    ResetOtherFamily(field);
}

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
        const double sum = (number ? number->value : 0.0) + index;
        // Stop at the largest count rather than write a number no field accepts.
        constexpr double kLargest = std::numeric_limits<std::int16_t>::max();
        text = FormatFieldNumber(std::min(sum, kLargest), decimalSeparator_);
    }
    ResetOtherFamily(field);
}
