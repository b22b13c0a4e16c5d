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
