#include "ui/fieldguard.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QTimer>
#include <utility>

FieldGuard::FieldGuard(QWidget* window, Validator validator)
    : QObject(window), window_(window), validator_(std::move(validator)) {
    qApp->installEventFilter(this);
    connect(qApp, &QApplication::focusChanged, this, &FieldGuard::onFocusChanged);
}

FieldGuard::~FieldGuard() {
    qApp->removeEventFilter(this);
}

void FieldGuard::addField(QLineEdit* field) {
    fields_.append(field);
}

bool FieldGuard::isMine(QWidget* widget) const {
    return widget != nullptr && widget->window() == window_;
}

QLineEdit* FieldGuard::fieldOf(QWidget* widget) const {
    for (QLineEdit* field : fields_) {
        if (field == widget) {
            return field;
        }
    }
    return nullptr;
}

bool FieldGuard::validateCurrent() {
    if (current_ == nullptr || validating_) {
        return true;
    }
    validating_ = true;  // the validator's message box must not validate again
    const bool accepted = validator_(fieldOf(current_));
    validating_ = false;
    return accepted;
}

bool FieldGuard::isLeaving() const {
    // The field is being left while it has the focus, and also while the focus visits the
    // window's menu bar on the way: a tap on Alt, or a menu opened and closed with Escape.
    if (current_ == nullptr) {
        return false;
    }
    QWidget* focus = QApplication::focusWidget();
    return focus == current_ || (isMine(focus) && qobject_cast<QMenuBar*>(focus) != nullptr);
}

void FieldGuard::startAfresh() {
    afresh_ = current_ != nullptr;
}

bool FieldGuard::startsEntry(QEvent* event) {
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            return true;
        case QEvent::InputMethod:
            return !static_cast<QInputMethodEvent*>(event)->commitString().isEmpty();
        case QEvent::KeyPress: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete ||
                key->matches(QKeySequence::Paste) || key->matches(QKeySequence::Cut)) {
                return true;
            }
            const bool command = (key->modifiers() &
                                  (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0;
            return !command && !key->text().isEmpty() && key->text().at(0).isPrint();
        }
        default:
            return false;
    }
}

bool FieldGuard::eventFilter(QObject* watched, QEvent* event) {
    if (!watched->isWidgetType() || !isLeaving()) {
        return false;
    }
    if (afresh_ && watched == current_ && startsEntry(event)) {
        afresh_ = false;
        // Entered once more; the click or key then goes on to the emptied field.
        emit entered(fieldOf(current_));
        return false;
    }
    auto* widget = static_cast<QWidget*>(watched);
    switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick: {
            const bool takesFocus = isMine(widget) && widget != current_ && widget->isEnabled() &&
                                    (widget->focusPolicy() & Qt::ClickFocus) != 0;
            if (!takesFocus) {
                return false;
            }
            // The move this click would make may already have been refused a moment ago.
            return refusedJustNow_ || !validateCurrent();
        }
        case QEvent::KeyPress: {
            const int key = static_cast<QKeyEvent*>(event)->key();
            const bool tab = key == Qt::Key_Tab || key == Qt::Key_Backtab;
            return tab && widget == QApplication::focusWidget() && !validateCurrent();
        }
        default:
            return false;
    }
}

void FieldGuard::onFocusChanged(QWidget* /*old*/, QWidget* now) {
    if (!isMine(now) || qobject_cast<QMenuBar*>(now) != nullptr) {
        return;  // another window, a message box or the menus: the field keeps its place
    }
    // A focus move the event filter did not see (set by the program) still validates; a refusal
    // then puts the focus back.
    if (current_ != nullptr && now != current_ && !validateCurrent()) {
        current_->setFocus(Qt::OtherFocusReason);
        // A click that set the focus first still delivers its press: one refusal, one message.
        refusedJustNow_ = true;
        QTimer::singleShot(0, this, [this] { refusedJustNow_ = false; });
        return;
    }
    QLineEdit* field = fieldOf(now);
    if (field == current_.data()) {
        return;  // back in the same field after a message box or another window
    }
    afresh_ = false;
    current_ = field;
    if (field != nullptr) {
        emit entered(field);
    }
}
