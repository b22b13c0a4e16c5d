#pragma once

// frmKampfrunde, "Kampfrunde": the initiative of everybody at the table. The CombatRound the
// main window holds keeps the rules, the rows and the turn; this window copies them into its
// two lists, and its rolls go to the main window's history by a signal.

#include <QDialog>
#include <vector>

#include "dice/combatround.h"

class QLabel;
class QListWidget;
class QTableWidget;
class QTableWidgetItem;

class KampfrundeWindow : public QDialog {
    Q_OBJECT

public:
    KampfrundeWindow(CombatRound& round, QWidget* parent);

    // Reaktion or Iniwuerfel changed in Einstellungen: the player's row follows.
    void initiativeChanged();

signals:
    // The initiative rolls of a round, for Verlauf.
    void rolled(const std::vector<HistoryEntry>& entries);
    // The player's own Reaktion or Iniwuerfel was typed in here.
    void initiativeEdited();

protected:
    bool event(QEvent* event) override;

private:
    void cmdWuerfelnClicked();
    void cmdNaechsteClicked();
    void cmdHinzufuegenClicked();
    void cmdLoeschenClicked();
    void itemChanged(QTableWidgetItem* item);
    void showRows();
    void showActions();
    void announceTurn();

    CombatRound& round_;
    QTableWidget* tblKaempfer_ = nullptr;
    QListWidget* lstHandlungen_ = nullptr;
    QLabel* lblAmZug_ = nullptr;
};
