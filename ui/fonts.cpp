#include "ui/fonts.h"

#include <QApplication>
#include <QEvent>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QLabel>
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

void ApplyProgramLook() {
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
    QApplication::setFont(ProgramFont(QStringLiteral("MS Sans Serif"), 8.25));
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
    widget->setFont(font);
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
