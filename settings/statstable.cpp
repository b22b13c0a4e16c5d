/*
 * Holds the ten attribute fields and routes each by its row in kAttributes. Rows marked as
 * initiative go to InitiativeEditor and use the program's own values; the others are kept in
 * values_ and written under [Statistiken]. An edit stores at once, so enteredWith_ remembers the
 * value from when the focus came in and ValidateField can return to it. Until Load has run, the
 * fields show "0" whatever is stored.
 */
#include "settings/statstable.h"

#include <cmath>
#include <utility>

#include "text/fieldnumber.h"

namespace {

constexpr char kSection[] = "Statistiken";

// The access keys are chosen so that none is shared with another key of the window, nor with
// the main window's: A, W and H open its menus, and I and K roll from here too.
constexpr std::array<AttributeInfo, kAttributeCount> kAttributes = {{
    {"Konstitution", 1, "Konstitution", "txtKonstitution"},
    {"Schnelligkeit", 0, "Schnelligkeit", "txtSchnelligkeit"},
    {"Stärke", 1, "Staerke", "txtStaerke"},
    {"Charisma", 0, "Charisma", "txtCharisma"},
    {"Intelligenz", 7, "Intelligenz", "txtIntelligenz"},
    {"Willenskraft", 10, "Willenskraft", "txtWillenskraft"},
    {"Reaktion", 0, "Reaktion", "txtReaktion", true, InitiativeValue::Reaktion},
    {"Essenz", 0, "Essenz", "txtEssenz"},
    {"Magie", 0, "Magie", "txtMagie"},
    {"Initiative", 1, "Initiative", "txtInitiative", true, InitiativeValue::Iniwuerfel},
}};

}  // namespace

// The index is not checked: it has to be below kAttributeCount.
const AttributeInfo& AttributeOf(std::size_t index) {
    return kAttributes[index];
}

StatsTable::StatsTable(ProgramSettings& settings, SettingsWriter& writer, char decimalSeparator,
                       MessageSink showMessage)
    : writer_(writer),
      initiative_(settings, writer, decimalSeparator),
      decimalSeparator_(decimalSeparator),
      showMessage_(std::move(showMessage)) {
    texts.fill("0");
}

// Sets value only when it returns true. With a comma as separator "3,5" fails because 3.5 differs
// from its floor 3, and "100" fails because it exceeds 99; "-1" fails too.
bool StatsTable::Accepted(const std::string& text, int& value) const {
    const auto number = ReadFieldNumber(text, decimalSeparator_);
    // Whole numbers only: an attribute of 3,5 is no value of the game.
    if (!number || number->value != std::floor(number->value) || number->rounded < 0 ||
        number->rounded > kLargest) {
        return false;
    }
    value = number->rounded;
    return true;
}

int StatsTable::Value(std::size_t index) const {
    const AttributeInfo& info = kAttributes[index];
    // Initiative rows have no number of their own here: their places in values_ stay 0 and are not
    // shown.
    return info.initiative ? initiative_.Value(info.which) : values_[index];
}

void StatsTable::Load() {
    for (std::size_t i = 0; i < kAttributeCount; ++i) {
        if (kAttributes[i].initiative) {
            texts[i] = initiative_.Shown(kAttributes[i].which);
            continue;
        }
        int value = 0;
        // Stored also sees a change that still waits to be written, so loading again at once does
        // not bring back an old value.
        if (!Accepted(writer_.Stored(kSection, kAttributes[i].key), value)) {
            value = 0;
        }
        values_[i] = value;
        enteredWith_[i] = value;
        texts[i] = std::to_string(value);
    }
}

void StatsTable::ValueChanged(std::size_t index) {
    if (kAttributes[index].initiative) {
        initiative_.Changed(kAttributes[index].which, texts[index]);
        return;
    }
    int value = 0;
    if (!texts[index].empty() && Accepted(texts[index], value)) {
        values_[index] = value;
        // The number is written, not the text: "07" is stored as "7". Typing 120 stores 1 and then
        // 12; the full text stores nothing, and 12 counts until ValidateField.
        writer_.Write(kSection, kAttributes[index].key, std::to_string(value));
    }
}

void StatsTable::FieldEntered(std::size_t index) {
    texts[index].clear();
    if (kAttributes[index].initiative) {
        initiative_.Entered(kAttributes[index].which);
    }
    enteredWith_[index] = values_[index];
}

bool StatsTable::ValidateField(std::size_t index) {
    const AttributeInfo& info = kAttributes[index];
    std::string& text = texts[index];
    if (text.empty()) {
        text = info.initiative ? initiative_.Shown(info.which) : std::to_string(values_[index]);
        return true;
    }
    if (info.initiative) {
        if (initiative_.Accepts(text)) {
            return true;
        }
        initiative_.Refused(info.which);
        showMessage_(kNotNumericMessage, info.name);
        return false;
    }
    int value = 0;
    if (!Accepted(text, value)) {
        // "1x": the 1 typed on the way was stored; the value from before counts again.
        if (values_[index] != enteredWith_[index]) {
            // With 5 on entering and 120 typed, values_ is 12 here and goes back to 5. When the
            // two already agree, no write is needed.
            values_[index] = enteredWith_[index];
            writer_.Write(kSection, info.key, std::to_string(values_[index]));
        }
        showMessage_(kNotNumericMessage, info.name);
        return false;
    }
    text = std::to_string(value);  // " 7" and "07" show as 7, as stored
    return true;
}

void StatsTable::ShowInitiative() {
    for (std::size_t i = 0; i < kAttributeCount; ++i) {
        const AttributeInfo& info = kAttributes[i];
        if (info.initiative && !initiative_.ShowsValue(info.which, texts[i])) {
            texts[i] = initiative_.Shown(info.which);
        }
    }
}
