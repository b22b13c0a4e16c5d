#include "ui/resulttext.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QLabel>
#include <QStringList>
#include <QTextLayout>
#include <algorithm>
#include <bitset>
#include <limits>

namespace {

constexpr QChar kEllipsis(0x2026);
constexpr int kToolTipLength = 2000;

// More characters than the largest box can show, so that only these need a layout.
constexpr int kLookahead = 600;

// How many characters of the text `lines` lines of `width` pixels hold at most, and one line:
// as many as there are of its narrowest character. A list of results is digits, commas and
// blanks, so this is about half the lookahead, and each character spared is a character less
// to lay out and to elide.
struct Reach {
    int text;
    int line;
};

Reach ReachOf(const QString& text, const QFontMetrics& metrics, int width, int lines) {
    int narrowest = std::numeric_limits<int>::max();
    std::bitset<128> seen;
    for (qsizetype i = 0; i < std::min<qsizetype>(text.size(), kLookahead); ++i) {
        const char16_t c = text[i].unicode();
        if (c < seen.size() && seen.test(c)) {
            continue;
        }
        if (c < seen.size()) {
            seen.set(c);
        }
        narrowest = std::min(narrowest, metrics.horizontalAdvance(text[i]));
    }
    // Two more per line, for kerning, which may set characters closer than their advances.
    const int line = std::max(0, width) / std::max(1, narrowest) + 2;
    return {std::min(kLookahead, lines * line + 1), line};
}

QString Fitted(const QString& text, const QFont& font, int width, int lines) {
    const QFontMetrics metrics(font);
    const Reach reach = ReachOf(text, metrics, width, lines);
    const QString head = text.left(reach.text);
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
        shown << metrics.elidedText(head.mid(lastStart, reach.line) + kEllipsis, Qt::ElideRight,
                                    width);
    }
    return shown.join(QLatin1Char('\n'));
}

const char* const kWholeText = "wholeText";

// A result box as screen readers read it: its name ("Erfolge gesamt") and, as its text, the
// whole value, however much of it the box shows.
class ResultBoxAccessible final : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ResultBoxAccessible(QLabel* box) : QAccessibleWidget(box, QAccessible::StaticText) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        return type == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface*>(this)
                                                  : QAccessibleWidget::interface_cast(type);
    }
    [[nodiscard]] QString text(QAccessible::Text kind) const override {
        // The tooltip holds part of the value, which the text gives whole.
        return kind == QAccessible::Description ? widget()->accessibleDescription()
                                                : QAccessibleWidget::text(kind);
    }

    [[nodiscard]] QString text(int startOffset, int endOffset) const override {
        return value().mid(startOffset, endOffset - startOffset);
    }
    [[nodiscard]] int characterCount() const override { return static_cast<int>(value().size()); }
    [[nodiscard]] int cursorPosition() const override { return 0; }
    void setCursorPosition(int /*position*/) override {}
    void selection(int /*selectionIndex*/, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = 0;
    }
    [[nodiscard]] int selectionCount() const override { return 0; }
    void addSelection(int /*startOffset*/, int /*endOffset*/) override {}
    void removeSelection(int /*selectionIndex*/) override {}
    void setSelection(int /*selectionIndex*/, int /*startOffset*/, int /*endOffset*/) override {}
    [[nodiscard]] QRect characterRect(int /*offset*/) const override { return {}; }
    [[nodiscard]] int offsetAtPoint(const QPoint& /*point*/) const override { return -1; }
    void scrollToSubstring(int /*startIndex*/, int /*endIndex*/) override {}
    [[nodiscard]] QString attributes(int offset, int* startOffset, int* endOffset) const override {
        *startOffset = *endOffset = offset;
        return {};
    }

private:
    [[nodiscard]] QString value() const { return widget()->property(kWholeText).toString(); }
};

QAccessibleInterface* ResultBoxFactory(const QString& /*className*/, QObject* object) {
    auto* box = qobject_cast<QLabel*>(object);
    return box != nullptr && box->property(kWholeText).isValid() ? new ResultBoxAccessible(box)
                                                                 : nullptr;
}

}  // namespace

void MakeResultBox(QLabel* box) {
    static const bool installed = [] {
        QAccessible::installFactory(&ResultBoxFactory);
        return true;
    }();
    (void)installed;
    box->setProperty(kWholeText, QString());
}

QString ResultBoxText(const QLabel* box) {
    return box->property(kWholeText).toString();
}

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
    box->setProperty(kWholeText, text);
}
