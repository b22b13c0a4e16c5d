/*
 * Turns the text of an initiative field into a 16-bit value in ProgramSettings and a stored
 * setting, and can take both back. Entered remembers the value, and Changed stores each readable
 * text and marks that it did. When Accepts says no to the text, the caller runs Refused, which
 * undoes what Changed stored.
 */
#include "settings/initiativeeditor.h"

#include "text/fieldnumber.h"

namespace {

constexpr std::array<InitiativeInfo, 2> kInitiativeInfo = {{
    {"txtIni", "Iniwürfel", Setting::Iniwuerfel, "Initiativewürfel", &ProgramSettings::Iniwuerfel},
    {"txtReaktion", "Reaktion", Setting::Reaktion, "Reaktion", &ProgramSettings::Reaktion},
}};

// The enumerators count from 0 in the order of kInitiativeInfo's rows, so one number picks the row
// there and the entry in both per-field arrays.
std::size_t Slot(InitiativeValue which) {
    return static_cast<std::size_t>(which);
}

}  // namespace

const InitiativeInfo& InfoOf(InitiativeValue which) {
    return kInitiativeInfo[Slot(which)];
}

InitiativeEditor::InitiativeEditor(ProgramSettings& settings, SettingsWriter& writer,
                                   char decimalSeparator)
    : settings_(settings), writer_(writer), decimalSeparator_(decimalSeparator) {}

std::int16_t InitiativeEditor::Value(InitiativeValue which) const {
    return settings_.*InfoOf(which).value;
}

std::string InitiativeEditor::Shown(InitiativeValue which) const {
    return std::to_string(Value(which));
}

bool InitiativeEditor::ShowsValue(InitiativeValue which, const std::string& text) const {
    const auto number = ReadFieldNumber(text, decimalSeparator_);
    return number && number->rounded == Value(which);
}

void InitiativeEditor::Entered(InitiativeValue which) {
    enteredWith_[Slot(which)] = Value(which);
    storedSinceEntered_[Slot(which)] = false;
}

void InitiativeEditor::Changed(InitiativeValue which, const std::string& text) {
    if (text.empty()) {
        return;
    }
    if (const auto number = ReadFieldNumber(text, decimalSeparator_)) {
        // The file gets the text as typed, memory the rounded number: "2,5" is stored as "2,5" and
        // counts as 2.
        writer_.Write(InfoOf(which).setting, text);
        settings_.*InfoOf(which).value = number->rounded;
        storedSinceEntered_[Slot(which)] = true;
    }
}

bool InitiativeEditor::Accepts(const std::string& text) const {
    return ReadFieldNumber(text, decimalSeparator_).has_value();
}

void InitiativeEditor::Refused(InitiativeValue which) {
    const std::size_t slot = Slot(which);
    if (!enteredWith_[slot] || !storedSinceEntered_[slot]) {
        return;  // nothing was stored since the field was entered
    }
    // Memory goes first, because Shown reads the value back from it for the write. enteredWith_
    // stays set, so a second refusal in the same stay returns to the same value.
    settings_.*InfoOf(which).value = *enteredWith_[slot];
    writer_.Write(InfoOf(which).setting, Shown(which));
    storedSinceEntered_[slot] = false;
}
