#pragma once

// Tells a screen reader what just happened, such as the outcome of a roll, while the focus stays
// where it is. Screen readers drop changes of controls that lack the focus, but they speak a
// notification the moment it shows: each window has one that is never seen, named with the
// text and shown anew for each announcement.

#include <QString>

#include "ui/scopedhandler.h"

class QWidget;

// Announces in the window that has the focus, or else in `source`'s window.
void Announce(QWidget* source, const QString& text);

// While it lives, announcements go to `handler` as well, with the notification that carries
// them, so tests can read them without an accessibility bridge.
using ScopedAnnouncementHandler =
    ScopedHandler<struct AnnouncementTag, void(QWidget* notice, const QString& text)>;

class QLineEdit;

// Sets an entry field's text when it differs. Emptying the field that has the focus (as
// entering a field does) leaves its caret where the empty text has it, at the start: a screen
// reader that sees the caret of a field move before it hears of the field's focus takes the
// focus silently, and Tab would be heard as nothing but "tab".
void SetFieldText(QLineEdit* field, const QString& text);
