/*
 * Builds a dialog of fixed size whose children sit at hand-set pixel positions, with no layout to
 * move them. The constructor does all the work: it makes the labels, the link, the rule and the OK
 * button, and the dialog owns them. Texts that might overrun their boxes go through
 * ShrinkFontToFit once their font is set. A mouse click and a key press on the homepage link both
 * end in linkActivated, which is connected to OpenWebAddress.
 */
#include "ui/aboutwindow.h"

#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyleOptionFocusRect>
#include <QStylePainter>

#include "ui/buildinfo.h"
#include "ui/fonts.h"
#include "ui/pictures.h"
#include "ui/placement.h"
#include "ui/weblink.h"

namespace {

// The parent deletes the label, and the rectangle is relative to the parent.
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    return label;
}

// The homepage link: shown without the scheme, as people write it, in the palette's link
// colour. Tab reaches it with a focus frame, and Enter or Space opens it.
class LinkLabel final : public QLabel {
public:
    LinkLabel(const QString& address, QWidget* parent) : QLabel(parent), address_(address) {
        shown_ = address;
        for (const QLatin1String scheme : {QLatin1String("https://"), QLatin1String("http://")}) {
            if (shown_.startsWith(scheme)) {
                shown_.remove(0, scheme.size());
            }
        }
        // Both parts are escaped because the label parses them as rich text, where a bare & or <
        // would be read as markup. The two-argument arg() fills both places in one pass, so a
        // percent sequence in the address is not mistaken for a placeholder.
        setText(QStringLiteral("<a href=\"%1\">%2</a>")
                    .arg(address.toHtmlEscaped(), shown_.toHtmlEscaped()));
        setTextFormat(Qt::RichText);
        setTextInteractionFlags(Qt::LinksAccessibleByMouse);
        // Must follow the interaction flags, since setting those resets a label's focus policy,
        // and Tab would then skip the link.
        setFocusPolicy(Qt::StrongFocus);
        setCursor(Qt::PointingHandCursor);
        setToolTip(address);
        setAccessibleName(tr("Homepage %1").arg(shown_));
    }
    [[nodiscard]] const QString& shownAddress() const { return shown_; }

protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int key = event->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
            // Sends the full address, as a mouse click does. Returning here keeps the event
            // accepted, so Enter does not travel on to the dialog and press OK.
            emit linkActivated(address_);
            return;
        }
        QLabel::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent* event) override {
        QLabel::paintEvent(event);
        if (hasFocus()) {
            QStylePainter painter(this);
            QStyleOptionFocusRect option;
            option.initFrom(this);
            painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
        }
    }

private:
    QString address_;
    QString shown_;
};

}  // namespace

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(kFixedDialogFlags);
    const QString title = QLatin1String(kProgramTitle);
    setWindowTitle(tr("About %1").arg(title));
    // Not centred: the window opens at a fixed place on the screen.
    setGeometry(156, 129, 369, 184);
    // Repeats the size from setGeometry() as both minimum and maximum.
    setFixedSize(369, 184);

    QLabel* picIcon = AddLabel(this, "picIcon", {}, {8, 8, 89, 125});
    picIcon->setPixmap(LoadPicture(QStringLiteral("about"), devicePixelRatioF()));

    QLabel* lblTitle = AddLabel(this, "lblTitle", title, {112, 8, 211, 32});
    lblTitle->setFont(ProgramFont("MS Sans Serif", 13.5));
    ShrinkFontToFit(lblTitle, title, lblTitle->width());

    AddLabel(this, "lblVersion", tr("Version %1").arg(QLatin1String(kVersionText)),
             {112, 40, 219, 15});

    const QString homepage = QLatin1String(kHomepage);
    auto* lblHPLink = new LinkLabel(homepage, this);
    lblHPLink->setObjectName(QStringLiteral("lblHPLink"));
    lblHPLink->setGeometry(112, 64, 129, 17);
    lblHPLink->setFont(ProgramFont("MS Sans Serif", 8.25));
    // Measures the visible text, because the label's own text holds the markup too. Four pixels
    // stay spare, so the text gets 125 of the 129.
    ShrinkFontToFit(lblHPLink, lblHPLink->shownAddress(), lblHPLink->width() - 4);
    connect(lblHPLink, &QLabel::linkActivated, this, &OpenWebAddress);

    QLabel* lblCopyright = AddLabel(this, "lblCopyright", tr("© 2026 Die Trevask-Dice-Entwickler"),
                                    {112, 88, 161, 17});
    lblCopyright->setFont(ProgramFont("Arial", 8.25));
    ShrinkFontToFit(lblCopyright, lblCopyright->text(), lblCopyright->width());

    auto* line1 = new QFrame(this);
    line1->setObjectName(QStringLiteral("Line1"));
    line1->setGeometry(8, 143, 353, 2);
    line1->setFrameShape(QFrame::HLine);
    line1->setFrameShadow(QFrame::Sunken);

    const QString disclaimer =
        tr("Shadowrun ist eine Marke von The Topps Company, Inc.\n"
           "Trevask Dice ist ein Fanprojekt ohne Verbindung dazu.");
    QLabel* lblDisclaimer = AddLabel(this, "lblDisclaimer", disclaimer, {8, 152, 257, 31});
    // Each line is measured by itself. The font only gets smaller from call to call, so the widest
    // line decides the final size.
    for (const QString& line : disclaimer.split(QLatin1Char('\n'))) {
        ShrinkFontToFit(lblDisclaimer, line, lblDisclaimer->width());
    }

    auto* cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(272, 152, 84, 23);
    cmdOK->setDefault(true);  // Enter presses it; a dialog's Escape closes it too
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);
    // The link was created first, so without this it would come before OK in the tab order.
    setTabOrder(cmdOK, lblHPLink);
    cmdOK->setFocus();
}
