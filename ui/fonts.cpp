#include "ui/fonts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QLayout>
#include <QMainWindow>
#include <QMenuBar>
#include <QPixmap>
#include <QWidget>
#include <cmath>

namespace {

// The families the layout was drawn with, each with the installed fonts that can stand in for
// it, best first. Resolved once: asking the font system for a missing family costs a search.
struct FamilyChoice {
    QString wanted;
    QStringList standIns;
    QString resolved;
};

QList<FamilyChoice>& Families() {
    static QList<FamilyChoice> families = {
        {QStringLiteral("MS Sans Serif"),
         {QStringLiteral("Microsoft Sans Serif"), QStringLiteral("Liberation Sans"),
          QStringLiteral("Arimo"), QStringLiteral("Arial"), QStringLiteral("Nimbus Sans"),
          QStringLiteral("DejaVu Sans")},
         {}},
        {QStringLiteral("Arial"),
         {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans"),
          QStringLiteral("DejaVu Sans")},
         {}},
        {QStringLiteral("Arial Black"),
         {QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"), QStringLiteral("Nimbus Sans"),
          QStringLiteral("DejaVu Sans")},
         {}},
    };
    return families;
}

QString Resolved(const QString& family) {
    for (const FamilyChoice& choice : Families()) {
        if (choice.wanted == family && !choice.resolved.isEmpty()) {
            return choice.resolved;
        }
    }
    return family;
}

}  // namespace

namespace {

constexpr qreal kLayoutPoints = 8.25;

// The desktop's font, when it imposes one, and how much larger than the layout's font it is.
struct DesktopLook {
    std::optional<QFont> font;
    double scale = 1.0;
};

DesktopLook& Desktop() {
    static DesktopLook look;
    return look;
}

QFont LayoutFont() {
    return ProgramFont(QStringLiteral("MS Sans Serif"), kLayoutPoints);
}

// The font of a text drawn in `layoutFont` in the layout, under the desktop's font: the same
// size relative to the window's font, and never smaller than the window's font.
QFont DesktopFontFor(const QFont& layoutFont, const QFont& desktop) {
    QFont font = desktop;
    font.setPointSizeF(desktop.pointSizeF() *
                       std::max(1.0, layoutFont.pointSizeF() / kLayoutPoints));
    font.setBold(layoutFont.bold());
    font.setItalic(layoutFont.italic());
    font.setUnderline(layoutFont.underline());
    return font;
}

// The text a control shows in one line, if any, and the room the layout gives it.
int TextRoom(const QWidget* widget, QString* text) {
    if (const auto* label = qobject_cast<const QLabel*>(widget)) {
        if (label->textFormat() == Qt::RichText || label->wordWrap() || !label->pixmap().isNull()) {
            return -1;
        }
        *text = label->text().remove(QLatin1Char('&'));
        return label->contentsRect().width() - 2 * label->margin();
    }
    if (const auto* button = qobject_cast<const QAbstractButton*>(widget)) {
        *text = button->text().remove(QLatin1Char('&'));
        const bool box = qobject_cast<const QCheckBox*>(widget) != nullptr;
        return button->width() - (box ? 20 : 6);
    }
    if (const auto* frame = qobject_cast<const QGroupBox*>(widget)) {
        *text = frame->title().remove(QLatin1Char('&'));
        return frame->width() - 16;
    }
    return -1;
}

QRect Scaled(const QRect& place, double scale) {
    const auto at = [scale](int value) { return static_cast<int>(std::lround(value * scale)); };
    return QRect(QPoint(at(place.left()), at(place.top())),
                 QPoint(at(place.right() + 1) - 1, at(place.bottom() + 1) - 1));
}

QSize Scaled(const QSize& size, double scale) {
    return {static_cast<int>(std::lround(size.width() * scale)),
            static_cast<int>(std::lround(size.height() * scale))};
}

// Redraws a window built at the layout's font in the desktop's font: every text in the
// desktop's font (larger texts larger by their ratio), every place and size larger by one
// ratio, so nothing moves against anything else. The ratio is the desktop font's to the
// layout's, or more where a text of this window would not fit its place otherwise.
void FitToDesktopFont(QWidget* window, const QFont& desktop, double scale) {
    window->setProperty("layoutSize", window->size());
    QList<QWidget*> widgets = window->findChildren<QWidget*>();
    widgets.prepend(window);
    QHash<QWidget*, QRect> places;
    for (QWidget* widget : widgets) {
        places.insert(widget, widget->geometry());
    }
    window->setFont(desktop);
    for (QWidget* widget : widgets) {
        if (widget != window && widget->testAttribute(Qt::WA_SetFont)) {
            widget->setFont(DesktopFontFor(widget->font(), desktop));
        }
    }
    for (QWidget* widget : widgets) {
        QString text;
        const int room = TextRoom(widget, &text);
        if (room > 0 && !text.isEmpty() && widget->parentWidget() != nullptr &&
            widget->parentWidget()->layout() == nullptr) {
            // Two pixels to spare for rounding the places.
            const QFontMetricsF metrics(widget->font());
            for (const QString& line : text.split(QLatin1Char('\n'))) {
                const double needed =
                    (metrics.horizontalAdvance(line) + 2.0) / static_cast<double>(room);
                scale = std::max(scale, needed);
            }
        }
    }
    for (QWidget* widget : widgets) {
        QWidget* parent = widget->parentWidget();
        if (widget->isWindow() || parent == nullptr || parent->layout() != nullptr ||
            qobject_cast<QMainWindow*>(parent) != nullptr) {
            continue;
        }
        if (widget->minimumSize() == widget->maximumSize()) {
            widget->setFixedSize(Scaled(widget->size(), scale));
        }
        widget->setGeometry(Scaled(places.value(widget), scale));
        if (auto* label = qobject_cast<QLabel*>(widget);
            label != nullptr && !label->pixmap().isNull()) {
            const QPixmap picture = label->pixmap();
            QPixmap larger = picture.scaled(Scaled(picture.size(), scale), Qt::KeepAspectRatio,
                                            Qt::SmoothTransformation);
            larger.setDevicePixelRatio(picture.devicePixelRatio());
            label->setPixmap(larger);
        }
        if (auto* button = qobject_cast<QAbstractButton*>(widget);
            button != nullptr && !button->icon().isNull()) {
            // An icon never draws its picture larger than it is, so the picture grows here.
            const QSize size = Scaled(button->iconSize(), scale);
            const qreal ratio = button->devicePixelRatioF();
            QPixmap larger =
                button->icon()
                    .pixmap(button->iconSize(), ratio)
                    .scaled(Scaled(size, ratio), Qt::KeepAspectRatio, Qt::SmoothTransformation);
            larger.setDevicePixelRatio(ratio);
            button->setIcon(QIcon(larger));
            button->setIconSize(size);
        }
    }
    if (auto* main = qobject_cast<QMainWindow*>(window)) {
        QWidget* client = main->centralWidget();
        client->setFixedSize(Scaled(client->size(), scale));
        main->setFixedSize(client->width(),
                           client->height() + main->menuBar()->sizeHint().height());
    } else if (window->minimumSize() == window->maximumSize()) {
        window->setFixedSize(Scaled(window->size(), scale));
    } else {
        window->resize(Scaled(window->size(), scale));
    }
}

// Keeps the program's font against a desktop theme that sets its own after the windows are
// built, and fits each window to the desktop's font the first time it shows.
class LookKeeper final : public QObject {
public:
    explicit LookKeeper(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::ApplicationFontChange && watched == qApp &&
            QApplication::font() != LayoutFont()) {
            QApplication::setFont(LayoutFont());
        }
        if (event->type() == QEvent::Show && watched->isWidgetType()) {
            auto* widget = static_cast<QWidget*>(watched);
            const DesktopLook& desktop = Desktop();
            if (widget->isWindow() && desktop.font && !widget->property("desktopFit").toBool()) {
                widget->setProperty("desktopFit", true);
                FitToDesktopFont(widget, *desktop.font, desktop.scale);
            }
        }
        return false;
    }
};

}  // namespace

std::optional<QFont> ImposedDesktopFont() {
    // Only Linux desktops impose their font on the program's fixed layout; the platform's own
    // default font there ("Sans Serif" 9) is no choice of the player's.
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland"))) {
        return std::nullopt;
    }
    const QFont font = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    if (font.family() == QLatin1String("Sans Serif") && font.pointSizeF() == 9.0) {
        return std::nullopt;
    }
    return font;
}

double DesktopScale() {
    return Desktop().font ? Desktop().scale : 1.0;
}

void ApplyProgramLook() {
    ApplyProgramLook(ImposedDesktopFont());
}

void ApplyProgramLook(const std::optional<QFont>& desktopFont) {
    // Families found in several foundries are listed as "Name [foundry]"; the name is enough.
    // Asking hasFamily() for each candidate instead costs a search per missing family.
    QStringList installed = QFontDatabase::families();
    for (QString& family : installed) {
        family = family.section(QStringLiteral(" ["), 0, 0);
    }
    for (FamilyChoice& choice : Families()) {
        QStringList candidates = QStringList{choice.wanted} + choice.standIns;
        for (const QString& candidate : candidates) {
            if (installed.contains(candidate, Qt::CaseInsensitive)) {
                choice.resolved = candidate;
                break;
            }
        }
    }
    const QFont layout = LayoutFont();
    QApplication::setFont(layout);
    DesktopLook& desktop = Desktop();
    desktop = {};
    if (desktopFont) {
        const QFontMetricsF theirs(*desktopFont);
        const QFontMetricsF ours(layout);
        // A wider family needs wider places as well as taller ones.
        desktop.scale = std::max(theirs.height() / ours.height(),
                                 theirs.averageCharWidth() / ours.averageCharWidth());
        if (desktop.scale > 1.0) {
            desktop.font = *desktopFont;
        }
    }
    static LookKeeper* keeper = [] {
        auto* watcher = new LookKeeper(qApp);
        qApp->installEventFilter(watcher);
        return watcher;
    }();
    (void)keeper;
}

QFont ProgramFont(const QString& family, qreal points, bool bold, bool italic) {
    QFont font(Resolved(family));
    font.setPointSizeF(points);
    font.setBold(bold);
    font.setItalic(italic);
    font.setStyleHint(QFont::SansSerif);
    return font;
}

void ShrinkFontToFit(QWidget* widget, const QString& text, int width) {
    QFont font = widget->font();
    while (QFontMetrics(font).horizontalAdvance(text) > width && font.pointSizeF() > 6.0) {
        font.setPointSizeF(font.pointSizeF() - 0.25);
    }
    // A text that fits keeps the font it inherits, so that a desktop's font reaches it.
    if (font != widget->font()) {
        widget->setFont(font);
    }
}

namespace {

double RelativeLuminance(const QColor& colour) {
    const auto channel = [](double value) {
        return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    const QColor rgb = colour.toRgb();
    return 0.2126 * channel(rgb.redF()) + 0.7152 * channel(rgb.greenF()) +
           0.0722 * channel(rgb.blueF());
}

// A little above 4.5:1, so that the smoothed edges of the letters still read.
constexpr double kTextContrast = 4.6;

// Keeps a label's indicator red in step with its palette.
class IndicatorRedKeeper final : public QObject {
public:
    explicit IndicatorRedKeeper(QLabel* label) : QObject(label), label_(label) { apply(); }

protected:
    bool eventFilter(QObject* /*watched*/, QEvent* event) override {
        if (event->type() == QEvent::PaletteChange) {
            apply();
        }
        return false;
    }

private:
    void apply() {
        const QColor red = IndicatorRed(label_->palette().color(QPalette::Window));
        if (label_->palette().color(QPalette::WindowText) != red) {
            QPalette palette = label_->palette();
            palette.setColor(QPalette::WindowText, red);
            label_->setPalette(palette);  // changes the palette, which calls here once more
        }
    }
    QLabel* label_;
};

}  // namespace

double ContrastRatio(const QColor& a, const QColor& b) {
    const double la = RelativeLuminance(a);
    const double lb = RelativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor IndicatorRed(const QColor& background) {
    // Pure red, darkened towards black for a light background or lightened towards white
    // for a dark one, in small steps until it reads.
    const bool light = ContrastRatio(Qt::black, background) >= ContrastRatio(Qt::white, background);
    QColor red(255, 0, 0);
    for (int step = 0; step <= 255 && ContrastRatio(red, background) < kTextContrast; ++step) {
        red = light ? QColor(255 - step, 0, 0) : QColor(255, step, step);
    }
    return red;
}

void UseIndicatorRed(QLabel* label) {
    label->installEventFilter(new IndicatorRedKeeper(label));
}
