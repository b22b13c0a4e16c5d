#pragma once

// frmMain, the window the player works in.
//
// How a key press becomes a filled result panel: F5 is a menu shortcut whose handler calls
// DiceTable::MenuItem and copies the W6 text back into txtAnzW6; Enter, wherever the focus is
// and no button takes it itself, reaches keyPressEvent, which clicks the default button
// cmdRoll. Every handler works the same way, through a WindowBinder: copy the five field texts and
// the Karma button's state into the DiceTable (copyIn), call one of its commands, then copy the
// fields, the nine result texts, the two indicators and the view back onto the widgets (copyOut),
// showing of each long list what fits its box. A message from a command first paints the panel as
// it stands. The rules live in the DiceTable; this class only binds widgets to it. The binder's
// FieldGuard supplies the two field events Qt lacks: "focus entered" and "validate before
// leaving".

#include <QMainWindow>
#include <QPointer>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "dice/combatround.h"
#include "dice/dicetable.h"
#include "dice/historyfile.h"
#include "dice/probentable.h"
#include "settings/programsettings.h"
#include "settings/settingswriter.h"

class AboutWindow;
class HistoryWindow;
class KampfrundeWindow;
class ProbenWindow;
class StatsWindow;
class OptionsWindow;
class QAction;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class WindowBinder;
class CompanionPlaces;

class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    // Loading the window reads the settings "Patzer", "ResultDivide", "Reaktion" and
    // "Iniwuerfel" from the settings file and applies them.
    MainWindow(ProgramSettings& settings, SettingsWriter& writer, QWidget* parent = nullptr);
    ~MainWindow() override;

    // Brings the divided (W6 and pool apart) or the combined result view to the front.
    void showView(bool divided);
    [[nodiscard]] bool isDividedView() const;

    [[nodiscard]] OptionsWindow* optionsWindow() const;
    [[nodiscard]] AboutWindow* aboutWindow() const;
    [[nodiscard]] HistoryWindow* historyWindow() const;
    [[nodiscard]] StatsWindow* statsWindow() const;
    [[nodiscard]] ProbenWindow* probenWindow() const;
    [[nodiscard]] KampfrundeWindow* kampfrundeWindow() const;
    [[nodiscard]] const RollHistory& history() const { return table_.history; }
    // Every roll from now on also goes to the history file at `path`, for later evenings.
    void keepHistoryIn(const std::string& path);

signals:
    // The window is unloading: every other window goes with it.
    void unloading();
    // A roll was added to the history, or the history emptied.
    void historyChanged();
    // Reaktion or Iniwuerfel changed, in Einstellungen or in Statistiken; each shows the other's.
    void initiativeChanged();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void buildResultPanel(QWidget* client);
    // The divided view's frame and boxes, made when first shown or right after the first paint.
    void buildDividedView();
    void buildRollArea(QWidget* client);
    void buildEntryGroup(QWidget* parent, Field field, const char* frameName,
                         const char* buttonsName, QPoint at);
    void buildMenus();

    // Runs one engine handler between copying the widgets in and the results out.
    void run(const std::function<void()>& handler);
    // The fields as they stand on the screen, for looking ahead without touching the table.
    [[nodiscard]] EntryFields shownFields() const;
    // The nine result texts, the indicators and the view in front.
    void showPanel();
    // The Würfeln and Karma buttons' tooltips and descriptions: the odds before rolling.
    void showOdds();

    void cmdRollClicked();
    void cmdRollIniClicked();
    void cmdRollKarmaClicked();
    // A roll command, then the announcement and the history.
    void rollCommand(const std::function<void()>& command);
    void announceOutcome();
    void quickButtonClicked(Field field, int index);
    void mnuEinstellungenClicked();
    void mnuVerlaufClicked();
    void mnuStatistikenClicked();
    void mnuAboutClicked();
    // Verlauf and Statistiken open beside this window and pass its keys on to it.
    // Verlauf and Statistiken also take the main window's roll keys; Proben and Kampfrunde,
    // whose Enter and Alt+I are their own, are only placed beside it.
    void showCompanion(QWidget* window);
    void placeCompanion(QWidget* window);
    void attributeChosen(int value);
    void mnuProbenClicked();
    // A saved test into the fields, or nothing when there is none at `index`; `roll` rolls it.
    void probeChosen(int index, bool roll);
    // The three Shadowrun fields validated as leaving them would, for saving them as a test.
    std::optional<Probe> currentProbe();
    void mnuKampfrundeClicked();
    void addInitiativeRolls(const std::vector<HistoryEntry>& entries);

    [[nodiscard]] QLineEdit* edit(Field field) const;

    ProgramSettings& settings_;
    SettingsWriter& writer_;
    DiceTable table_;
    ProbenTable probes_;                  // read when first needed, not at start
    std::unique_ptr<CombatRound> round_;  // made when first opened, kept for the evening
    WindowBinder* binder_ = nullptr;

    std::array<QLineEdit*, 5> fields_{};
    QGroupBox* fraResultsTotal_ = nullptr;
    QGroupBox* fraResultsBoth_ = nullptr;
    QLabel* lblResultsDice_ = nullptr;
    QLabel* lblSuccessDice_ = nullptr;
    QLabel* lblOnesDice_ = nullptr;
    QLabel* lblResultsPool_ = nullptr;
    QLabel* lblSuccessPool_ = nullptr;
    QLabel* lblOnesPool_ = nullptr;
    QLabel* lblResultsTotal_ = nullptr;
    QLabel* lblSuccessTotal_ = nullptr;
    QLabel* lblOnesTotal_ = nullptr;
    std::array<QLabel*, 2> lblFailure_{};
    std::array<QLabel*, 2> lblNoDiceSuccess_{};
    // The nine result boxes with the panel text each shows, as last shown.
    struct ShownResult {
        QLabel* box;
        std::string ResultPanel::*text;
        std::string shown;
    };
    std::array<ShownResult, 9> results_{};
    QPushButton* cmdRoll_ = nullptr;
    QPushButton* cmdRollIni_ = nullptr;
    QPushButton* cmdRollKarma_ = nullptr;

    std::unique_ptr<HistoryFile> historyFile_;
    QPointer<OptionsWindow> options_;
    QPointer<HistoryWindow> history_;
    bool iconRequested_ = false;  // the icon follows the first paint
    QPointer<StatsWindow> stats_;
    QPointer<AboutWindow> about_;
    QPointer<ProbenWindow> proben_;
    QPointer<KampfrundeWindow> kampfrunde_;
    CompanionPlaces* companionPlaces_ = nullptr;
    // What works from Verlauf and Statistiken as it does here: the items of the menu "&Würfel"
    // with their function keys, Alt+I, Alt+K and Enter.
    QList<QAction*> companionKeys_;
};
