#include "ui/historywindow.h"

#include <QAbstractListModel>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QListView>
#include <QPushButton>
#include <QSaveFile>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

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

// The rows of Verlauf: the history's entries, newest first.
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

private:
    const RollHistory& history_;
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

void HistoryWindow::historyChanged() {
    model_->reload();
}

QString HistoryWindow::copiedText() const {
    QList<int> rows;
    for (const QModelIndex& index : lstVerlauf_->selectionModel()->selectedRows()) {
        rows << index.row();
    }
    if (rows.isEmpty()) {
        for (int row = 0; row < static_cast<int>(history_.Entries().size()); ++row) {
            rows << row;
        }
    }
    std::sort(rows.begin(), rows.end());
    QStringList lines;
    for (int row : rows) {
        lines << FromEngine(EntryLine(history_.Entries()[static_cast<std::size_t>(row)]));
    }
    return lines.join(QLatin1Char('\n'));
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
    QStringList lines;
    for (const HistoryEntry& entry : history_.Entries()) {
        lines << FromEngine(EntryLine(entry));
    }
    // Written whole or not at all: a full disk leaves no half a file.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0 ||
        !file.commit()) {
        ShowMessage(QString::fromUtf8(kHistoryNotSavedMessage) + QLatin1String("\n\n") + path +
                        QLatin1Char('\n') + file.errorString(),
                    QString::fromUtf8(kHistoryTitle));
    }
}
