#pragma once

// Asks the player a question: a box with Ja and Nein, or a line to type into. Tests answer in
// place of the player, as they read messages.

#include <QString>
#include <optional>

#include "ui/scopedhandler.h"

// True when the player answered Ja.
[[nodiscard]] bool AskYesNo(const QString& text, const QString& title);
// What the player typed, or nothing when they cancelled.
[[nodiscard]] std::optional<QString> AskText(const QString& label, const QString& title,
                                             const QString& suggested);

// While they live, the questions go to the handler instead of a box.
using ScopedYesNoAnswer =
    ScopedHandler<struct YesNoTag, bool(const QString& text, const QString& title)>;
using ScopedTextAnswer =
    ScopedHandler<struct TextAnswerTag,
                  std::optional<QString>(const QString& label, const QString& title,
                                         const QString& suggested)>;
