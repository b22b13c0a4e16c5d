/*
 * Works out where windows stand on the screen and remembers where the companions were left.
 * PlaceBeside is plain rectangle arithmetic in three passes: whole beside the main window, then
 * shrunk, then covering it least. CompanionPlaces::show hands it sizes with the frame added and
 * takes the frame off again for the resize. Its event filter saves a window's geometry on hiding,
 * and the next show under the same objectName tries to restore that before computing a place.
 */
#include "ui/placement.h"

#include <QEvent>
#include <QScreen>
#include <QWidget>
#include <algorithm>
#include <optional>

namespace {

// Room between the main window and its companion.
constexpr int kGap = 8;

// `place` moved the least distance that puts it inside `screen`; a window larger than the
// screen keeps its top-left corner on it.
QRect KeptOnScreen(QRect place, const QRect& screen) {
    // The max comes last, so the left edge wins when the window is too wide. On a screen from 0 to
    // 1919, a window 400 wide at 1700 moves to 1520.
    place.moveLeft(
        std::max(screen.left(), std::min(place.left(), screen.right() + 1 - place.width())));
    place.moveTop(
        std::max(screen.top(), std::min(place.top(), screen.bottom() + 1 - place.height())));
    return place;
}

// Rectangles that do not meet intersect in an empty one, which counts as 0 covered pixels. The
// cast keeps the product from overflowing int.
long long Area(const QRect& rect) {
    return rect.isEmpty() ? 0 : static_cast<long long>(rect.width()) * rect.height();
}

}  // namespace

void CentreOnScreen(QWidget* window) {
    const QRect screen = window->screen()->availableGeometry();
    const QSize frame = window->frameGeometry().size();
    window->move(screen.center() - QPoint(frame.width() / 2, frame.height() / 2));
}

QRect PlaceBeside(const QRect& screen, const QRect& main, QSize size, QSize minimum) {
    enum class Side { Right, Left, Below, Above };
    const Side sides[] = {Side::Right, Side::Left, Side::Below, Side::Above};
    // The strip of the screen on each side of the main window.
    const auto room = [&](Side side) {
        switch (side) {
            case Side::Right:
                // QRect::right() is the last pixel inside: a main window at 100, 500 wide, ends at
                // 599, so the strip starts at 608 and 600 to 607 stay free.
                return QRect(QPoint(main.right() + 1 + kGap, screen.top()), screen.bottomRight());
            case Side::Left:
                return QRect(screen.topLeft(), QPoint(main.left() - 1 - kGap, screen.bottom()));
            case Side::Below:
                return QRect(QPoint(screen.left(), main.bottom() + 1 + kGap), screen.bottomRight());
            case Side::Above:
                break;
        }
        return QRect(screen.topLeft(), QPoint(screen.right(), main.top() - 1 - kGap));
    };
    // The window in the strip, as large as it wants to be or the strip allows.
    const auto placeIn = [&](Side side) {
        const QRect strip = room(side);
        // A main window close to the screen's edge leaves a strip of negative size, which counts
        // as 0 here.
        const QSize fitted = size.boundedTo(strip.size().expandedTo({0, 0}));
        const bool sideways = side == Side::Right || side == Side::Left;
        const auto along = [](int wanted, int first, int last, int length) {
            return std::max(first, std::min(wanted, last + 1 - length));
        };
        const int x =
            sideways ? (side == Side::Right ? strip.left() : strip.right() + 1 - fitted.width())
                     : along(main.left(), strip.left(), strip.right(), fitted.width());
        const int y =
            sideways ? along(main.top(), strip.top(), strip.bottom(), fitted.height())
                     : (side == Side::Below ? strip.top() : strip.bottom() + 1 - fitted.height());
        return QRect(QPoint(x, y), fitted);
    };
    for (Side side : sides) {
        const QRect place = placeIn(side);
        if (place.size() == size) {
            return place;
        }
    }
    std::optional<QRect> roomiest;
    for (Side side : sides) {
        const QRect place = placeIn(side);
        // Only a strictly larger area replaces the earlier find, so equal sides keep the order of
        // the array.
        if (place.width() >= minimum.width() && place.height() >= minimum.height() &&
            (!roomiest || Area(place) > Area(*roomiest))) {
            roomiest = place;
        }
    }
    if (roomiest) {
        return *roomiest;
    }
    QRect best = KeptOnScreen(QRect(QPoint(main.right() + 1 + kGap, main.top()), size), screen);
    for (Side side : sides) {
        QRect place = placeIn(side);
        place.setSize(size);
        // setSize keeps the top-left corner, so a window shrunk for the left or upper strip would
        // grow over the main window. It is set back against the gap before being pushed onto the
        // screen.
        if (side == Side::Left) {
            place.moveRight(main.left() - 1 - kGap);
        } else if (side == Side::Above) {
            place.moveBottom(main.top() - 1 - kGap);
        }
        place = KeptOnScreen(place, screen);
        if (Area(place.intersected(main)) < Area(best.intersected(main))) {
            best = place;
        }
    }
    return best;
}

CompanionPlaces::CompanionPlaces(QWidget* main) : QObject(main), main_(main) {}

void CompanionPlaces::show(QWidget* window) {
    window->installEventFilter(this);
    const auto kept = places_.constFind(window->objectName());
    if (kept == places_.constEnd() || !window->restoreGeometry(*kept)) {
        // The companion gets a frame like the main window's; before it is shown no frame is
        // known. A window that can be resized may give up half its size to stand beside.
        const QSize frame = main_->frameGeometry().size() - main_->size();
        // A fixed window has its full size as minimum, so the shrinking pass finds no side for it.
        const bool fixed = window->minimumSize() == window->maximumSize();
        const QSize minimum = fixed ? window->size() : window->size() / 2;
        const QRect place = PlaceBeside(main_->screen()->availableGeometry(),
                                        main_->frameGeometry(), window->size() + frame,
                                        minimum.expandedTo(window->minimumSizeHint()) + frame);
        window->resize(place.size() - frame);
        window->move(place.topLeft());
    }
    window->show();
}

bool CompanionPlaces::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::Hide && watched->isWidgetType()) {
        auto* window = static_cast<QWidget*>(watched);
        if (window->isWindow()) {
            // Kept by name, not by pointer, so a window deleted on closing and built anew finds
            // its place again. Two windows with one name would share it.
            places_.insert(window->objectName(), window->saveGeometry());
        }
    }
    return QObject::eventFilter(watched, event);
}
