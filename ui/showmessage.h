#pragma once

// The program's only way of telling the user something: a modal box with one OK button; and
// of asking before something is lost: a box with "Ja" and "Nein", "Nein" the default.

#include <QString>
#include "text/messages.h"
#include "ui/scopedhandler.h"

void ShowMessage(const QString& text, const QString& title);

// The core's messages, shown the same way: what the tables get as their MessageSink.
[[nodiscard]] MessageSink MessageBoxSink();

// While it lives, messages go to `handler` instead of a box, so tests can read them.
using ScopedMessageHandler =
    ScopedHandler<struct MessageBoxTag, void(const QString& text, const QString& title)>;

// True when the player answers "Ja".
[[nodiscard]] bool AskYesNo(const QString& text, const QString& title);

// While it lives, questions go to `handler`, whose answer counts, instead of a box.
using ScopedQuestionHandler =
    ScopedHandler<struct QuestionBoxTag, bool(const QString& text, const QString& title)>;
