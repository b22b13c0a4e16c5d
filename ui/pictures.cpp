#include "ui/pictures.h"

#include <QImageReader>

namespace {

// Every picture is a PNG: naming the format spares the image plugins' detection, which would
// load each plugin (and the JPEG library with them) at start.
QImage ReadPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

}  // namespace

QList<int> IconSizes() {
    return {TREVASK_ICON_SIZES};
}

QPixmap LoadPicture(const QString& name, qreal pixelRatio) {
    const bool sharp = pixelRatio > 1.0;
    QPixmap pixmap = QPixmap::fromImage(
        ReadPng(QStringLiteral(":/pictures/%1%2.png").arg(name, sharp ? "@2x" : "")));
    pixmap.setDevicePixelRatio(sharp ? 2.0 : 1.0);
    return pixmap;
}

QIcon ProgramIcon() {
    // A window's icon is drawn at most 64 pixels wide; the larger sizes serve the icon theme.
    constexpr int kLargestWindowIcon = 64;
    QIcon icon;
    for (int side : IconSizes()) {
        if (side > kLargestWindowIcon) {
            continue;
        }
        icon.addPixmap(
            QPixmap::fromImage(ReadPng(QStringLiteral(":/pictures/icon-%1.png").arg(side))));
    }
    return icon;
}
