// Renders the SVG drawings in resources/ to the PNG files the program loads, at 1x and 2x.
// Run through resources/render.sh after changing a drawing; the PNGs are committed.
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

// Stretches the drawing over the whole image, so `size` alone sets the scale and should keep the
// drawing's proportions. False if the drawing cannot be read or the PNG cannot be saved.
bool Render(const QDir& dir, const QString& name, QSize size, const QString& output) {
    QSvgRenderer renderer(dir.filePath(name + QStringLiteral(".svg")));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read %s.svg\n", qPrintable(name));
        return false;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    // A new QImage holds uninitialised memory, which would show through wherever the drawing is
    // transparent.
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return image.save(dir.filePath(output), "PNG", 9);
}

// The icon as the Windows and macOS containers hold it: each size as PNG data.
QByteArray PngOf(const QDir& dir, int side) {
    QFile file(dir.filePath(QStringLiteral("icon-%1.png").arg(side)));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Lowest byte first, as ICO wants it: 256 in two bytes becomes 00 01.
void PutLittle(QByteArray& out, quint32 value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

// Highest byte first, always four bytes, as ICNS wants it.
void PutBig(QByteArray& out, quint32 value) {
    for (int i = 3; i >= 0; --i) {
        out += static_cast<char>((value >> (8 * i)) & 0xff);
    }
}

// Builds the directory and the image data side by side, since each directory entry needs the
// length and position of its PNG.
bool WriteIco(const QDir& dir, const QList<int>& sides) {
    QByteArray header;
    PutLittle(header, 0, 2);  // reserved
    PutLittle(header, 1, 2);  // an icon
    PutLittle(header, static_cast<quint32>(sides.size()), 2);
    QByteArray images;
    // Offsets count from the start of the file: 6 bytes of header plus 16 for each entry, so with
    // seven sizes the first image starts at 6 + 112 = 118.
    quint32 offset = 6 + 16 * static_cast<quint32>(sides.size());
    for (int side : sides) {
        const QByteArray png = PngOf(dir, side);
        header += static_cast<char>(side >= 256 ? 0 : side);  // 0 stands for 256
        header += static_cast<char>(side >= 256 ? 0 : side);
        PutLittle(header, 0, 2);   // no palette, reserved
        PutLittle(header, 1, 2);   // planes
        PutLittle(header, 32, 2);  // bits per pixel
        PutLittle(header, static_cast<quint32>(png.size()), 4);
        PutLittle(header, offset, 4);
        offset += static_cast<quint32>(png.size());
        images += png;
    }
    QFile out(dir.filePath(QStringLiteral("icon.ico")));
    return !images.isEmpty() && out.open(QIODevice::WriteOnly) && out.write(header + images) > 0;
}

bool WriteIcns(const QDir& dir) {
    // The PNG-holding chunk types of the sizes the icon is rendered at.
    const struct {
        const char* type;
        int side;
    } chunks[] = {{"icp4", 16}, {"icp5", 32}, {"icp6", 64}, {"ic07", 128}, {"ic08", 256}};
    QByteArray body;
    for (const auto& chunk : chunks) {
        const QByteArray png = PngOf(dir, chunk.side);
        // A missing size gives up before the output file is opened, so an existing icon.icns stays
        // untouched.
        if (png.isEmpty()) {
            return false;
        }
        body += chunk.type;
        // The length covers the chunk's own type and length fields, 4 + 4 bytes, as well as the
        // PNG.
        PutBig(body, static_cast<quint32>(png.size() + 8));
        body += png;
    }
    QByteArray file("icns");
    // The outer length likewise includes the 8 bytes of the file header.
    PutBig(file, static_cast<quint32>(body.size() + 8));
    QFile out(dir.filePath(QStringLiteral("icon.icns")));
    return out.open(QIODevice::WriteOnly) && out.write(file + body) > 0;
}

}  // namespace

int main(int argc, char* argv[]) {
    QGuiApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: render_pictures RESOURCES_DIR\n");
        return 2;
    }
    const QDir dir(QString::fromLocal8Bit(argv[1]));
    struct Picture {
        const char* name;
        QSize size;
    } const pictures[] = {{"roll", {120, 32}}, {"splash", {400, 213}}, {"about", {89, 125}}};
    bool ok = true;
    for (const Picture& p : pictures) {
        const QString name = QLatin1String(p.name);
        // `&=` does not short-circuit, so one failure does not keep the remaining pictures from
        // being rendered; it only shows in the exit code.
        ok &= Render(dir, name, p.size, name + QStringLiteral(".png"));
        // The @2x suffix is how Qt finds the variant for high-resolution screens.
        ok &= Render(dir, name, p.size * 2, name + QStringLiteral("@2x.png"));
    }
    // Has to come before the two containers, which read these PNGs back from disk. The size list
    // must therefore include each size they name.
    for (int side : {TREVASK_ICON_SIZES}) {
        ok &= Render(dir, QStringLiteral("icon"), {side, side},
                     QStringLiteral("icon-%1.png").arg(side));
    }
    ok &= WriteIco(dir, {16, 24, 32, 48, 64, 128, 256});
    ok &= WriteIcns(dir);
    return ok ? 0 : 1;
}
