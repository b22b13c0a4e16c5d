/*
 * Keeps the option controls in step with the in-memory settings and the settings file. A click
 * handler queues the write, after setting the in-memory option where there is one; the two number
 * fields go through InitiativeEditor, which works on the same settings and writer. For a field the
 * order is FieldEntered, InitiativeChanged for each edit, then ValidateField.
 */
#include "settings/optionstable.h"

#include <utility>

namespace {

const char* Flag(bool on) {
    return on ? "1" : "0";
}

}  // namespace

OptionsTable::OptionsTable(ProgramSettings& settings, SettingsWriter& writer, char decimalSeparator,
                           MessageSink showMessage)
    : settings_(settings),
      writer_(writer),
      initiative_(settings, writer, decimalSeparator),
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
        Text(which) = initiative_.Shown(which);
    }
}

void OptionsTable::SplashClicked() {
    settings_.SplashOption = chkSplash ? 1 : 0;
    writer_.Write(Setting::Splash, Flag(chkSplash));
}

void OptionsTable::PatzerClicked() {
    settings_.PatzerOption = chkPatzer ? 1 : 0;
    writer_.Write(Setting::Patzer, Flag(chkPatzer));
}

void OptionsTable::ResultDivideClicked() {
    writer_.Write(Setting::ResultDivide, Flag(chkResultDivide));
}

void OptionsTable::InitiativeChanged(InitiativeValue which) {
    initiative_.Changed(which, Text(which));
}

void OptionsTable::FieldEntered(InitiativeValue which) {
    Text(which).clear();
    initiative_.Entered(which);
}

bool OptionsTable::ValidateField(InitiativeValue which) {
    std::string& text = Text(which);
    if (text.empty()) {
        text = initiative_.Shown(which);
        return true;
    }
    if (!initiative_.Accepts(text)) {
        // The old value is back in force before the message appears; the refused text stays in the
        // field to be corrected.
        initiative_.Refused(which);
        showMessage_(kNotNumericMessage, InfoOf(which).validationTitle);
        return false;
    }
    return true;
}

void OptionsTable::ShowInitiative() {
    for (InitiativeValue which : kInitiativeValues) {
        // Replaces the text only when it stands for another value, so "2,5" is kept while the
        // value is 2 and is not cut to "2".
        if (!initiative_.ShowsValue(which, Text(which))) {
            Text(which) = initiative_.Shown(which);
        }
    }
}
