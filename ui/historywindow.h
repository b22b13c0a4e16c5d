#pragma once

// frmVerlauf, "Verlauf": every roll of this run, then those of earlier evenings, newest first,
// with the luck of the evening and of all stored rolls above the list. It shows the main
// window's history and asks the main window, by a signal, to empty it, once the player agreed.

#include <QDialog>
#include <vector>

#include "dice/history.h"

class HistoryModel;
class QLabel;
class QListView;

class HistoryWindow : public QDialog {
    Q_OBJECT

public:
    HistoryWindow(const RollHistory& history, QWidget* parent);

    // The history changed: a roll, or emptied.
    void historyChanged();

    // All entries, or the selected ones, one roll per line, as Ctrl+C copies them, in UTF-8.
    [[nodiscard]] QByteArray copiedUtf8() const;
    // The luck line above the list, as shown.
    [[nodiscard]] QString luckText() const;

signals:
    void clearRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdCopyClicked();
    void cmdSaveClicked();
    void cmdClearClicked();
    void showLuck();
    // This run's entries and the earlier ones, newest first: what the list shows.
    [[nodiscard]] std::vector<const HistoryEntry*> shownEntries() const;

    const RollHistory& history_;
    HistoryModel* model_ = nullptr;
    QListView* lstVerlauf_ = nullptr;
    QLabel* lblLuck_ = nullptr;
};
