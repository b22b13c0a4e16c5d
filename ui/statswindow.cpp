/*
 * Lays out one row per attribute, a button and an entry field, and ties each field to the table
 * text of the same index. Edits, focus changes and validation run through the binder, which copies
 * the fields in, calls the table and copies back. The loop index serves the table, the binder and
 * the guard alike, so the fields must be bound in attribute order.
 */
#include "ui/statswindow.h"

#include <QLineEdit>
#include <QPushButton>

#include "ui/enginetext.h"
#include "ui/fieldguard.h"
#include "ui/initiativenews.h"
#include "ui/placement.h"
#include "ui/showmessage.h"
#include "ui/windowbinder.h"

StatsWindow::StatsWindow(ProgramSettings& settings, SettingsWriter& writer, QWidget* parent)
    : QDialog(parent), table_(settings, writer, DecimalSeparator(), MessageBoxSink()) {
    setObjectName(QStringLiteral("frmStats"));
    setWindowTitle(tr("Statistiken"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(kCompanionFlags | Qt::MSWindowsFixedSizeDialogHint);
    constexpr int kRow = 24;
    // With ten attributes the height is 8 + 240 + 33 = 281: the last row starts at 224 and the
    // close button at 252.
    setFixedSize(169, 8 + static_cast<int>(kAttributeCount) * kRow + 33);

    binder_ = new WindowBinder(this);
    initiativeNews_ = new InitiativeNews(settings, this);
    binder_->onCopyOut([this] { initiativeNews_->check(); });
    connect(initiativeNews_, &InitiativeNews::changed, this, &StatsWindow::initiativeChanged);
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < kAttributeCount; ++i) {
        const AttributeInfo& info = AttributeOf(i);
        const int y = 8 + static_cast<int>(i) * kRow;
        const QString name = QString::fromUtf8(info.name);
        // insert() changes the string it is called on, so it works on a copy; the plain name is
        // still needed for the accessible names.
        auto* button =
            new QPushButton(QString(name).insert(info.accessKey, QLatin1Char('&')), this);
        button->setObjectName(QStringLiteral("cmd") + QLatin1String(info.key));
        button->setGeometry(8, y, 113, 21);
        // Buttons in a QDialog are auto-default otherwise, and Enter in a field would then press
        // one.
        button->setAutoDefault(false);
        button->setAccessibleName(tr("%1 als W6 übernehmen").arg(name));
        auto* field = new QLineEdit(this);
        field->setObjectName(QLatin1String(info.controlName));
        field->setGeometry(128, y + 1, 33, 19);
        field->setAlignment(Qt::AlignCenter);
        // The initiative values take what Einstellungen takes; the attributes two digits.
        if (!info.initiative) {
            field->setMaxLength(2);
        }
        field->setAccessibleName(name);
        binder_->bindText(field, table_.texts[i]);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdAttributeClicked(i); });
        // textEdited comes only from the user's editing, not from setText(), so the binder writing
        // a field back does not start this handler again.
        connect(field, &QLineEdit::textEdited, this,
                [this, i] { binder_->run([this, i] { table_.ValueChanged(i); }); });
        for (QWidget* next : {static_cast<QWidget*>(button), static_cast<QWidget*>(field)}) {
            if (previous != nullptr) {
                setTabOrder(previous, next);
            }
            previous = next;
        }
    }
    auto* cmdClose = new QPushButton(tr("Sch&ließen"), this);
    cmdClose->setObjectName(QStringLiteral("cmdClose"));
    cmdClose->setGeometry(48, height() - 29, 73, 23);
    cmdClose->setAutoDefault(false);
    connect(cmdClose, &QPushButton::clicked, this, &QDialog::close);
    setTabOrder(previous, cmdClose);

    // Comes after the loop because the guard receives just the fields bound so far.
    binder_->guardFields([this](std::size_t index) { table_.FieldEntered(index); },
                         [this](std::size_t index) { return table_.ValidateField(index); });
    binder_->run([this] { table_.Load(); });
}

void StatsWindow::showInitiative() {
    initiativeNews_->hear([this] { binder_->run([this] { table_.ShowInitiative(); }); });
}

void StatsWindow::cmdAttributeClicked(std::size_t index) {
    emit attributeChosen(table_.Value(index));
}
