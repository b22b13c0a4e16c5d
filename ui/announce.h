#pragma once

// Tells a screen reader what just happened, such as the outcome of a roll: the source's
// accessible description becomes the text, and an alert event asks for it to be spoken.

#include <QString>

#include "ui/scopedhandler.h"

class QWidget;

void Announce(QWidget* source, const QString& text);

// While it lives, announcements go to `handler` as well, so tests can read them: the
// offscreen platform has no accessibility bridge that would pass the events on.
using ScopedAnnouncementHandler =
    ScopedHandler<struct AnnouncementTag, void(QWidget* source, const QString& text)>;
