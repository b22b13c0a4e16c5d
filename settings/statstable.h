#pragma once

// What the attribute window "Statistiken" does, without the widgets: ten attributes of the
// character, stored the moment they change. Eight are whole numbers from 0 to 99 in the section
// [Statistiken] of the settings file. "Reaktion" and "Initiative" are the program's own Reaktion
// and Iniwuerfel, the values the initiative roll uses and Einstellungen shows: they follow the
// rules of those and are stored under [Initiative]. The window copies its fields in and out, as
// the Options window does.

#include <array>
#include <cstdint>
#include <string>

#include "settings/initiativeeditor.h"
#include "settings/programsettings.h"
#include "settings/settingswriter.h"
#include "text/messages.h"

inline constexpr std::size_t kAttributeCount = 10;

struct AttributeInfo {
    const char* name;         // the caption, "Stärke"
    int accessKey;            // the place of the caption's access key in the name: 1, "S&tärke"
    const char* key;          // ASCII, "Staerke"
    const char* controlName;  // the entry field, "txtStaerke"
    // "Reaktion" and "Initiative" are the initiative values of the whole program.
    bool initiative = false;
    InitiativeValue which = InitiativeValue::Reaktion;
};

[[nodiscard]] const AttributeInfo& AttributeOf(std::size_t index);

class StatsTable {
public:
    static constexpr int kLargest = 99;

    StatsTable(ProgramSettings& settings, SettingsWriter& writer, char decimalSeparator,
               MessageSink showMessage);

    std::array<std::string, kAttributeCount> texts;  // as the fields show them

    // Reads the stored values; a missing or unreadable one is 0.
    void Load();

    // Runs on every edit: a whole number from 0 to 99 is stored, anything else not (yet).
    void ValueChanged(std::size_t index);
    // Focus moved into a field: it empties.
    void FieldEntered(std::size_t index);
    // Before the focus leaves a field: an empty text becomes the stored value. Returns false,
    // after telling the user, when the text is no whole number from 0 to 99; the value the field
    // had when the focus entered it is then in force and stored again.
    [[nodiscard]] bool ValidateField(std::size_t index);

    // Einstellungen changed an initiative value: its field shows it, unless it does already.
    void ShowInitiative();

    // The value of the attribute, which its button puts into the W6 field.
    [[nodiscard]] int Value(std::size_t index) const;

private:
    [[nodiscard]] bool Accepted(const std::string& text, int& value) const;

    SettingsWriter& writer_;
    InitiativeEditor initiative_;
    char decimalSeparator_;
    MessageSink showMessage_;
    std::array<int, kAttributeCount> values_{};
    std::array<int, kAttributeCount> enteredWith_{};
};
