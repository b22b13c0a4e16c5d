/*
 * Sets the program's fonts and supplies helpers for fitting text, reading the decimal separator
 * and centring a window. ApplyProgramLook() registers the substitutes before it asks ProgramFont()
 * for the default font.
 */
#include "ui/look.h"

#include <QApplication>
#include <QFontMetrics>
#include <QLocale>
#include <QScreen>
#include <QWidget>

void ApplyProgramLook() {
    const QStringList sans = {"Microsoft Sans Serif", "Liberation Sans", "Arimo", "Arial",
                              "Nimbus Sans", "DejaVu Sans"};
    QFont::insertSubstitutions("MS Sans Serif", sans);
    QFont::insertSubstitutions("Arial", {"Liberation Sans", "Arimo", "Nimbus Sans", "DejaVu Sans"});
    QFont::insertSubstitutions("Arial Black", {"Liberation Sans", "Arimo", "Nimbus Sans",
                                               "DejaVu Sans"});
    QApplication::setFont(ProgramFont("MS Sans Serif", 8.25));
}

QFont ProgramFont(const QString& family, qreal points, bool bold, bool italic) {
    QFont font(family);
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void ShrinkFontToFit(QWidget* widget, const QString& text, int width) {
    QFont font = widget->font();
    // Stops at 6 points even if the text is still too wide. From 8.25 points that is at most nine
    // steps of 0.25.
    while (QFontMetrics(font).horizontalAdvance(text) > width && font.pointSizeF() > 6.0) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
    }
    widget->setFont(font);
}

char DecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    // A separator of several characters, or one outside Latin-1, becomes '\0' here and '.' below.
    const char latin = point.size() == 1 ? point.front().toLatin1() : '\0';
    return latin != '\0' ? latin : '.';
}

void CentreOnScreen(QWidget* window) {
    const QRect screen = window->screen()->availableGeometry();
    // The frame's size counts the title bar and borders once the window system has supplied them.
    const QSize frame = window->frameGeometry().size();
    window->move(screen.center() - QPoint(frame.width() / 2, frame.height() / 2));
}
