/*
 * Announces texts to screen readers and changes field texts with care for the caret. Announce
 * picks a window, NoticeOf finds or creates its notice, and the factory NoticeAccessible gives
 * that widget the notification role.
 */
#include "ui/announce.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QApplication>
#include <QLineEdit>
#include <QWidget>

namespace {

const QLatin1String kNoticeName("announcement");

// Null for other objects lets Qt go on to its other factories.
QAccessibleInterface* NoticeAccessible(const QString& /*className*/, QObject* object) {
    if (object->isWidgetType() && object->objectName() == kNoticeName) {
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Notification);
    }
    return nullptr;
}

QWidget* NoticeOf(QWidget* window) {
    auto* notice = window->findChild<QWidget*>(kNoticeName, Qt::FindDirectChildrenOnly);
    if (notice == nullptr) {
        static const bool installed = [] {
            QAccessible::installFactory(&NoticeAccessible);
            return true;
        }();
        (void)installed;
        notice = new QWidget(window);
        // The factory knows the widget by this name, so it must be set before the notice is first
        // shown.
        notice->setObjectName(kNoticeName);
        // One pixel under everything else, painting nothing: seen only by screen readers.
        notice->setGeometry(0, 0, 1, 1);
        notice->setFocusPolicy(Qt::NoFocus);
        notice->setAttribute(Qt::WA_TransparentForMouseEvents);
        notice->lower();
    }
    return notice;
}

}  // namespace

void Announce(QWidget* source, const QString& text) {
    QWidget* focus = QApplication::focusWidget();
    QWidget* notice = NoticeOf(focus != nullptr ? focus->window() : source->window());
    // show() does nothing on a visible widget, so without hiding it first a second announcement
    // would go unheard.
    notice->hide();
    notice->setAccessibleName(text);
    notice->show();
    notice->lower();
    if (const auto& handler = ScopedAnnouncementHandler::Current()) {
        handler(notice, text);
    }
}

// For a focused field holding "12", emptying it first selects from 2 back to 0.
void SetFieldText(QLineEdit* field, const QString& text) {
    const QString old = field->text();
    if (old == text) {
        return;
    }
    if (text.isEmpty() && field->hasFocus()) {
        // A backward selection puts the caret at the start without a caret move of its own.
        field->setSelection(static_cast<int>(old.size()), -static_cast<int>(old.size()));
    }
    field->setText(text);
}
