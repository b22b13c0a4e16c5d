#include "ui/statswindow.h"

#include <QLineEdit>
#include <QPushButton>

#include "ui/announce.h"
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

StatsWindow::StatsWindow(const ProgramSettings& settings, SettingsWriter& writer, QWidget* parent)
    : QDialog(parent), table_(settings, writer, DecimalSeparator(), MessageBoxSink()) {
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
        field->setMaxLength(2);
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
    copyIn();
    handler();
    copyOut();
}

void StatsWindow::copyIn() {
    for (std::size_t i = 0; i < kAttributeCount; ++i) {
        table_.texts[i] = ToEngine(fields_[i]->text());
    }
}

void StatsWindow::copyOut() {
    for (std::size_t i = 0; i < kAttributeCount; ++i) {
        SetFieldText(fields_[i], FromEngine(table_.texts[i]));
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
