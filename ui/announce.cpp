/*
 * Sets the description before raising the alert, so a reader answering the event finds the new
 * text.
 */
#include "ui/announce.h"

#include <QAccessible>
#include <QWidget>

void Announce(QWidget* source, const QString& text) {
    source->setAccessibleDescription(text);
    QAccessibleEvent event(source, QAccessible::Alert);
    QAccessible::updateAccessibility(&event);
    if (const auto& handler = ScopedAnnouncementHandler::Current()) {
        handler(source, text);
    }
}
