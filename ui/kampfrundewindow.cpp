/*
 * Shows a combat round as a table of combatants, a list of actions and a line for the current
 * turn. Clicks and typed cells go to the CombatRound, and the widgets are then refilled from it,
 * so they hold no state of their own that counts. Rolls and edits of the player's own values leave
 * by signals. Fresh values come in through initiativeChanged(), which is also called when the
 * window becomes active.
 */
#include "ui/kampfrundewindow.h"

#include <QEvent>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTableWidget>
#include <functional>

#include "ui/announce.h"
#include "ui/ask.h"
#include "ui/enginetext.h"
#include "ui/itemtable.h"
#include "ui/placement.h"
#include "ui/showmessage.h"

namespace {

// Indexed by table column, so the order must match the headers in the constructor and the texts in
// showRows(): column 2 is Iniwuerfel in all three.
constexpr CombatColumn kColumns[] = {CombatColumn::Name, CombatColumn::Reaktion,
                                     CombatColumn::Iniwuerfel, CombatColumn::Total};

// The mark before the action whose turn it is.
const QString kTurnMark = QStringLiteral("▶ ");

}  // namespace

KampfrundeWindow::KampfrundeWindow(CombatRound& round, QWidget* parent)
    : QDialog(parent), round_(round) {
    setObjectName(QStringLiteral("frmKampfrunde"));
    setWindowTitle(tr("Kampfrunde"));
    // Closing destroys the window but not the round, which is held by reference and must outlive
    // it. Rows and turn are there again when a new window opens on the same round.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(kCompanionFlags | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(645, 305);

    auto* caption = new QLabel(tr("&Kämpfer"), this);
    caption->setGeometry(8, 4, 200, 17);
    tblKaempfer_ = AddItemTable(this, "tblKaempfer", tr("Kämpfer"),
                                {tr("Name"), tr("Reaktion"), tr("Iniwürfel"), tr("Initiative")}, 0,
                                {8, 24, 281, 241});
    caption->setBuddy(tblKaempfer_);
    connect(tblKaempfer_, &QTableWidget::itemChanged, this, &KampfrundeWindow::itemChanged);

    auto* actions = new QLabel(tr("H&andlungen"), this);
    actions->setGeometry(297, 4, 120, 17);
    lstHandlungen_ = new QListWidget(this);
    lstHandlungen_->setObjectName(QStringLiteral("lstHandlungen"));
    lstHandlungen_->setAccessibleName(tr("Handlungen"));
    lstHandlungen_->setGeometry(297, 24, 220, 241);
    actions->setBuddy(lstHandlungen_);

    lblAmZug_ = new QLabel(this);
    lblAmZug_->setObjectName(QStringLiteral("lblAmZug"));
    lblAmZug_->setAccessibleName(tr("Am Zug"));
    lblAmZug_->setGeometry(8, 273, 509, 25);
    lblAmZug_->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    lblAmZug_->setAutoFillBackground(true);
    lblAmZug_->setBackgroundRole(QPalette::Base);

    struct Button {
        const char* name;
        QString caption;
        std::function<void()> clicked;
    };
    const Button buttons[] = {
        {"cmdWuerfeln", tr("&Initiative würfeln"), [this] { cmdWuerfelnClicked(); }},
        {"cmdNaechste", tr("&Nächste Handlung"), [this] { cmdNaechsteClicked(); }},
        {"cmdNeueRunde", tr("Neue &Runde"), [this] { cmdWuerfelnClicked(); }},
        {"cmdHinzufuegen", tr("&Hinzufügen"), [this] { cmdHinzufuegenClicked(); }},
        {"cmdLoeschen", tr("&Löschen"), [this] { cmdLoeschenClicked(); }},
    };
    int y = 24;
    setTabOrder(tblKaempfer_, lstHandlungen_);
    QWidget* previous = lstHandlungen_;
    for (std::size_t i = 0; i < std::size(buttons); ++i) {
        const Button& b = buttons[i];
        QPushButton* button = AddSideButton(this, b.name, b.caption, {525, y, 112, 25});
        connect(button, &QPushButton::clicked, this, b.clicked);
        setTabOrder(previous, button);
        previous = button;
        // The tops come out at 24, 55 and 86 for the round's buttons, then at 133 and 164 for the
        // other two.
        y += i == 2 ? 47 : 31;  // the round's three buttons apart from the list's two
    }
    QPushButton* close = AddSideButton(this, "cmdClose", tr("&Schließen"), {525, 273, 112, 25});
    connect(close, &QPushButton::clicked, this, &QDialog::close);
    setTabOrder(previous, close);

    // The player's row takes the values from the settings before the lists are first filled.
    round_.SyncPlayer();
    showRows();
    showActions();
    CentreOnScreen(this);
}

void KampfrundeWindow::initiativeChanged() {
    round_.SyncPlayer();
    showRows();
    showActions();
}

bool KampfrundeWindow::event(QEvent* event) {
    // Back from Einstellungen, where the player's own values may have changed.
    if (event->type() == QEvent::WindowActivate && tblKaempfer_ != nullptr) {
        // Events can arrive while the constructor is still running, before the table exists; hence
        // the null test.
        initiativeChanged();
    }
    return QDialog::event(event);
}

void KampfrundeWindow::showRows() {
    // Filling cells would otherwise raise itemChanged, whose handler calls this method again.
    const QSignalBlocker blocker(tblKaempfer_);
    const auto& rows = round_.Rows();
    // Read before the row count changes, because removing rows can move the table's current cell.
    const int current = tblKaempfer_->currentRow();
    tblKaempfer_->setRowCount(static_cast<int>(rows.size()));
    for (std::size_t row = 0; row < rows.size(); ++row) {
        const Combatant& c = rows[row];
        // Without a total the Initiative cell stays empty rather than showing 0.
        const auto& total = round_.Total(row);
        const QString texts[] = {FromEngine(c.name), QString::number(c.reaktion),
                                 QString::number(c.iniwuerfel),
                                 total ? QString::number(*total) : QString()};
        for (int column = 0; column < 4; ++column) {
            SetCell(tblKaempfer_, static_cast<int>(row), column, texts[column], true);
        }
    }
    // Row 0 is the player's, the row whose values come from the settings. It must exist here, and
    // cmdLoeschenClicked() refuses to remove it.
    for (int column : {1, 2}) {
        tblKaempfer_->item(0, column)->setToolTip(tr("Wie in den Einstellungen"));
    }
    // Moving the current cell would end an edit that is still being taken.
    if (current < 0 || current >= tblKaempfer_->rowCount()) {
        // A new table has current row -1, which becomes 0. After the last of four rows is deleted,
        // the remembered 3 becomes 2.
        tblKaempfer_->setCurrentCell(std::clamp(current, 0, tblKaempfer_->rowCount() - 1), 0);
    }
}

// The list is rebuilt from scratch each time. The index from Current() decides which action gets
// the mark, bold type and selection; without a current action none does.
void KampfrundeWindow::showActions() {
    lstHandlungen_->clear();
    const auto& actions = round_.Actions();
    const auto current = round_.Current();
    for (std::size_t i = 0; i < actions.size(); ++i) {
        const bool now = current && *current == i;
        auto* item = new QListWidgetItem(
            (now ? kTurnMark : QString()) + FromEngine(round_.ActionText(actions[i])),
            lstHandlungen_);
        if (now) {
            QFont bold = item->font();
            bold.setBold(true);
            item->setFont(bold);
        }
    }
    if (current) {
        lstHandlungen_->setCurrentRow(static_cast<int>(*current));
        lstHandlungen_->scrollToItem(lstHandlungen_->currentItem());
    }
    lblAmZug_->setText(FromEngine(round_.TurnText()));
}

void KampfrundeWindow::announceTurn() {
    Announce(lblAmZug_, FromEngine(round_.TurnText()));
}

// Also serves "Neue Runde". The lists show the new round before the rolls are passed on to the
// history and the turn is announced.
void KampfrundeWindow::cmdWuerfelnClicked() {
    const std::vector<HistoryEntry> entries = round_.RollRound();
    showRows();
    showActions();
    emit rolled(entries);
    announceTurn();
}

void KampfrundeWindow::cmdNaechsteClicked() {
    // When the round does not move on, the lists stay as they are and nothing is announced again.
    if (round_.Next()) {
        showActions();
        announceTurn();
    }
}

void KampfrundeWindow::cmdHinzufuegenClicked() {
    // An empty result means that no row was added, so there is nothing to show or edit.
    const auto row = round_.Add();
    if (!row) {
        return;
    }
    showRows();
    // The new row's name is typed at once.
    tblKaempfer_->setFocus();
    // showRows() has to run first: it creates the row's items, and editItem() needs one that
    // exists.
    tblKaempfer_->setCurrentCell(static_cast<int>(*row), 0);
    tblKaempfer_->editItem(tblKaempfer_->item(static_cast<int>(*row), 0));
}

void KampfrundeWindow::cmdLoeschenClicked() {
    const int row = tblKaempfer_->currentRow();
    // Also covers -1, when no row is current, so the cast to an unsigned index below is sound.
    if (row <= 0) {
        return;  // the player's own row stays
    }
    const QString name = FromEngine(round_.Rows()[static_cast<std::size_t>(row)].name);
    if (AskYesNo(tr("„%1“ aus der Kampfrunde löschen?").arg(name), tr("Kampfrunde"))) {
        round_.Remove(static_cast<std::size_t>(row));
        showRows();
        showActions();
    }
    // The question took the focus; the table gets it back whether the answer was yes or no.
    tblKaempfer_->setFocus();
}

// Runs when the player finishes editing a cell, since showRows() blocks the signal for its own
// writes. Row, column and text go to the round, which decides whether to accept them.
void KampfrundeWindow::itemChanged(QTableWidgetItem* item) {
    const auto row = static_cast<std::size_t>(item->row());
    const CombatColumn column = kColumns[item->column()];
    // Change() is called first for every edit; the signal follows only if it accepted the text and
    // the cell is one of the player's own initiative values.
    if (round_.Change(row, column, ToEngine(item->text())) &&
        CombatRound::IsPlayersInitiative(row, column)) {
        // The main window passes this on to the other windows and back to initiativeChanged()
        // here, so the lists may already be refreshed once before the calls below.
        emit initiativeEdited();
    }
    // What the round took, or the old value again when it refused; the order follows.
    showRows();
    showActions();
}
