#pragma once

// frmOptions, "Einstellungen". Every change is stored in the settings file the moment it is
// made and takes effect at once; "Ok" only closes the window.

#include <QDialog>

#include "settings/options.h"
#include "settings/programsettings.h"

class MainWindow;
class QLineEdit;

class OptionsWindow : public QDialog {
    Q_OBJECT

public:
    // Loading the window shows the in-memory settings; each box or field that differs from
    // its initial state runs its handler, which stores the value again.
    OptionsWindow(ProgramSettings& settings, MainWindow& mainWindow);

private:
    void txtEntered(QLineEdit* field);
    bool txtValidate(QLineEdit* field);
    [[nodiscard]] InitiativeValue valueOf(const QLineEdit* field) const;

    ProgramSettings& settings_;
    MainWindow& mainWindow_;
    QLineEdit* txtIni_ = nullptr;  // tells the two value fields apart
};
