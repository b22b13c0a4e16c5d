#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's pictures are SVG drawings compiled in as resources (":/pictures/...").
// They are rendered at the screen's pixel ratio, so they stay sharp on scaled displays.
[[nodiscard]] QPixmap RenderPicture(const QString& name, QSize size, qreal pixelRatio);
[[nodiscard]] QIcon ProgramIcon();
