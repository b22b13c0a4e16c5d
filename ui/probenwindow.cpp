/*
 * Shows the saved tests in a grid, with buttons that save, edit, delete and reorder them. Changes
 * go to ProbenTable and the grid is then redrawn from its entries, so a grid row is also the
 * entry's index. Redrawing runs with the grid's signals blocked, because the player's own edits
 * come in through itemChanged. Clicks, double clicks and Enter leave the window as probeChosen.
 */
#include "ui/probenwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <utility>

#include "ui/ask.h"
#include "ui/enginetext.h"
#include "ui/itemtable.h"
#include "ui/placement.h"
#include "ui/showmessage.h"

namespace {

// The columns after the shortcut: the name, then W6, Pool and MW.
constexpr int kNameColumn = 1;
// The order matters: grid column 2 shows index 0, and itemChanged turns a column back into an
// index by the same offset.
constexpr Field kValueColumns[] = {Field::AnzW6, Field::Pool, Field::MW};

}  // namespace

ProbenWindow::ProbenWindow(ProbenTable& table, std::function<std::optional<Probe>()> currentFields,
                           QWidget* parent)
    : QDialog(parent), table_(table), currentFields_(std::move(currentFields)) {
    setObjectName(QStringLiteral("frmProben"));
    setWindowTitle(tr("Proben"));
    // Closing destroys the object, so it must be created with new, and plain pointers to it dangle
    // after a close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(kCompanionFlags | Qt::MSWindowsFixedSizeDialogHint);
    // Makes minimum and maximum size equal, which CompanionPlaces::show reads as a window that
    // must not be shrunk.
    setFixedSize(473, 265);

    auto* caption = new QLabel(tr("&Gespeicherte Proben"), this);
    caption->setGeometry(8, 4, 300, 17);
    tblProben_ = AddItemTable(this, "tblProben", tr("Gespeicherte Proben"),
                              {tr("Taste"), tr("Name"), tr("W6"), tr("Pool"), tr("MW")},
                              kNameColumn, {8, 24, 297, 233});
    caption->setBuddy(tblProben_);
    tblProben_->installEventFilter(this);
    connect(tblProben_, &QTableWidget::itemChanged, this, &ProbenWindow::itemChanged);
    connect(tblProben_, &QTableWidget::cellClicked, this,
            [this](int row, int /*column*/) { emit probeChosen(row, false); });
    // The first click of a double click has already sent probeChosen with false, so the receiver
    // gets false before true.
    connect(tblProben_, &QTableWidget::cellDoubleClicked, this,
            [this](int row, int /*column*/) { emit probeChosen(row, true); });

    struct Button {
        const char* name;
        QString caption;
        std::function<void()> clicked;
    };
    const Button buttons[] = {
        {"cmdSpeichern", tr("Aktuelle Probe s&peichern…"), [this] { cmdSpeichernClicked(); }},
        {"cmdUmbenennen", tr("&Umbenennen"), [this] { editCell(kNameColumn); }},
        {"cmdAendern", tr("Ä&ndern"), [this] { editCell(kNameColumn + 1); }},
        {"cmdLoeschen", tr("&Löschen"), [this] { cmdLoeschenClicked(); }},
        {"cmdHoch", tr("Nach &oben"), [this] { move(-1); }},
        {"cmdRunter", tr("Nach un&ten"), [this] { move(+1); }},
    };
    // The tops run 24, 55, 86, 117, 148, 179, and the tab order follows the array, starting from
    // the list.
    int y = 24;
    QWidget* previous = tblProben_;
    for (const Button& b : buttons) {
        QPushButton* button = AddSideButton(this, b.name, b.caption, {313, y, 152, 25});
        connect(button, &QPushButton::clicked, this, b.clicked);
        setTabOrder(previous, button);
        previous = button;
        y += 31;
    }
    QPushButton* close = AddSideButton(this, "cmdClose", tr("&Schließen"), {313, 232, 152, 25});
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    setTabOrder(previous, close);

    table_.Load();
    refresh(0);
    CentreOnScreen(this);
}

void ProbenWindow::refresh(int row) {
    const QSignalBlocker blocker(tblProben_);
    const auto& entries = table_.Entries();
    tblProben_->setRowCount(static_cast<int>(entries.size()));
    for (int i = 0; i < static_cast<int>(entries.size()); ++i) {
        showRow(i);
    }
    if (!entries.empty()) {
        // The row may lie past the end: after the last of three entries is deleted, refresh(2)
        // chooses row 1.
        tblProben_->setCurrentCell(std::clamp(row, 0, static_cast<int>(entries.size()) - 1),
                                   kNameColumn);
    }
}

// Does not block signals itself. Both callers hold a QSignalBlocker, without which writing a cell
// would run itemChanged.
void ProbenWindow::showRow(int row) {
    const Probe& probe = table_.Entries()[static_cast<std::size_t>(row)];
    SetCell(tblProben_, row, 0,
            FromEngine(ProbenTable::ShortcutText(static_cast<std::size_t>(row))), false);
    SetCell(tblProben_, row, kNameColumn, FromEngine(probe.name), true);
    int column = kNameColumn + 1;
    for (Field field : kValueColumns) {
        SetCell(tblProben_, row, column++, FromEngine(ProbenTable::ValueText(probe, field)), true);
    }
}

int ProbenWindow::chosenRow() const {
    const int row = tblProben_->currentRow();
    return row >= 0 && row < tblProben_->rowCount() ? row : -1;
}

void ProbenWindow::cmdSpeichernClicked() {
    // The fields are checked before the name is asked for, so nobody types a name for a test that
    // is then refused.
    const std::optional<Probe> values = currentFields_();
    if (!values) {
        return;  // the main window told the player which field it refused
    }
    const auto name = AskText(tr("Name der Probe:"), tr("Aktuelle Probe speichern"), QString());
    if (name && table_.Add(ToEngine(*name), *values)) {
        refresh(static_cast<int>(table_.Entries().size()) - 1);
    }
    activateWindow();
    tblProben_->setFocus();
}

void ProbenWindow::cmdLoeschenClicked() {
    const int row = chosenRow();
    if (row < 0) {
        return;
    }
    const QString name = FromEngine(table_.Entries()[static_cast<std::size_t>(row)].name);
    if (AskYesNo(tr("Die Probe „%1“ löschen?").arg(name), tr("Proben"))) {
        table_.Remove(static_cast<std::size_t>(row));
        // The same row number now stands for the entry that followed, or is clamped to the last
        // one.
        refresh(row);
    }
    tblProben_->setFocus();
}

// Hides QWidget::move inside this class; CentreOnScreen still reaches that one through its QWidget
// pointer. When the table accepts the move, the choice follows the entry: row 2 with -1 becomes
// row 1.
void ProbenWindow::move(int direction) {
    const int row = chosenRow();
    if (row >= 0 && table_.Move(static_cast<std::size_t>(row), direction)) {
        refresh(row + direction);
    }
}

void ProbenWindow::editCell(int column) {
    const int row = chosenRow();
    if (row < 0) {
        return;
    }
    tblProben_->setFocus();
    tblProben_->setCurrentCell(row, column);
    tblProben_->editItem(tblProben_->item(row, column));
}

void ProbenWindow::itemChanged(QTableWidgetItem* item) {
    const int row = item->row();
    const auto index = static_cast<std::size_t>(row);
    const std::string text = ToEngine(item->text());
    // Column 3 gives index 3 - 1 - 1 = 1, Field::Pool. The shortcut column has no field behind it,
    // so edits must not come from there.
    if (item->column() == kNameColumn) {
        (void)table_.Rename(index, text);
    } else {
        (void)table_.ChangeValue(index, kValueColumns[item->column() - kNameColumn - 1], text);
    }
    // What the table took, or the old value again when it refused.
    const QSignalBlocker blocker(tblProben_);
    showRow(row);
}

bool ProbenWindow::eventFilter(QObject* watched, QEvent* event) {
    // An open editor takes Enter itself, to end the edit; the key reaches the list after it.
    if (watched == tblProben_ && event->type() == QEvent::KeyPress &&
        QApplication::focusWidget() == tblProben_) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && chosenRow() >= 0) {
            emit probeChosen(chosenRow(), false);
            // Consumed here, since QDialog answers an Enter that reaches it by clicking its
            // default button.
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
