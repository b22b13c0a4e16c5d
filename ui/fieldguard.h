#pragma once

// Gives a window's entry fields the two events its handlers are written against:
//  - "entered": the focus moved to a field from elsewhere in the window (not when the window
//    becomes active again after a message box or another window);
//  - "validate": before the focus leaves a field by Tab or by a click on something that takes
//    the focus. A validator that says no keeps the focus and cancels the Tab or the click.
// A visit of the focus to the menu bar does not count as leaving: the field is validated when
// the focus goes on from there to another control. Enter and menu shortcuts move no focus, so
// they validate nothing.
// After a roll the focus is still in the field it was in. startAfresh() makes the next click
// into that field, or the next key that edits it, count as entering it once more, so that a
// new number does not run on from the one just rolled.

#include <QList>
#include <QObject>
#include <QPointer>
#include <functional>

class QLineEdit;
class QWidget;

class FieldGuard : public QObject {
    Q_OBJECT

public:
    using Validator = std::function<bool(QLineEdit* field)>;

    FieldGuard(QWidget* window, Validator validator);
    ~FieldGuard() override;

    void addField(QLineEdit* field);

    // The field the focus is in is entered again by the first click or editing key in it, unless
    // the focus moves elsewhere first.
    void startAfresh();

signals:
    void entered(QLineEdit* field);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void onFocusChanged(QWidget* old, QWidget* now);
    [[nodiscard]] bool isMine(QWidget* widget) const;
    [[nodiscard]] QLineEdit* fieldOf(QWidget* widget) const;
    [[nodiscard]] bool validateCurrent();
    [[nodiscard]] bool isLeaving() const;
    // Whether the event, reaching the field, starts a new entry in it: a click, or a key that
    // types, deletes or pastes.
    [[nodiscard]] static bool startsEntry(QEvent* event);

    QWidget* window_;
    Validator validator_;
    QList<QLineEdit*> fields_;
    // The field the focus is in, as far as this window goes. Held as a plain widget: events
    // still arrive while a field is half destroyed.
    QPointer<QWidget> current_;
    bool validating_ = false;
    bool refusedJustNow_ = false;
    bool afresh_ = false;
};
