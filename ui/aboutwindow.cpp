/*
 * Builds the whole About dialog in its constructor, at fixed pixel positions in a window of 369 by
 * 184. AddLabel makes the plain labels; where a text might be too wide for its box, the font is
 * set first and then shrunk to fit. The children belong to the dialog, and the dialog deletes
 * itself when closed, so a caller must not hold a plain pointer to it beyond that.
 */
#include "ui/aboutwindow.h"

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "ui/buildinfo.h"
#include "ui/fonts.h"
#include "ui/pictures.h"
#include "ui/placement.h"
#include "ui/weblink.h"

namespace {

// The place is in the parent's coordinates, and the parent owns the label. The object name lets
// findChild() find it.
QLabel* AddLabel(QWidget* parent, const char* name, const QString& text, QRect place) {
    auto* label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(place);
    return label;
}

}  // namespace

AboutWindow::AboutWindow(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("frmAbout"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(kFixedDialogFlags);
    const QString title = QLatin1String(kProgramTitle);
    setWindowTitle(tr("About %1").arg(title));
    // Not centred: the window opens at a fixed place on the screen.
    setGeometry(156, 129, 369, 184);
    // setGeometry() only sets the present size; this also stops the user and layouts from changing
    // it.
    setFixedSize(369, 184);

    QLabel* picIcon = AddLabel(this, "picIcon", {}, {8, 8, 89, 125});
    picIcon->setPixmap(LoadPicture(QStringLiteral("about"), devicePixelRatioF()));
    // A label that shows a pixmap has no text, so a screen reader needs this name.
    picIcon->setAccessibleName(tr("Logo von %1").arg(title));

    QLabel* lblTitle = AddLabel(this, "lblTitle", title, {112, 8, 211, 32});
    lblTitle->setFont(ProgramFont("MS Sans Serif", 13.5));
    // Must follow setFont(), which would otherwise undo the smaller size.
    ShrinkFontToFit(lblTitle, title, lblTitle->width());

    AddLabel(this, "lblVersion", tr("Version %1").arg(QLatin1String(kVersionText)),
             {112, 40, 219, 15});

    const QString homepage = QLatin1String(kHomepage);
    auto* lblHPLink = new WebLink(homepage, this);
    lblHPLink->setObjectName(QStringLiteral("lblHPLink"));
    lblHPLink->setGeometry(112, 64, 129, 17);
    lblHPLink->setFont(ProgramFont("MS Sans Serif", 8.25));
    ShrinkFontToFit(lblHPLink, lblHPLink->shownAddress(), lblHPLink->width() - 4);
    // QLabel emits linkActivated only while it does not open links by itself.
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
    // The lines share one font, so each is fitted in turn; a line that already fits needs no
    // further shrinking.
    for (const QString& line : disclaimer.split(QLatin1Char('\n'))) {
        ShrinkFontToFit(lblDisclaimer, line, lblDisclaimer->width());
    }

    auto* cmdOK = new QPushButton(tr("OK"), this);
    cmdOK->setObjectName(QStringLiteral("cmdOK"));
    cmdOK->setGeometry(272, 152, 84, 23);
    cmdOK->setDefault(true);  // Enter presses it; a dialog's Escape closes it too
    connect(cmdOK, &QPushButton::clicked, this, &QDialog::close);
    // The link was created first and would come first in the tab order. This puts OK before it,
    // and OK also has the focus at the start.
    setTabOrder(cmdOK, lblHPLink);
    cmdOK->setFocus();
}
