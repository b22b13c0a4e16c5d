#include "ui/resulttext.h"

#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QTextLayout>

namespace {

constexpr QChar kEllipsis(0x2026);
constexpr int kToolTipLength = 2000;

// More characters than the largest box can show, so that only these need a layout.
constexpr int kLookahead = 600;

// As much of the text as fits `lines` lines of `width` pixels, ending with "…" when cut. The
// lines are broken here, with line ends between them, so the box shows exactly these.
QString Fitted(const QString& text, const QFont& font, int width, int lines) {
    const QString head = text.left(kLookahead);
    QTextLayout layout(head, font);
    QTextOption option;
    option.setWrapMode(lines > 1 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    QStringList shown;
    int lastStart = 0;
    bool more = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (shown.size() == lines) {
            more = true;
            break;
        }
        lastStart = line.textStart();
        shown << head.mid(line.textStart(), line.textLength());
        more = more || line.naturalTextWidth() > width;  // one line too long for the box
    }
    layout.endLayout();
    const bool cut = more || head.size() != text.size();
    if (cut) {
        shown.removeLast();
    }
    for (QString& line : shown) {
        while (line.endsWith(QLatin1Char(' '))) {
            line.chop(1);
        }
    }
    if (cut) {
        shown << QFontMetrics(font).elidedText(head.mid(lastStart) + kEllipsis, Qt::ElideRight,
                                               width);
    }
    return shown.join(QLatin1Char('\n'));
}

}  // namespace

QString CappedText(const QString& text) {
    return text.size() <= kToolTipLength ? text : text.left(kToolTipLength) + kEllipsis;
}

void ShowResultText(QLabel* box, const QString& text) {
    const QRect area =
        box->contentsRect().adjusted(box->margin(), box->margin(), -box->margin(), -box->margin());
    // As many lines as the box is high; the lines are broken here, so the box must not wrap.
    const int lines = std::max(1, area.height() / QFontMetrics(box->font()).lineSpacing());
    const QString shown = Fitted(text, box->font(), area.width() - 2, lines);
    box->setText(shown);
    const bool whole = !shown.endsWith(kEllipsis) || text.endsWith(kEllipsis);
    box->setToolTip(whole ? QString() : CappedText(text));
    box->setAccessibleDescription(text);
}
