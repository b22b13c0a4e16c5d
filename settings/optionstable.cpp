#include "settings/optionstable.h"

#include <utility>

#include "text/fieldnumber.h"

namespace {

constexpr std::array<InitiativeInfo, 2> kInitiativeInfo = {{
    {"txtIni", "Iniwürfel", "Iniwuerfel", "Initiativewürfel", &ProgramSettings::Iniwuerfel},
    {"txtReaktion", "Reaktion", "Reaktion", "Reaktion", &ProgramSettings::Reaktion},
}};

const char* Flag(bool on) {
    return on ? "1" : "0";
}

}  // namespace

const InitiativeInfo& InfoOf(InitiativeValue which) {
    return kInitiativeInfo[static_cast<std::size_t>(which)];
}

OptionsTable::OptionsTable(ProgramSettings& settings, SettingsWriter& writer, char decimalSeparator,
                           MessageSink showMessage)
    : settings_(settings),
      writer_(writer),
      decimalSeparator_(decimalSeparator),
      showMessage_(std::move(showMessage)) {}

std::string& OptionsTable::Text(InitiativeValue which) {
    return which == InitiativeValue::Iniwuerfel ? txtIni : txtReaktion;
}

void OptionsTable::Load(bool dividedViewInFront) {
    // Only shows what is stored: a window that is opened and closed writes nothing.
    chkResultDivide = dividedViewInFront;
    chkPatzer = settings_.PatzerOption == 1;
    chkSplash = settings_.SplashOption == 1;
    for (InitiativeValue which : kInitiativeValues) {
        Text(which) = std::to_string(settings_.*InfoOf(which).value);
    }
}

void OptionsTable::SplashClicked() {
    settings_.SplashOption = chkSplash ? 1 : 0;
    writer_.Write("Settings", "Splash", Flag(chkSplash));
}

void OptionsTable::PatzerClicked() {
    settings_.PatzerOption = chkPatzer ? 1 : 0;
    writer_.Write("Settings", "Patzer", Flag(chkPatzer));
}

void OptionsTable::ResultDivideClicked() {
    writer_.Write("Settings", "ResultDivide", Flag(chkResultDivide));
}

void OptionsTable::InitiativeChanged(InitiativeValue which) {
    const std::string& text = Text(which);
    if (text.empty()) {
        return;
    }
    if (const auto number = ReadFieldNumber(text, decimalSeparator_)) {
        writer_.Write("Initiative", InfoOf(which).key, text);
        settings_.*InfoOf(which).value = number->rounded;
    }
}

void OptionsTable::FieldEntered(InitiativeValue which) {
    Text(which).clear();
}

bool OptionsTable::ValidateField(InitiativeValue which) {
    std::string& text = Text(which);
    if (text.empty()) {
        text = std::to_string(settings_.*InfoOf(which).value);
        return true;
    }
    if (!ReadFieldNumber(text, decimalSeparator_)) {
        showMessage_(kNotNumericMessage, InfoOf(which).validationTitle);
        return false;
    }
    return true;
}
