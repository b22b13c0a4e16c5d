#include "ui/optionswindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "dice/dicetable.h"
#include "ui/fieldguard.h"
#include "ui/look.h"
#include "ui/mainwindow.h"
#include "ui/showmessage.h"

namespace {

QCheckBox* AddOption(QWidget* frame, const char* name, const QString& caption, int y) {
    auto* label = new QLabel(caption, frame);
    label->setGeometry(8, y, 158, 15);
    ShrinkFontToFit(label, caption, label->width());
    auto* box = new QCheckBox(frame);
    box->setObjectName(QLatin1String(name));
    // The 17 x 13 place, grown around its centre where the style's box is taller.
    const int height = std::max(13, box->style()->pixelMetric(QStyle::PM_IndicatorHeight) + 1);
    box->setGeometry(168, y - (height - 13) / 2, 17, height);
    box->setAccessibleName(caption);
    return box;
}

QLineEdit* AddValue(QWidget* frame, const char* name, const QString& caption, int labelX,
                    int fieldX) {
    auto* label = new QLabel(caption, frame);
    label->setGeometry(labelX, 16, fieldX - labelX, 19);
    ShrinkFontToFit(label, caption, label->width() - 2);
    auto* field = new QLineEdit(QStringLiteral("0"), frame);
    field->setObjectName(QLatin1String(name));
    field->setGeometry(fieldX, 16, 25, 19);
    field->setAlignment(Qt::AlignCenter);
    field->setAccessibleName(caption);
    return field;
}

}  // namespace

OptionsWindow::OptionsWindow(ProgramSettings& settings, MainWindow& mainWindow)
    : QDialog(&mainWindow), settings_(settings), mainWindow_(mainWindow) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(tr("Einstellungen"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowCloseButtonHint | Qt::MSWindowsFixedSizeDialogHint);
    setFixedSize(209, 167);

    auto* frmSettings = new QGroupBox(tr("Settings"), this);
    frmSettings->setObjectName(QStringLiteral("frmSettings"));
    frmSettings->setGeometry(8, 8, 193, 73);
    QCheckBox* chkSplash = AddOption(frmSettings, "chkSplash", tr("Splashscreen anzeigen"), 16);
    QCheckBox* chkPatzer =
        AddOption(frmSettings, "chkPatzer", tr("Patzer bei Einsen >= Anzahl W6"), 32);
    QCheckBox* chkResultDivide =
        AddOption(frmSettings, "chkResultDivide", tr("Poolergebnisse getrennt zeigen"), 48);

    auto* frame1 = new QGroupBox(tr("Initiative"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(8, 88, 193, 41);
    txtIni_ = AddValue(frame1, "txtIni", tr("Iniwürfel"), 8, 56);
    QLineEdit* txtReaktion = AddValue(frame1, "txtReaktion", tr("Reaktion"), 96, 152);

    auto* cmdSaveOptions = new QPushButton(tr("Ok"), this);
    cmdSaveOptions->setObjectName(QStringLiteral("cmdSaveOptions"));
    cmdSaveOptions->setGeometry(64, 136, 73, 25);
    cmdSaveOptions->setDefault(true);
    connect(cmdSaveOptions, &QPushButton::clicked, this, &QDialog::close);

    setTabOrder(cmdSaveOptions, chkPatzer);
    setTabOrder(chkPatzer, chkSplash);
    setTabOrder(chkSplash, txtIni_);
    setTabOrder(txtIni_, txtReaktion);
    setTabOrder(txtReaktion, chkResultDivide);

    auto* guard = new FieldGuard(this, [this](QLineEdit* field) { return txtValidate(field); });
    guard->addField(txtIni_);
    guard->addField(txtReaktion);
    connect(guard, &FieldGuard::entered, this, &OptionsWindow::txtEntered);

    // The initial states: Splash checked, the others unchecked, both values "0".
    chkSplash->setChecked(true);
    // The box shows the view that is in front; setting it stores nothing.
    chkResultDivide->setChecked(mainWindow_.isDividedView());

    connect(chkSplash, &QCheckBox::toggled, this,
            [this](bool checked) { SetSplashOption(settings_, checked); });
    connect(chkPatzer, &QCheckBox::toggled, this,
            [this](bool checked) { SetPatzerOption(settings_, checked); });
    connect(chkResultDivide, &QCheckBox::toggled, this, [this](bool checked) {
        mainWindow_.ShowView(checked);
        StoreResultDivide(settings_, checked);
    });
    for (QLineEdit* field : {txtIni_, txtReaktion}) {
        connect(field, &QLineEdit::textChanged, this, [this, field](const QString& text) {
            InitiativeTextChanged(settings_, valueOf(field), ToEngine(text), DecimalSeparator());
        });
    }

    // Load, in this order; a change from the initial state runs the handler above.
    chkPatzer->setChecked(settings_.PatzerOption == 1);
    chkSplash->setChecked(settings_.SplashOption == 1);
    txtIni_->setText(QString::number(settings_.Iniwuerfel));
    txtReaktion->setText(QString::number(settings_.Reaktion));

    cmdSaveOptions->setFocus();
    CentreOnScreen(this);
}

InitiativeValue OptionsWindow::valueOf(const QLineEdit* field) const {
    return field == txtIni_ ? InitiativeValue::Iniwuerfel : InitiativeValue::Reaktion;
}

void OptionsWindow::txtEntered(QLineEdit* field) {
    field->clear();  // the change handler ignores an empty text
}

bool OptionsWindow::txtValidate(QLineEdit* field) {
    std::string text = ToEngine(field->text());
    const InitiativeValue which = valueOf(field);
    if (!ValidateInitiativeText(settings_, which, text, DecimalSeparator())) {
        ShowMessage(QString::fromUtf8(kNotNumericMessage), FromEngine(ValidationTitleOf(which)));
        return false;
    }
    field->setText(FromEngine(text));
    return true;
}
