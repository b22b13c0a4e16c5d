#pragma once

// The program's only way of telling the user something: a modal box with one OK button.

#include <QString>
#include "text/messages.h"
#include "ui/scopedhandler.h"

void ShowMessage(const QString& text, const QString& title);

// The core's messages, shown the same way: what the tables get as their MessageSink.
[[nodiscard]] MessageSink MessageBoxSink();

// While it lives, messages go to `handler` instead of a box, so tests can read them.
using ScopedMessageHandler =
    ScopedHandler<struct MessageBoxTag, void(const QString& text, const QString& title)>;
