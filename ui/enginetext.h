#pragma once

// How the widgets' texts meet the engine's: UTF-8 strings, and numbers read with the user's
// decimal separator.

#include <QString>
#include <string>

[[nodiscard]] inline std::string ToEngine(const QString& text) {
    return text.toStdString();
}

[[nodiscard]] inline QString FromEngine(const std::string& text) {
    return QString::fromStdString(text);
}

// The user's decimal separator, as the engine reads fields with it.
[[nodiscard]] char DecimalSeparator();
