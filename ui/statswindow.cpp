#include "ui/statswindow.h"

#include <QLineEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <utility>

#include "ui/enginetext.h"
#include "ui/fieldguard.h"
#include "ui/placement.h"
#include "ui/showmessage.h"

namespace {

// The buttons' captions with an access key each, none shared with the window's other keys.
constexpr const char* kCaptions[kAttributeCount] = {
    "&Konstitution", "&Schnelligkeit", "S&tärke", "&Charisma", "&Intelligenz",
    "&Willenskraft", "&Reaktion",      "&Essenz", "&Magie",    "I&nitiative"};

}  // namespace

StatsWindow::StatsWindow(ProgramSettings& settings, SettingsWriter& writer, QWidget* parent)
    : QDialog(parent),
      settings_(settings),
      table_(settings, writer, DecimalSeparator(), MessageBoxSink()) {
    setObjectName(QStringLiteral("frmStats"));
    setWindowTitle(tr("Statistiken"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(kFixedDialogFlags);
    constexpr int kRow = 24;
    setFixedSize(169, 8 + static_cast<int>(kAttributeCount) * kRow + 33);

    auto* guard = new FieldGuard(this, [this](QLineEdit* field) { return fieldValidate(field); });
    connect(guard, &FieldGuard::entered, this, &StatsWindow::fieldEntered);
    QWidget* previous = nullptr;
    for (std::size_t i = 0; i < kAttributeCount; ++i) {
        const AttributeInfo& info = AttributeOf(i);
        const int y = 8 + static_cast<int>(i) * kRow;
        auto* button = new QPushButton(tr(kCaptions[i]), this);
        button->setObjectName(QStringLiteral("cmd") + QLatin1String(info.key));
        button->setGeometry(8, y, 113, 21);
        button->setAutoDefault(false);
        button->setAccessibleName(tr("%1 als W6 übernehmen").arg(QString::fromUtf8(info.name)));
        auto* field = new QLineEdit(this);
        field->setObjectName(QLatin1String(info.controlName));
        field->setGeometry(128, y + 1, 33, 19);
        field->setAlignment(Qt::AlignCenter);
        // The initiative values take what Einstellungen takes; the attributes two digits.
        if (!info.initiative) {
            field->setMaxLength(2);
        }
        field->setAccessibleName(QString::fromUtf8(info.name));
        fields_[i] = field;
        guard->addField(field);
        connect(button, &QPushButton::clicked, this, [this, i] { cmdAttributeClicked(i); });
        connect(field, &QLineEdit::textEdited, this, [this, i] { txtChanged(i); });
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

    run([this] { table_.Load(); });
    CentreOnScreen(this);
}

std::size_t StatsWindow::indexOf(const QLineEdit* field) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i] == field) {
            return i;
        }
    }
    return 0;
}

void StatsWindow::run(const std::function<void()>& handler) {
    const auto initiative = std::make_pair(settings_.Iniwuerfel, settings_.Reaktion);
    copyIn();
    handler();
    copyOut();
    if (initiative != std::make_pair(settings_.Iniwuerfel, settings_.Reaktion)) {
        // The signal comes back here through the main window; this window's fields are
        // as the player left them, a refused text included.
        const QScopedValueRollback<bool> own(tellingInitiative_, true);
        emit initiativeChanged();
    }
}

void StatsWindow::showInitiative() {
    if (!tellingInitiative_) {
        run([this] { table_.ShowInitiative(); });
    }
}

void StatsWindow::copyIn() {
    for (std::size_t i = 0; i < kAttributeCount; ++i) {
        table_.texts[i] = ToEngine(fields_[i]->text());
    }
}

void StatsWindow::copyOut() {
    for (std::size_t i = 0; i < kAttributeCount; ++i) {
        const QString text = FromEngine(table_.texts[i]);
        if (fields_[i]->text() != text) {
            fields_[i]->setText(text);
        }
    }
}

void StatsWindow::cmdAttributeClicked(std::size_t index) {
    emit attributeChosen(table_.Value(index));
}

void StatsWindow::txtChanged(std::size_t index) {
    run([this, index] { table_.ValueChanged(index); });
}

void StatsWindow::fieldEntered(QLineEdit* field) {
    run([this, field] { table_.FieldEntered(indexOf(field)); });
}

bool StatsWindow::fieldValidate(QLineEdit* field) {
    bool accepted = true;
    run([this, field, &accepted] { accepted = table_.ValidateField(indexOf(field)); });
    return accepted;
}
