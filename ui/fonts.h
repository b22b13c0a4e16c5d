#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <optional>

class QLabel;
class QWidget;

// The program's fonts, with substitutes where a system lacks the Windows fonts it asks for.
// Windows are built at the layout's font. Under a desktop font larger than it, each window is
// drawn in the desktop's font the first time it shows, and grows by the desktop font's ratio
// to the layout's (more where one of its texts needs it), so nothing is clipped or squeezed.
void ApplyProgramLook();
void ApplyProgramLook(const std::optional<QFont>& desktopFont);

// The font the desktop's theme imposes, if any (Linux desktops only).
[[nodiscard]] std::optional<QFont> ImposedDesktopFont();

// How much larger the windows are drawn than the layout: 1 without a desktop font.
[[nodiscard]] double DesktopScale();

[[nodiscard]] QFont ProgramFont(const QString& family, qreal points, bool bold = false,
                                bool italic = false);

// Makes the widget's font smaller until `text` fits its width, for systems whose substitute
// font runs wider than the one the layout was drawn for.
void ShrinkFontToFit(QWidget* widget, const QString& text, int width);

// Contrast of two colours as screen text is judged: 1 (the same) to 21 (black on white).
[[nodiscard]] double ContrastRatio(const QColor& a, const QColor& b);

// The red of the indicators on `background`: as bright a red as still reads at 4.5:1 on a light
// background, a lighter red on a dark one.
[[nodiscard]] QColor IndicatorRed(const QColor& background);

// Gives the label's text the indicator red against its window colour, again whenever the
// palette changes (a desktop theme may bring its palette after the window is built).
void UseIndicatorRed(QLabel* label);
