/*
 * Centres the window by its outer frame, title bar included, in the area left free of taskbars.
 */
#include "ui/placement.h"

#include <QScreen>
#include <QWidget>

void CentreOnScreen(QWidget* window) {
    const QRect screen = window->screen()->availableGeometry();
    const QSize frame = window->frameGeometry().size();
    window->move(screen.center() - QPoint(frame.width() / 2, frame.height() / 2));
}
