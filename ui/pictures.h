#pragma once

#include <QIcon>
#include <QPixmap>
#include <QString>

// The program's pictures are compiled in (":/pictures/..."), drawn as SVG in resources/ and
// rendered to PNG at 1x and 2x by resources/render.sh, so nothing has to be rendered at start.
// Screens scaled above 1 get the 2x picture.
[[nodiscard]] QPixmap LoadPicture(const QString& name, qreal pixelRatio);
[[nodiscard]] QIcon ProgramIcon();

// The sizes the icon is drawn at, the same list the build renders and installs.
[[nodiscard]] QList<int> IconSizes();
