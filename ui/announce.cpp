#include "ui/announce.h"

#include <QAccessible>
#include <QWidget>
#include <utility>

namespace {

ScopedAnnouncementHandler::Handler& CurrentHandler() {
    static ScopedAnnouncementHandler::Handler handler;
    return handler;
}

}  // namespace

void Announce(QWidget* source, const QString& text) {
    source->setAccessibleDescription(text);
    QAccessibleEvent event(source, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
    if (const auto& handler = CurrentHandler()) {
        handler(source, text);
    }
}

ScopedAnnouncementHandler::ScopedAnnouncementHandler(Handler handler)
    : previous_(std::exchange(CurrentHandler(), std::move(handler))) {}

ScopedAnnouncementHandler::~ScopedAnnouncementHandler() {
    CurrentHandler() = std::move(previous_);
}
