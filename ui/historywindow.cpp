#include "ui/historywindow.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "dice/luck.h"
#include "platform/platform.h"
#include "settings/datfiles.h"
#include "text/messages.h"
#include "ui/enginetext.h"
#include "ui/filechooser.h"
#include "ui/placement.h"
#include "ui/resulttext.h"
#include "ui/showmessage.h"

namespace {

// A row shows the first results of each group; copying and saving write all of them.
constexpr std::size_t kShownResults = 40;

}  // namespace

// Rows of the list: this run's entries, then those of earlier runs, newest first, each day's
// under a heading with its date. Earlier entries come in steps as the player scrolls down.
class HistoryModel final : public QAbstractListModel {
public:
    HistoryModel(const RollHistory& history, QObject* parent)
        : QAbstractListModel(parent), history_(history) {
        rebuild();
    }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount({})) {
            return {};
        }
        const Row& row = rows_[static_cast<std::size_t>(index.row())];
        if (row.entry == nullptr) {
            switch (role) {
                case Qt::DisplayRole:
                case Qt::AccessibleTextRole:
                    return FromEngine(DayHeading(row.date));
                case Qt::FontRole: {
                    QFont bold;
                    bold.setBold(true);
                    return bold;
                }
                default:
                    return {};
            }
        }
        switch (role) {
            case Qt::DisplayRole:
            case Qt::AccessibleTextRole:
                return FromEngine(EntryLine(*row.entry, kShownResults, false));
            case Qt::ToolTipRole:
                return CappedText(FromEngine(EntryLine(*row.entry, 400)));
            default:
                return {};
        }
    }

    Qt::ItemFlags flags(const QModelIndex& index) const override {
        const bool heading = index.isValid() && index.row() < rowCount({}) &&
                             rows_[static_cast<std::size_t>(index.row())].entry == nullptr;
        return heading ? Qt::ItemIsEnabled : QAbstractListModel::flags(index);
    }

    bool canFetchMore(const QModelIndex& parent) const override {
        return !parent.isValid() && shownEarlier_ < history_.Earlier().size();
    }

    void fetchMore(const QModelIndex& parent) override {
        if (!canFetchMore(parent)) {
            return;
        }
        std::vector<Row> more;
        std::string lastDate = rows_.empty() ? std::string() : rows_.back().date;
        const std::size_t until = std::min(history_.Earlier().size(), shownEarlier_ + kEarlierStep);
        for (std::size_t i = shownEarlier_; i < until; ++i) {
            AddRow(more, lastDate, history_.Earlier()[i]);
        }
        beginInsertRows({}, rowCount({}), rowCount({}) + static_cast<int>(more.size()) - 1);
        rows_.insert(rows_.end(), more.begin(), more.end());
        shownEarlier_ = until;
        endInsertRows();
    }

    // The entry a row shows; null for a heading.
    [[nodiscard]] const HistoryEntry* entryAt(int row) const {
        return row >= 0 && row < rowCount({}) ? rows_[static_cast<std::size_t>(row)].entry
                                              : nullptr;
    }

    void reload() {
        beginResetModel();
        rebuild();
        endResetModel();
    }

    // After a roll: the new rows are inserted where they go and the oldest dropped, so the view
    // keeps its selection and its place. Anything else (Leeren) reloads the list. Returns how
    // many rows came in above `row`.
    int update(int row) {
        std::vector<Row> old = std::move(rows_);
        rebuild();
        std::vector<Row> fresh = std::move(rows_);
        rows_ = std::move(old);
        const auto same = [](const Row& a, const Row& b) {
            return a.entry == b.entry && a.date == b.date &&
                   (a.entry == nullptr || a.number == b.number);
        };
        // The rows shared at the top (the heading of today), then the new ones, then the old
        // rows as they were, less those that fell off the end.
        std::size_t top = 0;
        while (top < rows_.size() && top < fresh.size() && same(rows_[top], fresh[top])) {
            ++top;
        }
        std::size_t added = 0;
        while (top < rows_.size() && top + added < fresh.size() &&
               !same(rows_[top], fresh[top + added])) {
            ++added;
        }
        std::size_t kept = 0;
        while (top + kept < rows_.size() && top + added + kept < fresh.size() &&
               same(rows_[top + kept], fresh[top + added + kept])) {
            ++kept;
        }
        const bool oldRunsOut = top + kept == rows_.size();
        const bool freshRunsOut = top + added + kept == fresh.size();
        if (rows_.empty() || (!oldRunsOut && !freshRunsOut)) {
            beginResetModel();
            rows_ = std::move(fresh);
            endResetModel();
            return 0;
        }
        if (added > 0) {
            const int first = static_cast<int>(top);
            beginInsertRows({}, first, first + static_cast<int>(added) - 1);
            rows_.insert(rows_.begin() + static_cast<std::ptrdiff_t>(top),
                         fresh.begin() + static_cast<std::ptrdiff_t>(top),
                         fresh.begin() + static_cast<std::ptrdiff_t>(top + added));
            endInsertRows();
        }
        if (rows_.size() > fresh.size()) {
            beginRemoveRows({}, static_cast<int>(fresh.size()), rowCount({}) - 1);
            rows_.resize(fresh.size());
            endRemoveRows();
        } else if (rows_.size() < fresh.size()) {
            beginInsertRows({}, rowCount({}), static_cast<int>(fresh.size()) - 1);
            rows_ = std::move(fresh);
            endInsertRows();
        }
        return row >= static_cast<int>(top) ? static_cast<int>(added) : 0;
    }

private:
    struct Row {
        const HistoryEntry* entry;  // null for the heading over a day
        std::string date;
        int number = 0;  // the entry's, to tell it from a new entry in the same memory
    };

    // Earlier entries shown at first, and added each time the list reaches its end.
    static constexpr std::size_t kEarlierStep = 200;

    static void AddRow(std::vector<Row>& rows, std::string& lastDate, const HistoryEntry& entry) {
        if (!entry.date.empty() && entry.date != lastDate) {
            rows.push_back({nullptr, entry.date});
        }
        lastDate = entry.date;
        rows.push_back({&entry, entry.date, entry.number});
    }

    void rebuild() {
        rows_.clear();
        std::string lastDate;
        for (const HistoryEntry& entry : history_.Entries()) {
            AddRow(rows_, lastDate, entry);
        }
        shownEarlier_ = std::min(history_.Earlier().size(), std::max(shownEarlier_, kEarlierStep));
        for (std::size_t i = 0; i < shownEarlier_; ++i) {
            AddRow(rows_, lastDate, history_.Earlier()[i]);
        }
    }

    const RollHistory& history_;
    std::vector<Row> rows_;
    std::size_t shownEarlier_ = 0;
};

namespace {

QPushButton* AddButton(QWidget* parent, QLayout* row, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    button->setAutoDefault(false);
    row->addWidget(button);
    return button;
}

}  // namespace

HistoryWindow::HistoryWindow(const RollHistory& history, QWidget* parent)
    : QDialog(parent), history_(history) {
    setObjectName(QStringLiteral("frmVerlauf"));
    setWindowTitle(tr("Verlauf"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(kCompanionFlags);
    resize(620, 320);

    lblLuck_ = new QLabel(this);
    lblLuck_->setObjectName(QStringLiteral("lblGlueck"));
    lblLuck_->setWordWrap(true);
    lblLuck_->setAccessibleName(tr("Würfelglück"));

    model_ = new HistoryModel(history_, this);
    lstVerlauf_ = new QListView(this);
    lstVerlauf_->setObjectName(QStringLiteral("lstVerlauf"));
    lstVerlauf_->setModel(model_);
    lstVerlauf_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lstVerlauf_->setUniformItemSizes(true);  // 10,000 rows lay out without measuring each
    lstVerlauf_->setAccessibleName(tr("Würfe, der neueste zuerst"));

    auto* buttons = new QHBoxLayout;
    QPushButton* cmdCopy = AddButton(this, buttons, "cmdCopy", tr("Ko&pieren"));
    QPushButton* cmdSave = AddButton(this, buttons, "cmdSave", tr("&Speichern…"));
    QPushButton* cmdClear = AddButton(this, buttons, "cmdClear", tr("&Leeren"));
    buttons->addStretch();
    QPushButton* cmdClose = AddButton(this, buttons, "cmdClose", tr("S&chließen"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblLuck_);
    layout->addWidget(lstVerlauf_);
    layout->addLayout(buttons);

    connect(cmdCopy, &QPushButton::clicked, this, &HistoryWindow::cmdCopyClicked);
    connect(cmdSave, &QPushButton::clicked, this, &HistoryWindow::cmdSaveClicked);
    connect(cmdClear, &QPushButton::clicked, this, &HistoryWindow::cmdClearClicked);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    auto* copy = new QShortcut(QKeySequence::Copy, this);
    connect(copy, &QShortcut::activated, this, &HistoryWindow::cmdCopyClicked);
    lstVerlauf_->setFocus();
    showLuck();
}

void HistoryWindow::historyChanged() {
    // The rows in view stay in view; at the top of the list the newest roll comes into view.
    QScrollBar* scroll = lstVerlauf_->verticalScrollBar();
    const bool atTop = scroll->value() == scroll->minimum();
    const QModelIndex topRow = lstVerlauf_->indexAt(QPoint(0, 0));
    const int offset = lstVerlauf_->visualRect(topRow).top();
    const int added = model_->update(topRow.isValid() ? topRow.row() : 0);
    if (!atTop && topRow.isValid() && added > 0) {
        lstVerlauf_->scrollTo(model_->index(topRow.row() + added, 0),
                              QAbstractItemView::PositionAtTop);
        if (offset != 0 && lstVerlauf_->verticalScrollMode() == QAbstractItemView::ScrollPerPixel) {
            scroll->setValue(scroll->value() - offset);
        }
    }
    showLuck();
}

void HistoryWindow::showLuck() {
    LuckTally evening;
    for (const HistoryEntry& entry : history_.Entries()) {
        evening.Add(entry);
    }
    LuckTally stored = evening;
    for (const HistoryEntry& entry : history_.Earlier()) {
        stored.Add(entry);
    }
    const QString text = FromEngine(LuckLine("Heute", LuckOf(evening))) + QLatin1Char('\n') +
                         FromEngine(LuckLine("Alle gespeicherten", LuckOf(stored)));
    lblLuck_->setText(text);
    lblLuck_->setAccessibleDescription(text);
    lstVerlauf_->setAccessibleDescription(text);
}

QString HistoryWindow::luckText() const {
    return lblLuck_->text();
}

void HistoryWindow::cmdClearClicked() {
    const std::size_t rolls = history_.Entries().size() + history_.Earlier().size();
    if (rolls == 0) {
        return;
    }
    if (AskYesNo(FromEngine(ClearHistoryQuestion(rolls)), QString::fromUtf8(kHistoryTitle))) {
        emit clearRequested();
    }
}

QString HistoryWindow::copiedText() const {
    const HistoryModel* model = model_;
    QList<int> rows;
    for (const QModelIndex& index : lstVerlauf_->selectionModel()->selectedRows()) {
        if (model->entryAt(index.row()) != nullptr) {
            rows << index.row();
        }
    }
    QStringList lines;
    if (rows.isEmpty()) {
        for (const HistoryEntry* entry : shownEntries()) {
            lines << FromEngine(EntryLine(*entry));
        }
        return lines.join(QLatin1Char('\n'));
    }
    std::sort(rows.begin(), rows.end());
    for (int row : rows) {
        lines << FromEngine(EntryLine(*model->entryAt(row)));
    }
    return lines.join(QLatin1Char('\n'));
}

std::vector<const HistoryEntry*> HistoryWindow::shownEntries() const {
    std::vector<const HistoryEntry*> entries;
    for (const auto* list : {&history_.Entries(), &history_.Earlier()}) {
        for (const HistoryEntry& entry : *list) {
            entries.push_back(&entry);
        }
    }
    return entries;
}

void HistoryWindow::cmdCopyClicked() {
    QApplication::clipboard()->setText(copiedText());
}

void HistoryWindow::cmdSaveClicked() {
    const QString path =
        ChooseSaveFile(this, tr("Verlauf speichern"), QDir::home().filePath(tr("Verlauf.txt")),
                       tr("Textdateien (*.txt)"));
    if (path.isEmpty()) {
        return;
    }
    // Through the same safe writer as the settings: a full disk or a kill leaves the old file
    // whole, and its names, owner and rights stay.
    platform::SafeWriter file(ToEngine(path));
    for (const HistoryEntry* entry : shownEntries()) {
        file.Append(EntryLine(*entry));
        file.Append("\n");
    }
    if (const platform::Failure failure = file.Commit(); failure != platform::Failure::None) {
        ShowMessage(QString::fromUtf8(kHistoryNotSavedMessage) + QLatin1String("\n\n") + path +
                        QLatin1Char('\n') + QString::fromUtf8(FailureReason(failure)),
                    QString::fromUtf8(kHistoryTitle));
    }
}
