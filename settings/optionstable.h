#pragma once

// What the Options window does, without the widgets. The window copies its controls' states
// into the table, calls one handler, and copies the states back. Every change is stored in the
// settings file the moment it is made and copied into the in-memory settings, so closing the
// window loses nothing.

#include <string>

#include "settings/initiativeeditor.h"
#include "settings/programsettings.h"
#include "settings/settingswriter.h"
#include "text/messages.h"

class OptionsTable {
public:
    OptionsTable(ProgramSettings& settings, SettingsWriter& writer, char decimalSeparator,
                 MessageSink showMessage);

    // The controls as the window is created: Splash checked, the others unchecked, both "0".
    bool chkSplash = true;
    bool chkPatzer = false;
    bool chkResultDivide = false;
    std::string txtIni = "0";
    std::string txtReaktion = "0";

    [[nodiscard]] std::string& Text(InitiativeValue which);

    // Shows the in-memory settings; each control that differs from its initial state runs its
    // handler, which stores the value again. The result-view box shows the view in front and
    // stores nothing.
    void Load(bool dividedViewInFront);

    void SplashClicked();
    void PatzerClicked();
    // Stores the view; the window brings it to the front.
    void ResultDivideClicked();

    // Runs on every edit, so typing 12 stores 1 and then 12. A text that is not (yet) a 16-bit
    // number, such as a lone minus sign on the way to a negative one, stores nothing.
    void InitiativeChanged(InitiativeValue which);

    // Focus moved into a field: it empties, and the change handler ignores an empty text.
    void FieldEntered(InitiativeValue which);

    // Before the focus leaves a field: an empty text becomes the current value. Returns false,
    // after telling the user, when the text is no 16-bit number and the focus has to stay; the
    // value the field had when the focus entered it is then in force and stored again.
    [[nodiscard]] bool ValidateField(InitiativeValue which);

    // Another window changed an initiative value: a field that does not show it already does.
    void ShowInitiative();

private:
    ProgramSettings& settings_;
    SettingsWriter& writer_;
    InitiativeEditor initiative_;
    MessageSink showMessage_;
};
