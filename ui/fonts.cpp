#include "ui/fonts.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QWidget>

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
