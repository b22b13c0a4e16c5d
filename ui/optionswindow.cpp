/*
 * Builds the small fixed-size settings dialog and connects its three check boxes and two number
 * fields to an OptionsTable. The constructor does nearly all the work: it creates the widgets,
 * binds each one to its table member, and only then loads the settings, so that the load already
 * passes through the bindings. From then on a click, a typed edit or another window's news enters
 * through WindowBinder::run, and signals go out afterwards to tell the main window what changed.
 */
#include "ui/optionswindow.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <algorithm>

#include "ui/enginetext.h"
#include "ui/fieldguard.h"
#include "ui/fonts.h"
#include "ui/initiativenews.h"
#include "ui/placement.h"
#include "ui/showmessage.h"
#include "ui/windowbinder.h"

namespace {

// A caption with an access key ("&"), standing left of the box it names.
QCheckBox* AddOption(QWidget* frame, const char* name, const QString& caption, int y) {
    auto* label = new QLabel(caption, frame);
    label->setGeometry(8, y, 158, 15);
    // Measured without the "&", which is drawn as an underline and takes no width of its own.
    ShrinkFontToFit(label, QString(caption).remove(QLatin1Char('&')), label->width());
    auto* box = new QCheckBox(frame);
    box->setObjectName(QLatin1String(name));
    // The 17 x 13 place, grown around its centre to whatever the style's indicator needs.
    const int width = std::max(17, box->sizeHint().width());
    const int height = std::max(13, box->sizeHint().height());
    // With a 21 x 19 indicator the box starts at 168 + (17 - 21) / 2 = 166 and at y - 3, so its
    // centre stays where the 17 x 13 place has it.
    box->setGeometry(168 + (17 - width) / 2, y + (13 - height) / 2, width, height);
    box->setAccessibleName(QString(caption).remove(QLatin1Char('&')));
    // The check box carries no text, so its access key works only through this buddy link.
    label->setBuddy(box);
    return box;
}

QLineEdit* AddValue(QWidget* frame, InitiativeValue which, int labelX, int fieldX) {
    const InitiativeInfo& info = InfoOf(which);
    const QString caption = QString::fromUtf8(info.caption);
    auto* label = new QLabel(caption, frame);
    label->setGeometry(labelX, 16, fieldX - labelX, 19);
    ShrinkFontToFit(label, caption, label->width() - 2);
    auto* field = new QLineEdit(QStringLiteral("0"), frame);
    field->setObjectName(QLatin1String(info.controlName));
    field->setGeometry(fieldX, 16, 25, 19);
    field->setAlignment(Qt::AlignCenter);
    field->setAccessibleName(caption);
    label->setBuddy(field);
    return field;
}

}  // namespace

OptionsWindow::OptionsWindow(ProgramSettings& settings, SettingsWriter& writer,
                             bool dividedViewInFront, QWidget* parent)
    : QDialog(parent), table_(settings, writer, DecimalSeparator(), MessageBoxSink()) {
    setObjectName(QStringLiteral("frmOptions"));
    setWindowTitle(tr("Einstellungen"));
    // Closing destroys the window, so whoever keeps a pointer to it needs one that clears itself,
    // as the main window's QPointer does.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(kFixedDialogFlags);
    setFixedSize(209, 167);

    auto* frmSettings = new QGroupBox(tr("Settings"), this);
    frmSettings->setObjectName(QStringLiteral("frmSettings"));
    frmSettings->setGeometry(8, 8, 193, 73);
    chkSplash_ = AddOption(frmSettings, "chkSplash", tr("&Splashscreen anzeigen"), 16);
    chkPatzer_ = AddOption(frmSettings, "chkPatzer", tr("&Patzer bei Einsen >= Anzahl W6"), 32);
    chkResultDivide_ =
        AddOption(frmSettings, "chkResultDivide", tr("Poolergebnisse &getrennt zeigen"), 48);

    auto* frame1 = new QGroupBox(tr("Initiative"), this);
    frame1->setObjectName(QStringLiteral("Frame1"));
    frame1->setGeometry(8, 88, 193, 41);
    // The order matters: the binding loop below indexes this array by the InitiativeValue itself.
    fields_ = {AddValue(frame1, InitiativeValue::Iniwuerfel, 8, 56),
               AddValue(frame1, InitiativeValue::Reaktion, 96, 152)};

    auto* cmdSaveOptions = new QPushButton(tr("&Ok"), this);
    cmdSaveOptions->setObjectName(QStringLiteral("cmdSaveOptions"));
    cmdSaveOptions->setGeometry(64, 136, 73, 25);
    cmdSaveOptions->setDefault(true);
    connect(cmdSaveOptions, &QPushButton::clicked, this, &QDialog::close);

    QWidget* const tabOrder[] = {cmdSaveOptions, chkPatzer_, chkSplash_,
                                 fields_[0],     fields_[1], chkResultDivide_};
    // setTabOrder links one pair at a time, so six widgets take five calls, each starting where
    // the last one ended.
    for (std::size_t i = 1; i < std::size(tabOrder); ++i) {
        setTabOrder(tabOrder[i - 1], tabOrder[i]);
    }

    binder_ = new WindowBinder(this);
    initiativeNews_ = new InitiativeNews(settings, this);
    binder_->onCopyOut([this] { initiativeNews_->check(); });
    connect(initiativeNews_, &InitiativeNews::changed, this, &OptionsWindow::initiativeChanged);
    binder_->bindChecked(chkSplash_, table_.chkSplash);
    binder_->bindChecked(chkPatzer_, table_.chkPatzer);
    binder_->bindChecked(chkResultDivide_, table_.chkResultDivide);
    for (InitiativeValue which : kInitiativeValues) {
        QLineEdit* field = fields_[static_cast<std::size_t>(which)];
        binder_->bindText(field, table_.Text(which));
        // Edits by the player only: the texts the window shows itself run no handler.
        connect(field, &QLineEdit::textEdited, this, [this, which] {
            binder_->run([this, which] { table_.InitiativeChanged(which); });
        });
    }
    binder_->guardFields(
        [this](std::size_t index) { table_.FieldEntered(kInitiativeValues[index]); },
        [this](std::size_t index) { return table_.ValidateField(kInitiativeValues[index]); });
    // clicked, unlike toggled, stays silent when code calls setChecked, so copying states onto the
    // boxes does not start these handlers again.
    connect(chkSplash_, &QCheckBox::clicked, this, &OptionsWindow::chkSplashClicked);
    connect(chkPatzer_, &QCheckBox::clicked, this, &OptionsWindow::chkPatzerClicked);
    connect(chkResultDivide_, &QCheckBox::clicked, this, &OptionsWindow::chkResultDivideClicked);

    // Must precede the load: run first copies the widgets into the table, which would otherwise
    // take over their construction values, such as the "0" in both fields.
    binder_->copyOut();  // the initial states
    binder_->run([this, dividedViewInFront] { table_.Load(dividedViewInFront); });

    cmdSaveOptions->setFocus();
    CentreOnScreen(this);
}

void OptionsWindow::showInitiative() {
    // This refresh also ends in a copy-out and so reaches check(); hear() marks it as news from
    // outside.
    initiativeNews_->hear([this] { binder_->run([this] { table_.ShowInitiative(); }); });
}

void OptionsWindow::chkSplashClicked() {
    binder_->run([this] { table_.SplashClicked(); });
}

void OptionsWindow::chkPatzerClicked() {
    binder_->run([this] { table_.PatzerClicked(); });
    // Sent after the run, so a listener that reads the setting finds the new value; the signal
    // itself carries none.
    emit patzerOptionChanged();
}

void OptionsWindow::chkResultDivideClicked() {
    binder_->run([this] { table_.ResultDivideClicked(); });
    // The run has just copied the box into the table, so ticking it sends true. Loading does not
    // pass through here, so opening the window sends no view change.
    emit resultViewChanged(table_.chkResultDivide);
}
