#pragma once

// frmProben, "Proben": the player's saved tests. The ProbenTable the main window holds keeps
// the rules and the file; this window copies its entries into the list and hands the
// player's choice to the main window by a signal.

#include <QDialog>
#include <functional>
#include <optional>

#include "dice/probentable.h"

class QTableWidget;
class QTableWidgetItem;

class ProbenWindow : public QDialog {
    Q_OBJECT

public:
    // `currentFields` gives the main window's three fields after validation, or nothing
    // when one of them is refused.
    ProbenWindow(ProbenTable& table, std::function<std::optional<Probe>()> currentFields,
                 QWidget* parent);

    // Shows the list as the table holds it, with `row` chosen.
    void refresh(int row);

signals:
    // The player chose a test: into the fields, and at once rolled with `roll`.
    void probeChosen(int index, bool roll);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void cmdSpeichernClicked();
    void cmdLoeschenClicked();
    void move(int direction);
    void editCell(int column);
    void itemChanged(QTableWidgetItem* item);
    void showRow(int row);
    [[nodiscard]] int chosenRow() const;

    ProbenTable& table_;
    std::function<std::optional<Probe>()> currentFields_;
    QTableWidget* tblProben_ = nullptr;
};
