#pragma once

#include <QFont>
#include <QString>

class QWidget;

// The program's fonts, with substitutes where a system lacks the Windows fonts it asks for.
void ApplyProgramLook();

[[nodiscard]] QFont ProgramFont(const QString& family, qreal points, bool bold = false,
                                bool italic = false);

// Makes the widget's font smaller until `text` fits its width, for systems whose substitute
// font runs wider than the one the layout was drawn for.
void ShrinkFontToFit(QWidget* widget, const QString& text, int width);

// Converts between the widgets' texts and the engine's UTF-8 texts.
[[nodiscard]] inline std::string ToEngine(const QString& text) {
    return text.toStdString();
}
[[nodiscard]] inline QString FromEngine(const std::string& text) {
    return QString::fromStdString(text);
}

// The user's decimal separator, as the engine reads fields with it.
[[nodiscard]] char DecimalSeparator();

// Puts a window in the middle of its screen.
void CentreOnScreen(QWidget* window);
