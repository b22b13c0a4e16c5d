#pragma once

// frmStats, "Statistiken": the character's ten attributes. Built like the Options window: a
// StatsTable holds the rules, the window copies its fields in and out. A button hands its
// attribute's value to the main window, by a signal, for an attribute test.

#include <QDialog>
#include <array>
#include <functional>

#include "settings/statstable.h"

class QLineEdit;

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
    void run(const std::function<void()>& handler);
    void copyIn();
    void copyOut();

    void cmdAttributeClicked(std::size_t index);
    void txtChanged(std::size_t index);
    void fieldEntered(QLineEdit* field);
    bool fieldValidate(QLineEdit* field);
    [[nodiscard]] std::size_t indexOf(const QLineEdit* field) const;

    const ProgramSettings& settings_;
    bool tellingInitiative_ = false;
    StatsTable table_;
    std::array<QLineEdit*, kAttributeCount> fields_{};
};
