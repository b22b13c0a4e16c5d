#pragma once

// frmOptions, "Einstellungen". Built like the main window: an OptionsTable holds the rules;
// each handler copies the controls' states into it, calls one of its handlers and copies the
// states back. Every change is stored the moment it is made; "Ok" only closes the window.

#include <QDialog>
#include <array>

#include "settings/optionstable.h"

class InitiativeNews;
class QCheckBox;
class QLineEdit;
class WindowBinder;

class OptionsWindow : public QDialog {
    Q_OBJECT

public:
    // Loading the window shows the in-memory settings; each control that differs from its
    // initial state runs its handler, which stores the value again.
    OptionsWindow(ProgramSettings& settings, SettingsWriter& writer, bool dividedViewInFront,
                  QWidget* parent);

    // Another window changed Reaktion or Iniwuerfel: the fields show it.
    void showInitiative();

signals:
    // The player switched the result view; the main window brings it to the front.
    void resultViewChanged(bool divided);
    // The player switched the Patzer rule; the main window's odds follow it.
    void patzerOptionChanged();
    // Reaktion or Iniwuerfel took another value here.
    void initiativeChanged();

private:
    void chkSplashClicked();
    void chkPatzerClicked();
    void chkResultDivideClicked();

    OptionsTable table_;
    QCheckBox* chkSplash_ = nullptr;
    QCheckBox* chkPatzer_ = nullptr;
    QCheckBox* chkResultDivide_ = nullptr;
    std::array<QLineEdit*, 2> fields_{};
    WindowBinder* binder_ = nullptr;
    InitiativeNews* initiativeNews_ = nullptr;
};
