#pragma once

#include <QHash>
#include <QObject>
#include <QPoint>
#include <QRect>
#include <Qt>

class QWidget;

// A fixed-size dialog's title bar: its title, the system menu and Close, nothing to resize.
constexpr Qt::WindowFlags kFixedDialogFlags = Qt::Dialog | Qt::WindowTitleHint |
                                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                              Qt::MSWindowsFixedSizeDialogHint;

// The main window's companions, Verlauf, Statistiken, Proben and Kampfrunde: ordinary windows of
// their own, which the main window can cover and the player can send behind it.
constexpr Qt::WindowFlags kCompanionFlags =
    Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
    Qt::WindowCloseButtonHint;

// Puts a window in the middle of its screen.
void CentreOnScreen(QWidget* window);

// Where a window of `size` (its frame included) goes so that it stands beside `main` on
// `screen`, all rectangles in screen coordinates: right of it, left of it, below or above, the
// first side where it fits whole, lined up with the main window's top or left edge. Where it
// fits whole on no side, the side with the most room, the window made smaller to fit it but
// not below `minimum`. Where even that fails, the place on the screen at its full size that
// covers the least of the main window.
[[nodiscard]] QRect PlaceBeside(const QRect& screen, const QRect& main, QSize size, QSize minimum);

// Shows the main window's companions: beside the main window the first time, and afterwards
// where the player left them, at the size they were given, for the rest of the run.
class CompanionPlaces : public QObject {
public:
    explicit CompanionPlaces(QWidget* main);

    void show(QWidget* window);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget* main_;
    QHash<QString, QByteArray> places_;  // by the window's objectName
};
