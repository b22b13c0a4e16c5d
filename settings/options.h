#pragma once

// What the Options window does with each change: store it in the settings file at once and
// copy it into the in-memory settings. Closing the window therefore loses nothing.

#include <cstdint>
#include <string>
#include <string_view>

#include "settings/programsettings.h"

void SetSplashOption(ProgramSettings& settings, bool checked);
void SetPatzerOption(ProgramSettings& settings, bool checked);
// "ResultDivide" has no in-memory copy: the window applies it to the result panel itself.
void StoreResultDivide(const ProgramSettings& settings, bool divided);

enum class InitiativeValue { Iniwuerfel, Reaktion };

[[nodiscard]] const char* ValidationTitleOf(InitiativeValue which);
[[nodiscard]] std::int16_t CurrentValue(const ProgramSettings& settings, InitiativeValue which);

// Runs on every edit, so typing 12 stores 1 and then 12. A text that is not (yet) a 16-bit
// number, such as a lone minus sign on the way to a negative one, stores nothing.
void InitiativeTextChanged(ProgramSettings& settings, InitiativeValue which, std::string_view text,
                           char decimalSeparator);

// Before the focus leaves the field: an empty text becomes the current value. Returns false
// when the text is no 16-bit number and the focus has to stay; the field then always shows
// what is stored once it is left.
[[nodiscard]] bool ValidateInitiativeText(const ProgramSettings& settings, InitiativeValue which,
                                          std::string& text, char decimalSeparator);
