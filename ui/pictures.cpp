#include "ui/pictures.h"

#include <QImageReader>
#include <QResource>
#include <cstdint>
#include <cstring>

namespace {

// Every picture is a PNG: naming the format spares the image plugins' detection, which would
// load each plugin (and the JPEG library with them) at start.
QImage ReadPng(const QString& path) {
    QImageReader reader(path, "png");
    reader.setAutoDetectImageFormat(false);
    return reader.read();
}

// The picture as the pixels the build tool pixel_picture wrote, painted straight from the program's
// file; a null image where the build has none.
QImage ReadPixels(const QString& path) {
    const QResource resource(path);
    constexpr qint64 kHeader = 12;
    if (!resource.isValid() || resource.compressionAlgorithm() != QResource::NoCompression ||
        resource.size() < kHeader || std::memcmp(resource.data(), "TDPX", 4) != 0) {
        return {};
    }
    std::uint32_t width = 0;
    std::uint32_t height = 0;
    std::memcpy(&width, resource.data() + 4, sizeof width);
    std::memcpy(&height, resource.data() + 8, sizeof height);
    if (width == 0 || width > 4096 || height == 0 || height > 4096 ||
        resource.size() != kHeader + static_cast<qint64>(width) * height * 4) {
        return {};
    }
    return QImage(resource.data() + kHeader, static_cast<int>(width), static_cast<int>(height),
                  static_cast<qsizetype>(width) * 4, QImage::Format_ARGB32_Premultiplied);
}

}  // namespace

QList<int> IconSizes() {
    return {TREVASK_ICON_SIZES};
}

QPixmap LoadPicture(const QString& name, qreal pixelRatio) {
    const bool sharp = pixelRatio > 1.0;
    const QString file = QStringLiteral(":/pictures/%1%2").arg(name, sharp ? "@2x" : "");
    QImage image = ReadPixels(file + QLatin1String(".pixels"));
    if (image.isNull()) {
        image = ReadPng(file + QLatin1String(".png"));
    }
    QPixmap pixmap = QPixmap::fromImage(image);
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
