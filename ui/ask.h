#pragma once

// Asks the player for a line of text, such as a name. Tests answer in place of the player, as
// they answer the yes-no questions of ui/showmessage.

#include <QString>
#include <optional>

#include "ui/scopedhandler.h"

// What the player typed, or nothing when they cancelled.
[[nodiscard]] std::optional<QString> AskText(const QString& label, const QString& title,
                                             const QString& suggested);

// While it lives, the question goes to the handler instead of a box.
using ScopedTextAnswer =
    ScopedHandler<struct TextAnswerTag,
                  std::optional<QString>(const QString& label, const QString& title,
                                         const QString& suggested)>;
