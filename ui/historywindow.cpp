#include "ui/historywindow.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QStringDecoder>
#include <QVBoxLayout>
#include <algorithm>
#include <array>
#include <string_view>
#include <vector>

#include "text/messages.h"
#include "ui/enginetext.h"
#include "ui/filechooser.h"
#include "ui/resulttext.h"
#include "ui/showmessage.h"

namespace {

// A row shows the first results of each group; copying and saving write all of them.
constexpr std::size_t kShownResults = 40;

}  // namespace

// The rows of Verlauf: the history's entries, newest first. A row gets only as much of its line
// as the list can show: laying out and eliding hundreds of characters per row, for the few that
// fit, would cost most of a page's paint. Screen readers and the tooltip get more.
class HistoryModel final : public QAbstractListModel {
public:
    HistoryModel(const RollHistory& history, QObject* parent)
        : QAbstractListModel(parent), history_(history) {}

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(history_.Entries().size());
    }

    QVariant data(const QModelIndex& index, int role) const override {
        if (!index.isValid() || index.row() >= rowCount({})) {
            return {};
        }
        const HistoryEntry& entry = history_.Entries()[static_cast<std::size_t>(index.row())];
        switch (role) {
            case Qt::DisplayRole:
                return shownPart(FromEngine(EntryLine(entry, kShownResults)));
            case Qt::AccessibleTextRole:
                return FromEngine(EntryLine(entry, kShownResults));
            case Qt::ToolTipRole:
                return CappedText(FromEngine(EntryLine(entry, 400)));
            default:
                return {};
        }
    }

    void reload() {
        beginResetModel();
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

    const RollHistory& history_;
    std::array<int, 128> advances_{};  // of the printable ASCII characters, in pixels
    int narrowest_ = 1;                // of those, for every other character
    int reach_ = 0;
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
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint);
    resize(620, 320);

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
    QPushButton* cmdCopy = AddButton(this, buttons, "cmdCopy", tr("&Kopieren"));
    QPushButton* cmdSave = AddButton(this, buttons, "cmdSave", tr("&Speichern…"));
    QPushButton* cmdClear = AddButton(this, buttons, "cmdClear", tr("&Leeren"));
    buttons->addStretch();
    QPushButton* cmdClose = AddButton(this, buttons, "cmdClose", tr("Schl&ießen"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lstVerlauf_);
    layout->addLayout(buttons);

    connect(cmdCopy, &QPushButton::clicked, this, &HistoryWindow::cmdCopyClicked);
    connect(cmdSave, &QPushButton::clicked, this, &HistoryWindow::cmdSaveClicked);
    connect(cmdClear, &QPushButton::clicked, this, &HistoryWindow::clearRequested);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    auto* copy = new QShortcut(QKeySequence::Copy, this);
    connect(copy, &QShortcut::activated, this, &HistoryWindow::cmdCopyClicked);
    lstVerlauf_->setFocus();
}

bool HistoryWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lstVerlauf_->viewport() &&
        (event->type() == QEvent::Resize || event->type() == QEvent::FontChange)) {
        model_->fitTo(lstVerlauf_->font(), lstVerlauf_->viewport()->width());
    }
    return QDialog::eventFilter(watched, event);
}

void HistoryWindow::historyChanged() {
    model_->reload();
}

QString HistoryWindow::copiedText() const {
    std::vector<std::size_t> rows;
    for (const QModelIndex& index : lstVerlauf_->selectionModel()->selectedRows()) {
        rows.push_back(static_cast<std::size_t>(index.row()));
    }
    if (rows.empty()) {
        for (std::size_t row = 0; row < history_.Entries().size(); ++row) {
            rows.push_back(row);
        }
    }
    std::sort(rows.begin(), rows.end());
    // Several megabytes: each piece of lines is decoded straight onto the end of the one text,
    // which grows in place; the UTF-8 is never held whole.
    QString text;
    QStringDecoder decoder(QStringDecoder::Utf8);
    WriteHistoryLines(history_.Entries(), rows, [&text, &decoder](std::string_view piece) {
        const qsizetype at = text.size();
        // UTF-8 never takes fewer bytes than UTF-16 takes units.
        text.resize(at + static_cast<qsizetype>(piece.size()));
        const QChar* end = decoder.appendToBuffer(
            text.data() + at, QByteArrayView(piece.data(), static_cast<qsizetype>(piece.size())));
        text.truncate(end - text.constData());
        return true;
    });
    text.chop(1);  // no line end after the last line
    return text;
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
    // Written whole or not at all: a full disk leaves no half a file. The lines go out as they
    // are made, so the whole text is never held at once.
    QSaveFile file(path);
    const bool written = file.open(QIODevice::WriteOnly) &&
                         WriteHistoryLines(history_.Entries(), [&file](std::string_view piece) {
                             return file.write(piece.data(), static_cast<qint64>(piece.size())) ==
                                    static_cast<qint64>(piece.size());
                         });
    if (!written || !file.commit()) {
        ShowMessage(QString::fromUtf8(kHistoryNotSavedMessage) + QLatin1String("\n\n") + path +
                        QLatin1Char('\n') + file.errorString(),
                    QString::fromUtf8(kHistoryTitle));
    }
}
