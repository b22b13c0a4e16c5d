// Renders the SVG drawings in resources/ to the PNG files the program loads, at 1x and 2x.
// Run through resources/render.sh after changing a drawing; the PNGs are committed.
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <cstdio>

namespace {

bool Render(const QDir& dir, const QString& name, QSize size, const QString& output) {
    QSvgRenderer renderer(dir.filePath(name + QStringLiteral(".svg")));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "cannot read %s.svg\n", qPrintable(name));
        return false;
    }
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    renderer.render(&painter);
    painter.end();
    return image.save(dir.filePath(output), "PNG", 9);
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
        ok &= Render(dir, name, p.size, name + QStringLiteral(".png"));
        ok &= Render(dir, name, p.size * 2, name + QStringLiteral("@2x.png"));
    }
    for (int side : {TREVASK_ICON_SIZES}) {
        ok &= Render(dir, QStringLiteral("icon"), {side, side},
                     QStringLiteral("icon-%1.png").arg(side));
    }
    return ok ? 0 : 1;
}
