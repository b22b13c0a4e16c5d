#pragma once

// How every window meets its table: each handler copies the controls' states into the table
// (copyIn), calls one of the table's handlers, and copies the states back (copyOut). The binder
// holds which control shows which state, so a window only names the pairs once. It also gives
// the window's entry fields their "entered" and "validate" events (FieldGuard) and runs the
// table's handler for them, with the field told by its place in the order the fields were bound.

#include <QObject>
#include <functional>
#include <string>
#include <vector>

class FieldGuard;
class QAbstractButton;
class QLineEdit;
class QWidget;

class WindowBinder : public QObject {
    Q_OBJECT

public:
    explicit WindowBinder(QWidget* window);

    // A field's text both ways. Only a text that changed is written back, so the cursor of a
    // field the player types in stays where it is.
    void bindText(QLineEdit* field, std::string& text);
    // A check box's state both ways.
    void bindChecked(QAbstractButton* box, bool& checked);
    // A control's enabled state both ways.
    void bindEnabled(QWidget* control, bool& enabled);
    // What the window shows of the table besides its controls (results, views, odds), after
    // every copyOut.
    void onCopyOut(std::function<void()> show);

    // Gives the bound fields, in the order bound, the guard's two events: `entered` and
    // `validate` run inside run(); a validation that returns false keeps the focus.
    void guardFields(std::function<void(std::size_t index)> entered,
                     std::function<bool(std::size_t index)> validate);

    // The field the focus is in counts as entered again at the next click or key that edits it
    // (FieldGuard::startAfresh).
    void startFieldAfresh();

    void run(const std::function<void()>& handler);
    void copyIn();
    void copyOut();

    // The place of a bound field in the order bound.
    [[nodiscard]] std::size_t indexOf(const QLineEdit* field) const;
    [[nodiscard]] QLineEdit* field(std::size_t index) const { return fields_[index].field; }

private:
    struct TextBinding {
        QLineEdit* field;
        std::string* text;
    };
    struct FlagBinding {
        QWidget* control;
        bool* flag;
        bool checkBox;
    };

    QWidget* window_;
    std::vector<TextBinding> fields_;
    std::vector<FlagBinding> flags_;
    std::vector<std::function<void()>> shows_;
    FieldGuard* guard_ = nullptr;
};
