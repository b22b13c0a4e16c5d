#include "ui/resulttext.h"

#include <QFontMetrics>
#include <QLabel>
#include <QTextLayout>

namespace {

constexpr QChar kEllipsis(0x2026);
constexpr int kToolTipLength = 2000;

// More characters than the largest box can show, so that only these need a layout.
constexpr int kLookahead = 600;

// As much of the text as fits `lines` lines of `width` pixels, ending with "…" when cut.
QString Fitted(const QString& text, const QFont& font, int width, int lines) {
    const QString head = text.left(kLookahead);
    QTextLayout layout(head, font);
    QTextOption option;
    option.setWrapMode(lines > 1 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    layout.setTextOption(option);
    layout.beginLayout();
    int lastStart = 0;
    int count = 0;
    bool more = false;
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(width);
        if (count == lines) {
            more = true;
            break;
        }
        lastStart = line.textStart();
        ++count;
        if (line.naturalTextWidth() > width) {
            more = true;  // a single line too long for the box
        }
    }
    layout.endLayout();
    if (!more && head.size() == text.size()) {
        return text;
    }
    const QFontMetrics metrics(font);
    const QString last = head.mid(lastStart) + kEllipsis;
    return head.left(lastStart) + metrics.elidedText(last, Qt::ElideRight, width);
}

}  // namespace

QString CappedText(const QString& text) {
    return text.size() <= kToolTipLength ? text : text.left(kToolTipLength) + kEllipsis;
}

void ShowResultText(QLabel* box, const QString& text) {
    const QRect area =
        box->contentsRect().adjusted(box->margin(), box->margin(), -box->margin(), -box->margin());
    const int lines =
        box->wordWrap() ? std::max(1, area.height() / QFontMetrics(box->font()).lineSpacing()) : 1;
    const QString shown = Fitted(text, box->font(), area.width() - 2, lines);
    box->setText(shown);
    box->setToolTip(shown == text ? QString() : CappedText(text));
    box->setAccessibleDescription(text);
}
