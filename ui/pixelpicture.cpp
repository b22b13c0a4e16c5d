// Build tool: writes a PNG picture as the pixels the program paints, so that the pictures of
// the first paint need no decoding at start.
//   pixel_picture IN.png OUT.pixels
// The output is "TDPX", the width and the height as 32-bit numbers of this machine, then the
// rows of premultiplied 32-bit ARGB pixels, 4 bytes each, as QImage holds them.
#include <QFile>
#include <QImage>
#include <cstdint>
#include <cstdio>

int main(int argc, char* argv[]) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: pixel_picture IN.png OUT.pixels\n");
        return 2;
    }
    const QImage image = QImage(QString::fromLocal8Bit(argv[1]), "png")
                             .convertToFormat(QImage::Format_ARGB32_Premultiplied);
    QFile out(QString::fromLocal8Bit(argv[2]));
    if (image.isNull() || !out.open(QIODevice::WriteOnly)) {
        std::fprintf(stderr, "pixel_picture: cannot read %s or write %s\n", argv[1], argv[2]);
        return 1;
    }
    const auto width = static_cast<std::uint32_t>(image.width());
    const auto height = static_cast<std::uint32_t>(image.height());
    out.write("TDPX", 4);
    out.write(reinterpret_cast<const char*>(&width), sizeof width);
    out.write(reinterpret_cast<const char*>(&height), sizeof height);
    for (int y = 0; y < image.height(); ++y) {
        out.write(reinterpret_cast<const char*>(image.constScanLine(y)),
                  static_cast<qint64>(width) * 4);
    }
    return out.error() == QFileDevice::NoError && out.flush() ? 0 : 1;
}
