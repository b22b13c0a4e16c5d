#include "settings/optionstable.h"

#include <utility>

#include "text/fieldnumber.h"

namespace {

constexpr std::array<InitiativeInfo, 2> kInitiativeInfo = {{
    {"txtIni", "Iniwürfel", Setting::Iniwuerfel, "Initiativewürfel", &ProgramSettings::Iniwuerfel},
    {"txtReaktion", "Reaktion", Setting::Reaktion, "Reaktion", &ProgramSettings::Reaktion},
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

void OptionsTable::Store(Setting setting, std::string_view value) {
    writer_.Write(KeyOf(setting).section, KeyOf(setting).key, value);
}

std::string& OptionsTable::Text(InitiativeValue which) {
    return which == InitiativeValue::Iniwuerfel ? txtIni : txtReaktion;
}

void OptionsTable::Load(bool dividedViewInFront) {
    chkResultDivide = dividedViewInFront;
    if (chkPatzer != (settings_.PatzerOption == 1)) {
        chkPatzer = !chkPatzer;
        PatzerClicked();
    }
    if (chkSplash != (settings_.SplashOption == 1)) {
        chkSplash = !chkSplash;
        SplashClicked();
    }
    for (InitiativeValue which : kInitiativeValues) {
        const std::string shown = std::to_string(settings_.*InfoOf(which).value);
        if (Text(which) != shown) {
            Text(which) = shown;
            InitiativeChanged(which);
        }
    }
}

void OptionsTable::SplashClicked() {
    settings_.SplashOption = chkSplash ? 1 : 0;
    Store(Setting::Splash, Flag(chkSplash));
}

void OptionsTable::PatzerClicked() {
    settings_.PatzerOption = chkPatzer ? 1 : 0;
    Store(Setting::Patzer, Flag(chkPatzer));
}

void OptionsTable::ResultDivideClicked() {
    Store(Setting::ResultDivide, Flag(chkResultDivide));
}

void OptionsTable::InitiativeChanged(InitiativeValue which) {
    const std::string& text = Text(which);
    if (text.empty()) {
        return;
    }
    if (const auto number = ReadFieldNumber(text, decimalSeparator_)) {
        Store(InfoOf(which).setting, text);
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
