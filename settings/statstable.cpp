#include "settings/statstable.h"

#include <cmath>
#include <utility>

#include "text/fieldnumber.h"

namespace {

constexpr char kSection[] = "Statistiken";

// The access keys are chosen so that none is shared with another key of the window.
constexpr std::array<AttributeInfo, kAttributeCount> kAttributes = {{
    {"Konstitution", 0, "Konstitution", "txtKonstitution"},
    {"Schnelligkeit", 0, "Schnelligkeit", "txtSchnelligkeit"},
    {"Stärke", 1, "Staerke", "txtStaerke"},
    {"Charisma", 0, "Charisma", "txtCharisma"},
    {"Intelligenz", 0, "Intelligenz", "txtIntelligenz"},
    {"Willenskraft", 0, "Willenskraft", "txtWillenskraft"},
    {"Reaktion", 0, "Reaktion", "txtReaktion"},
    {"Essenz", 0, "Essenz", "txtEssenz"},
    {"Magie", 0, "Magie", "txtMagie"},
    {"Initiative", 1, "Initiative", "txtInitiative"},
}};

}  // namespace

const AttributeInfo& AttributeOf(std::size_t index) {
    return kAttributes[index];
}

StatsTable::StatsTable(const ProgramSettings& settings, SettingsWriter& writer,
                       char decimalSeparator, MessageSink showMessage)
    : settings_(settings),
      writer_(writer),
      decimalSeparator_(decimalSeparator),
      showMessage_(std::move(showMessage)) {
    texts.fill("0");
}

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

void StatsTable::Load() {
    for (std::size_t i = 0; i < kAttributeCount; ++i) {
        int value = 0;
        if (!Accepted(ReadStoredSetting(settings_, kSection, kAttributes[i].key), value)) {
            value = 0;
        }
        values_[i] = value;
        texts[i] = std::to_string(value);
    }
}

void StatsTable::ValueChanged(std::size_t index) {
    int value = 0;
    if (!texts[index].empty() && Accepted(texts[index], value)) {
        values_[index] = value;
        writer_.Write(kSection, kAttributes[index].key, std::to_string(value));
    }
}

void StatsTable::FieldEntered(std::size_t index) {
    texts[index].clear();
}

bool StatsTable::ValidateField(std::size_t index) {
    std::string& text = texts[index];
    if (text.empty()) {
        text = std::to_string(values_[index]);
        return true;
    }
    int value = 0;
    if (!Accepted(text, value)) {
        showMessage_(kNotNumericMessage, kAttributes[index].name);
        return false;
    }
    text = std::to_string(value);  // " 7" and "07" show as 7, as stored
    return true;
}
