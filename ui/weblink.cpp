/*
 * Shows a web address as a focusable link and leads mouse, keyboard and screen reader to the same
 * linkActivated signal: QLabel emits it for the mouse, open() for the other two. The widget does
 * not start the browser itself; that is OpenWebAddress, which whoever receives the signal may
 * call.
 */
#include "ui/weblink.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QDesktopServices>
#include <QKeyEvent>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QUrl>

namespace {

class WebLinkAccessible final : public QAccessibleWidget {
public:
    explicit WebLinkAccessible(WebLink* link) : QAccessibleWidget(link, QAccessible::Link) {}

    [[nodiscard]] QStringList actionNames() const override {
        return QStringList{pressAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& actionName) override {
        if (actionName == pressAction()) {
            static_cast<WebLink*>(widget())->open();
            return;
        }
        QAccessibleWidget::doAction(actionName);
    }
    [[nodiscard]] QString text(QAccessible::Text kind) const override {
        return kind == QAccessible::Value ? static_cast<WebLink*>(widget())->address()
                                          : QAccessibleWidget::text(kind);
    }
};

QAccessibleInterface* WebLinkFactory(const QString& /*className*/, QObject* object) {
    // WebLink declares no Q_OBJECT, so its class name reads as QLabel and only the cast can tell
    // it apart. Null leaves other objects to Qt's other factories.
    auto* link = dynamic_cast<WebLink*>(object);
    return link != nullptr ? new WebLinkAccessible(link) : nullptr;
}

}  // namespace

void OpenWebAddress(const QString& address) {
    const QUrl url(address, QUrl::StrictMode);
    // QUrl keeps the scheme in lower case, so capitals in it still pass; an address without a
    // scheme is dropped.
    if (url.isValid() &&
        (url.scheme() == QLatin1String("https") || url.scheme() == QLatin1String("http"))) {
        QDesktopServices::openUrl(url);
    }
}

WebLink::WebLink(const QString& address, QWidget* parent) : QLabel(parent), address_(address) {
    // A function-local static installs the factory once per process, however many links are made.
    static const bool installed = [] {
        QAccessible::installFactory(&WebLinkFactory);
        return true;
    }();
    (void)installed;
    shown_ = address;
    for (const QLatin1String scheme : {QLatin1String("https://"), QLatin1String("http://")}) {
        if (shown_.startsWith(scheme)) {
            shown_.remove(0, scheme.size());
        }
    }
    // Both values go into one arg() call, so a "%20" inside the address is not taken for a place
    // marker, as it could be with chained calls. Escaping keeps quotes and ampersands from
    // breaking the markup.
    setText(QStringLiteral("<a href=\"%1\">%2</a>")
                .arg(address.toHtmlEscaped(), shown_.toHtmlEscaped()));
    setTextFormat(Qt::RichText);
    setTextInteractionFlags(Qt::LinksAccessibleByMouse);
    // Must follow setTextInteractionFlags(), which resets the focus policy and, with mouse access
    // alone, would leave the link out of the Tab order.
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setToolTip(address);
    setAccessibleName(tr("Homepage %1").arg(shown_));
}

void WebLink::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space) {
        open();
        return;
    }
    QLabel::keyPressEvent(event);
}

void WebLink::paintEvent(QPaintEvent* event) {
    QLabel::paintEvent(event);
    if (hasFocus()) {
        QStylePainter painter(this);
        QStyleOptionFocusRect option;
        option.initFrom(this);
        painter.drawPrimitive(QStyle::PE_FrameFocusRect, option);
    }
}
