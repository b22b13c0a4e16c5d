#include "ui/pictures.h"

QPixmap LoadPicture(const QString& name, qreal pixelRatio) {
    const bool sharp = pixelRatio > 1.0;
    QPixmap pixmap(QStringLiteral(":/pictures/%1%2.png").arg(name, sharp ? "@2x" : ""));
    pixmap.setDevicePixelRatio(sharp ? 2.0 : 1.0);
    return pixmap;
}

QIcon ProgramIcon() {
    QIcon icon;
    for (int side : {16, 32, 48, 64, 96}) {
        icon.addFile(QStringLiteral(":/pictures/icon-%1.png").arg(side), QSize(side, side));
    }
    return icon;
}
