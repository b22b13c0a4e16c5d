#pragma once

// The two initiative values, Reaktion and Iniwuerfel, as an entry field edits them. Einstellungen
// and Statistiken both show them, and both go through here: one rule for what a field may hold,
// one place where it is stored (the section "Initiative"), whichever window the player types in.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "settings/programsettings.h"
#include "settings/settingswriter.h"

enum class InitiativeValue { Iniwuerfel, Reaktion };

inline constexpr std::array<InitiativeValue, 2> kInitiativeValues = {InitiativeValue::Iniwuerfel,
                                                                     InitiativeValue::Reaktion};

struct InitiativeInfo {
    const char* controlName;  // in Einstellungen
    const char* caption;
    Setting setting;
    const char* validationTitle;
    std::int16_t ProgramSettings::*value;
};

[[nodiscard]] const InitiativeInfo& InfoOf(InitiativeValue which);

class InitiativeEditor {
public:
    InitiativeEditor(ProgramSettings& settings, SettingsWriter& writer, char decimalSeparator);

    // The value as a field shows it: a decimal number.
    [[nodiscard]] std::string Shown(InitiativeValue which) const;
    [[nodiscard]] std::int16_t Value(InitiativeValue which) const;

    // Whether a field's text stands for the value as it is: "2,5" does for 2. An empty text, or
    // one that is no number, does not.
    [[nodiscard]] bool ShowsValue(InitiativeValue which, const std::string& text) const;

    // The focus entered the field: the value it has now is the one a refusal puts back.
    void Entered(InitiativeValue which);

    // Runs on every edit: a text that reads as a 16-bit number is stored unchanged and becomes
    // the value; an empty text, or one that is not (yet) a number, stores nothing.
    void Changed(InitiativeValue which, const std::string& text);

    // Whether the text may leave the field: a number within 16 bits.
    [[nodiscard]] bool Accepts(const std::string& text) const;

    // The field was refused. Typing on the way to the refused text may have stored a part of it
    // ("4000" on the way to "40000"): the value from when the focus entered is put back, in
    // memory and in the file.
    void Refused(InitiativeValue which);

private:
    ProgramSettings& settings_;
    SettingsWriter& writer_;
    char decimalSeparator_;
    std::array<std::optional<std::int16_t>, 2> enteredWith_;
    std::array<bool, 2> storedSinceEntered_{};
};
