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
    chkSplash_ = AddOption(frmSettings, "chkSplash", tr("Splashscreen anzeigen"), 16);
    chkPatzer_ = AddOption(frmSettings, "chkPatzer", tr("Patzer bei Einsen >= Anzahl W6"), 32);
    chkResultDivide_ =
        AddOption(frmSettings, "chkResultDivide", tr("Poolergebnisse getrennt zeigen"), 48);

    auto* frame1 = new QGroupBox(tr("Initiative"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(8, 88, 193, 41);
    txtIni_ = AddValue(frame1, "txtIni", tr("Iniwürfel"), 8, 56);
    txtReaktion_ = AddValue(frame1, "txtReaktion", tr("Reaktion"), 96, 152);

    cmdSaveOptions_ = new QPushButton(tr("Ok"), this);
    cmdSaveOptions_->setObjectName(QStringLiteral("cmdSaveOptions"));
    cmdSaveOptions_->setGeometry(64, 136, 73, 25);
    cmdSaveOptions_->setDefault(true);
    connect(cmdSaveOptions_, &QPushButton::clicked, this, &QDialog::close);

    setTabOrder(cmdSaveOptions_, chkPatzer_);
    setTabOrder(chkPatzer_, chkSplash_);
    setTabOrder(chkSplash_, txtIni_);
    setTabOrder(txtIni_, txtReaktion_);
    setTabOrder(txtReaktion_, chkResultDivide_);

    guard_ = new FieldGuard(this, [this](QLineEdit* field) { return txtValidate(field); });
    guard_->addField(txtIni_);
    guard_->addField(txtReaktion_);
    connect(guard_, &FieldGuard::entered, this, &OptionsWindow::txtEntered);

    // The initial states: Splash checked, the others unchecked, both values "0".
    chkSplash_->setChecked(true);
    // The box shows the view that is in front; setting it stores nothing.
    chkResultDivide_->setChecked(mainWindow_.isDividedView());

    connect(chkSplash_, &QCheckBox::toggled, this,
            [this](bool checked) { SetSplashOption(settings_, checked); });
    connect(chkPatzer_, &QCheckBox::toggled, this,
            [this](bool checked) { SetPatzerOption(settings_, checked); });
    connect(chkResultDivide_, &QCheckBox::toggled, this, [this](bool checked) {
        mainWindow_.ShowView(checked);
        StoreResultDivide(settings_, checked);
    });
    for (QLineEdit* field : {txtIni_, txtReaktion_}) {
        connect(field, &QLineEdit::textChanged, this, [this, field](const QString& text) {
            InitiativeTextChanged(settings_, valueOf(field), ToEngine(text), DecimalSeparator());
        });
    }

    // Load, in this order; a change from the initial state runs the handler above.
    chkPatzer_->setChecked(settings_.PatzerOption == 1);
    chkSplash_->setChecked(settings_.SplashOption == 1);
    txtIni_->setText(QString::number(settings_.Iniwuerfel));
    txtReaktion_->setText(QString::number(settings_.Reaktion));

    cmdSaveOptions_->setFocus();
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
