#pragma once

// frmVerlauf, "Verlauf": every roll of this run, newest first. It shows the main window's
// history and asks the main window, by a signal, to empty it.

#include <QDialog>

#include "dice/history.h"

class HistoryModel;
class QListView;

class HistoryWindow : public QDialog {
    Q_OBJECT

public:
    HistoryWindow(const RollHistory& history, QWidget* parent);

    // The history changed: a roll, or emptied.
    void historyChanged();

    // All entries, or the selected ones, one roll per line, as Ctrl+C copies them.
    [[nodiscard]] QString copiedText() const;

signals:
    void clearRequested();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdCopyClicked();
    void cmdSaveClicked();

    const RollHistory& history_;
    HistoryModel* model_ = nullptr;
    QListView* lstVerlauf_ = nullptr;
};
