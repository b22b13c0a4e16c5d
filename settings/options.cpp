/*
 * Carries each change of an option into the settings file through WriteSetting and, where a field
 * exists for it, into the ProgramSettings object the caller passes in. Nothing is kept between
 * calls. For the two numbers, InitiativeTextChanged takes over whatever ReadFieldNumber accepts,
 * and ValidateInitiativeText later applies the same test when the field is left, filling an empty
 * field from the number last taken over.
 */
#include "settings/options.h"

#include "dice/fieldnumber.h"
#include "settings/datfiles.h"

namespace {

const char* KeyOf(InitiativeValue which) {
    return which == InitiativeValue::Iniwuerfel ? "Iniwuerfel" : "Reaktion";
}

// Returns a reference so that InitiativeTextChanged can assign through it; CurrentValue is the
// reading counterpart for const settings.
std::int16_t& ValueOf(ProgramSettings& settings, InitiativeValue which) {
    return which == InitiativeValue::Iniwuerfel ? settings.Iniwuerfel : settings.Reaktion;
}

const char* Flag(bool on) {
    return on ? "1" : "0";
}

}  // namespace

// A failed write is not reported: the setting still applies until the program ends.
void SetSplashOption(ProgramSettings& settings, bool checked) {
    settings.SplashOption = checked ? 1 : 0;
    (void)WriteSetting(settings.SettingsFile, "Settings", "Splash", Flag(checked));
}

void SetPatzerOption(ProgramSettings& settings, bool checked) {
    settings.PatzerOption = checked ? 1 : 0;
    (void)WriteSetting(settings.SettingsFile, "Settings", "Patzer", Flag(checked));
}

void StoreResultDivide(const ProgramSettings& settings, bool divided) {
    (void)WriteSetting(settings.SettingsFile, "Settings", "ResultDivide", Flag(divided));
}

const char* ValidationTitleOf(InitiativeValue which) {
    return which == InitiativeValue::Iniwuerfel ? "Initiativewürfel" : "Reaktion";
}

std::int16_t CurrentValue(const ProgramSettings& settings, InitiativeValue which) {
    return which == InitiativeValue::Iniwuerfel ? settings.Iniwuerfel : settings.Reaktion;
}

void InitiativeTextChanged(ProgramSettings& settings, InitiativeValue which, std::string_view text,
                           char decimalSeparator) {
    if (text.empty()) {
        return;
    }
    // The file gets the text as typed, memory the rounded number.
    if (const auto number = ReadFieldNumber(text, decimalSeparator)) {
        (void)WriteSetting(settings.SettingsFile, "Initiative", KeyOf(which), text);
        ValueOf(settings, which) = number->rounded;
    }
}

bool ValidateInitiativeText(const ProgramSettings& settings, InitiativeValue which,
                            std::string& text, char decimalSeparator) {
    // With Reaktion at 5, an empty text becomes "5" and the focus may go.
    if (text.empty()) {
        text = std::to_string(CurrentValue(settings, which));
        return true;
    }
    return ReadFieldNumber(text, decimalSeparator).has_value();
}
