#pragma once

// What the window tests share: a started program in a temporary directory, scripted dice,
// captured messages and lookups of controls by name.

#include <QAction>
#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QLocale>
#include <QPair>
#include <QPointer>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <initializer_list>
#include <memory>

#include "common/scripted_dice.h"
#include "ui/enginetext.h"
#include "ui/fonts.h"
#include "ui/mainwindow.h"
#include "ui/program.h"
#include "ui/showmessage.h"

// Messages that would have been shown, as (text, title).
class MessageLog {
public:
    MessageLog()
        : handler_([this](const QString& text, const QString& title) {
              messages.append({text, title});
          }) {}
    QList<QPair<QString, QString>> messages;

private:
    ScopedMessageHandler handler_;
};

// German number format, so "2,5" is a number; the program's fonts.
inline void PrepareUiTests() {
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    ApplyProgramLook();
}

template <typename T = QWidget>
T* Control(const QWidget* window, const char* name) {
    return window->findChild<T*>(QLatin1String(name));
}

// A member of a control array such as cmdAddW6(2).
template <typename T = QPushButton>
T* Control(const QWidget* window, const char* name, int index) {
    for (T* control : window->findChildren<T*>(QLatin1String(name))) {
        if (control->property("index").toInt() == index) {
            return control;
        }
    }
    return nullptr;
}

inline void WriteFile(const QString& path, const QByteArray& bytes) {
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

inline QByteArray ReadFile(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Types `text` key by key; characters without a key of their own arrive as typed text.
inline void TypeText(QWidget* widget, const QString& text) {
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c.unicode() < 0x80) {
            QTest::keyClick(widget, c.toLatin1());
            continue;
        }
        const int units = c.isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, units),
                            Qt::NoModifier);
        i += units - 1;
    }
}

// A fresh directory for the program and its settings file, one for each test function.
class ProgramDir {
public:
    [[nodiscard]] QString settingsFile() const {
        return dir_.filePath(QStringLiteral("trevask_dice.dat"));
    }
    // Writes the settings file first, unless `settings` is null, and starts the program here.
    [[nodiscard]] std::unique_ptr<Program> start(const QByteArray& settings = {}) const {
        if (!settings.isNull()) {
            WriteFile(settingsFile(), settings);
        }
        auto program = std::make_unique<Program>(SettingsPlace{ToEngine(settingsFile()), {}});
        program->start();
        return program;
    }

private:
    QTemporaryDir dir_;
};

// Waits until the program's settings writer has tried every change, and shows what it told.
inline bool SettleWrites(Program& program) {
    const bool written = program.settingsWriter().WaitUntilWritten(std::chrono::seconds(60));
    QCoreApplication::sendPostedEvents();  // its message, posted to this thread
    return written;
}

// Starts the program with `settings` and opens the window of the menu item, both active.
template <typename Window>
Window* StartAndOpen(const ProgramDir& dir, std::unique_ptr<Program>& program,
                     const QByteArray& settings, const char* menuItem,
                     Window* (MainWindow::*window)() const);

// The main window finishes starting after its first paint: the icon and the result view that is
// not in front follow it.
inline bool WaitUntilStarted(MainWindow* main) {
    return QTest::qWaitFor(
        [main] { return main->findChild<QWidget*>(QStringLiteral("fraResultsBoth")) != nullptr; });
}

// A dialog counts as active as soon as its parent is; wait until it really holds the focus.
inline bool ActivateAndWait(QWidget* window) {
    window->activateWindow();
    return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; });
}

// The access keys of a window's buttons and labels, lower case, in the order found.
inline QString AccessKeysOf(const QWidget* window) {
    QString keys;
    const auto add = [&keys](const QString& caption) {
        const qsizetype amp = caption.indexOf(QLatin1Char('&'));
        if (amp >= 0 && amp + 1 < caption.size()) {
            keys += caption[amp + 1].toLower();
        }
    };
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        add(button->text());
    }
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        add(label->text());
    }
    return keys;
}

// A click, or with `twice` a double click, on a cell of a list.
inline void ClickCell(QTableWidget* table, int row, int column, bool twice = false) {
    const QPoint at = table->visualRect(table->model()->index(row, column)).center();
    // A double click is a click and then the second press, as the mouse sends it.
    QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, at);
    if (twice) {
        QTest::mouseDClick(table->viewport(), Qt::LeftButton, {}, at);
    }
}

// The texts of a list's rows, cells joined by " | ".
inline QStringList RowTexts(const QTableWidget* table) {
    QStringList rows;
    for (int row = 0; row < table->rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < table->columnCount(); ++column) {
            const QTableWidgetItem* item = table->item(row, column);
            cells << (item != nullptr ? item->text() : QString());
        }
        rows << cells.join(QStringLiteral(" | "));
    }
    return rows;
}

// Types `text` over what the open cell editor holds and ends the edit with Enter, which a list
// takes only once its events have run.
inline void EndEdit(const QString& text) {
    QPointer<QWidget> editor = QApplication::focusWidget();
    QTest::keyClick(editor, Qt::Key_A, Qt::ControlModifier);
    TypeText(editor, text);
    QTest::keyClick(editor, Qt::Key_Return);
    QVERIFY(QTest::qWaitFor([&editor] { return editor == nullptr || !editor->hasFocus(); }));
}

template <typename Window>
Window* StartAndOpen(const ProgramDir& dir, std::unique_ptr<Program>& program,
                     const QByteArray& settings, const char* menuItem,
                     Window* (MainWindow::*window)() const) {
    program = dir.start(settings);
    MainWindow* main = program->mainWindow();
    if (main == nullptr || !ActivateAndWait(main)) {
        return nullptr;
    }
    main->findChild<QAction*>(QLatin1String(menuItem))->trigger();
    Window* opened = (main->*window)();
    return opened != nullptr && ActivateAndWait(opened) ? opened : nullptr;
}
