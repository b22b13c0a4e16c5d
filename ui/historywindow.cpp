#include "ui/historywindow.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QListView>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <string_view>
#include <utility>
#include <vector>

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

// The rows of Verlauf: this run's entries, then those of earlier runs, newest first,
// each day's under a heading with its date. Earlier entries come in steps as the player scrolls
// down. A row gets only as much of its line
// as the list can show: laying out and eliding hundreds of characters per row, for the few that
// fit, would cost most of a page's paint. Screen readers and the tooltip get more.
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
        if (row.entry != nullptr && moved_) {
            return {};
        }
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
                return shownPart(FromEngine(EntryLine(*row.entry, kShownResults, false)));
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
        return row >= 0 && row < rowCount({}) && !moved_
                   ? rows_[static_cast<std::size_t>(row)].entry
                   : nullptr;
    }

    // The history has changed under the rows: Leeren freed their entries, or the oldest fell
    // off the end. Until update() or reload(), the view may lay out but reads no entry.
    void historyMoved() { moved_ = true; }

    void reload() {
        beginResetModel();
        rebuild();
        endResetModel();
    }

    // Before the history is emptied: no row may point into it any longer, since the view
    // reads rows again before the update that follows.
    void forget() {
        beginResetModel();
        rows_.clear();
        endResetModel();
    }

    // The rows are `width` pixels wide, in `font`.
    void fitTo(const QFont& font, int width) {
        const QFontMetrics metrics(font);
        int narrowest = metrics.horizontalAdvance(QLatin1Char(' '));
        for (char c = ' '; c <= '~'; ++c) {
            advances_[static_cast<std::size_t>(c)] = metrics.horizontalAdvance(QLatin1Char(c));
            narrowest = std::min(narrowest, advances_[static_cast<std::size_t>(c)]);
        }
        narrowest_ = std::max(1, narrowest);
        // A quarter more than the row holds: kerning never narrows a line by that much, so a
        // cut row is still too long for the row and ends with "…" where Qt elides it.
        const int reach = std::max(0, width) + std::max(0, width) / 4 + 2 * narrowest_;
        if (reach != reach_) {
            reach_ = reach;
            if (rowCount({}) > 0) {
                emit dataChanged(index(0), index(rowCount({}) - 1), {Qt::DisplayRole});
            }
        }
    }

    // After a roll: the new rows are inserted where they go and the oldest dropped, so the view
    // keeps its selection and its place. Anything else (Leeren) reloads the list. Returns how
    // many rows came in above `row`.
    int update(int row) {
        std::vector<Row> old = std::move(rows_);
        rebuild();
        std::vector<Row> fresh = std::move(rows_);
        rows_ = std::move(old);
        moved_ = true;  // until the rows are the fresh ones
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
            moved_ = false;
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
        moved_ = false;
        return row >= static_cast<int>(top) ? static_cast<int>(added) : 0;
    }

private:
    // The start of the line that reaches past the row's end.
    QString shownPart(const QString& line) const {
        int x = 0;
        for (qsizetype i = 0; i < line.size(); ++i) {
            const char16_t c = line[i].unicode();
            x += c < advances_.size() && advances_[c] > 0 ? advances_[c] : narrowest_;
            if (x > reach_) {
                return line.left(i + 1);
            }
        }
        return line;
    }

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
        moved_ = false;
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
    bool moved_ = false;
    std::array<int, 128> advances_{};  // of the printable ASCII characters, in pixels
    int narrowest_ = 1;                // of those, for every other character
    int reach_ = 0;
};

namespace {

// Verlauf's lines on the clipboard as they were made, in UTF-8: a whole history is megabytes,
// and is turned into other forms only when a program pastes it.
class CopiedLines final : public QMimeData {
public:
    explicit CopiedLines(QByteArray utf8) : utf8_(std::move(utf8)) {}

    QStringList formats() const override { return {kUtf8(), QStringLiteral("text/plain")}; }
    bool hasFormat(const QString& format) const override { return formats().contains(format); }

protected:
    QVariant retrieveData(const QString& format, QMetaType type) const override {
        if (!hasFormat(format)) {
            return {};
        }
        if (type.id() == QMetaType::QByteArray) {  // the bytes of either, in UTF-8
            return utf8_;
        }
        return QString::fromUtf8(utf8_);
    }

private:
    static QString kUtf8() { return QStringLiteral("text/plain;charset=utf-8"); }
    QByteArray utf8_;
};

QPushButton* AddButton(QWidget* parent, QLayout* row, const char* name, const QString& caption) {
    auto* button = new QPushButton(caption, parent);
    button->setObjectName(QLatin1String(name));
    // Push buttons in a dialog are auto-default otherwise, and Enter in the list would then press
    // one.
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
    lstVerlauf_->viewport()->installEventFilter(this);
    model_->fitTo(lstVerlauf_->font(), lstVerlauf_->viewport()->width());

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

bool HistoryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstVerlauf_->viewport() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) {
        model_->fitTo(lstVerlauf_->font(), lstVerlauf_->viewport()->width());
    }
    return QDialog::eventFilter(watched, event);
}

void HistoryWindow::historyChanged() {
    model_->historyMoved();
    // Emptied: the rows point at entries that are gone, so the view must not lay itself out over
    // them (as asking it for the row at the top would) before the list is read again.
    if (history_.Entries().empty() && history_.Earlier().empty()) {
        model_->reload();
        showLuck();
        return;
    }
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
        model_->forget();
        emit clearRequested();
    }
}

QByteArray HistoryWindow::copiedUtf8() const {
    const HistoryModel* model = model_;
    QList<int> rows;
    for (const QModelIndex& index : lstVerlauf_->selectionModel()->selectedRows()) {
        if (model->entryAt(index.row()) != nullptr) {
            rows << index.row();
        }
    }
    std::sort(rows.begin(), rows.end());
    std::vector<const HistoryEntry*> entries;
    for (int row : rows) {
        entries.push_back(model->entryAt(row));
    }
    if (entries.empty()) {
        entries = shownEntries();
    }
    QByteArray text;
    WriteHistoryLines(entries, [&text](std::string_view piece) {
        text.append(piece.data(), static_cast<qsizetype>(piece.size()));
        return true;
    });
    text.chop(1);  // no line end after the last line
    return text;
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
    QApplication::clipboard()->setMimeData(new CopiedLines(copiedUtf8()));
}

void HistoryWindow::cmdSaveClicked() {
    const QString path =
        ChooseSaveFile(this, tr("Verlauf speichern"), QDir::home().filePath(tr("Verlauf.txt")),
                       tr("Textdateien (*.txt)"));
    if (path.isEmpty()) {
        return;
    }
    // Through the same safe writer as the settings: a full disk or a kill leaves the old file
    // whole, and its names, owner and rights stay. The lines go out in pieces as they are made,
    // so the whole text is never held at once.
    platform::SafeWriter file(ToEngine(path));
    WriteHistoryLines(shownEntries(), [&file](std::string_view piece) {
        file.Append(piece);
        return true;
    });
    if (const platform::Failure failure = file.Commit(); failure != platform::Failure::None) {
        ShowMessage(QString::fromUtf8(kHistoryNotSavedMessage) + QLatin1String("\n\n") + path +
                        QLatin1Char('\n') + QString::fromUtf8(FailureReason(failure)),
                    QString::fromUtf8(kHistoryTitle));
    }
}
