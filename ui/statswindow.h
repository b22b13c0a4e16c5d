#pragma once

// frmStats, "Statistiken": the character's ten attributes. Built like the Options window: a
// StatsTable holds the rules, the window copies its fields in and out. A button hands its
// attribute's value to the main window, by a signal, for an attribute test.

#include <QDialog>

#include "settings/statstable.h"

class InitiativeNews;
class WindowBinder;

class StatsWindow : public QDialog {
    Q_OBJECT

public:
    StatsWindow(ProgramSettings& settings, SettingsWriter& writer, QWidget* parent);

    // Another window changed Reaktion or Iniwuerfel: the fields show it.
    void showInitiative();

signals:
    // The player chose an attribute: its value goes into the W6 field.
    void attributeChosen(int value);
    // Reaktion or Iniwuerfel took another value here.
    void initiativeChanged();

private:
    void cmdAttributeClicked(std::size_t index);

    StatsTable table_;
    WindowBinder* binder_ = nullptr;
    InitiativeNews* initiativeNews_ = nullptr;
};
