/*
 * Keeps pairs of a control and a table variable and carries their states across around each
 * handler. Button clicks, edits and the guard's events can all go through run(), so a handler
 * works on what the controls show and its results appear at once. Fields are known to the table by
 * their binding order.
 */
#include "ui/windowbinder.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <utility>

#include "ui/announce.h"
#include "ui/enginetext.h"
#include "ui/fieldguard.h"

WindowBinder::WindowBinder(QWidget* window) : QObject(window), window_(window) {}

// Just the address is kept, so the string must stay in place for as long as the binder may copy.
void WindowBinder::bindText(QLineEdit* field, std::string& text) {
    fields_.push_back({field, &text});
}

// The true marks the control as a button, which is what makes the static_cast in copyIn and
// copyOut valid.
void WindowBinder::bindChecked(QAbstractButton* box, bool& checked) {
    flags_.push_back({box, &checked, true});
}

void WindowBinder::bindEnabled(QWidget* control, bool& enabled) {
    flags_.push_back({control, &enabled, false});
}

void WindowBinder::onCopyOut(std::function<void()> show) {
    shows_.push_back(std::move(show));
}

void WindowBinder::guardFields(std::function<void(std::size_t index)> entered,
                               std::function<bool(std::size_t index)> validate) {
    guard_ = new FieldGuard(window_, [this, validate = std::move(validate)](QLineEdit* field) {
        bool accepted = true;
        run([&] { accepted = validate(indexOf(field)); });
        return accepted;
    });
    // Fields bound after this call are still copied but get no guard events, so bind them all
    // first.
    for (const TextBinding& binding : fields_) {
        guard_->addField(binding.field);
    }
    connect(guard_, &FieldGuard::entered, this,
            [this, entered = std::move(entered)](QLineEdit* field) {
                run([&] { entered(indexOf(field)); });
            });
}

void WindowBinder::startFieldAfresh() {
    if (guard_ != nullptr) {
        guard_->startAfresh();
    }
}

void WindowBinder::run(const std::function<void()>& handler) {
    copyIn();
    handler();
    copyOut();
}

void WindowBinder::copyIn() {
    for (const TextBinding& binding : fields_) {
        *binding.text = ToEngine(binding.field->text());
    }
    for (const FlagBinding& binding : flags_) {
        *binding.flag = binding.checkBox
                            ? static_cast<QAbstractButton*>(binding.control)->isChecked()
                            : binding.control->isEnabled();
    }
}

void WindowBinder::copyOut() {
    for (const TextBinding& binding : fields_) {
        SetFieldText(binding.field, FromEngine(*binding.text));
    }
    for (const FlagBinding& binding : flags_) {
        if (binding.checkBox) {
            // setChecked() may emit toggled but not clicked, so a handler connected to clicked is
            // not started by the copying.
            static_cast<QAbstractButton*>(binding.control)->setChecked(*binding.flag);
        } else {
            binding.control->setEnabled(*binding.flag);
        }
    }
    // Runs last, in order of registration, when the controls already show the table's new state.
    for (const auto& show : shows_) {
        show();
    }
}

std::size_t WindowBinder::indexOf(const QLineEdit* field) const {
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        if (fields_[i].field == field) {
            return i;
        }
    }
    // An unbound field gives 0 too, like the first field; the guard passes on only bound ones.
    return 0;
}
