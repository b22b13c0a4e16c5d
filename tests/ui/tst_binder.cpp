// The window binder every window copies its controls through: which state goes where, what is
// left alone, and the field events it runs the table's handlers for.
#include <QCheckBox>
#include <QtTest>
#include <vector>

#include "ui/windowbinder.h"
#include "uitest.h"

namespace {

// What a table holds of a small window's controls.
struct Table {
    std::string first;
    std::string second;
    bool checked = false;
    bool enabled = false;
};

// A window of two fields, a check box and a button, bound to a Table.
struct BoundWindow {
    QWidget window;
    QLineEdit* first = new QLineEdit(&window);
    QLineEdit* second = new QLineEdit(&window);
    QCheckBox* box = new QCheckBox(&window);
    QPushButton* button = new QPushButton(&window);
    Table table;
    WindowBinder* binder = new WindowBinder(&window);
    int shown = 0;

    BoundWindow() {
        second->move(0, 30);
        box->move(0, 60);
        button->move(0, 90);
        binder->bindText(first, table.first);
        binder->bindText(second, table.second);
        binder->bindChecked(box, table.checked);
        binder->bindEnabled(button, table.enabled);
        binder->onCopyOut([this] { ++shown; });
    }
};

}  // namespace

class TestBinder : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }
    void handlerSeesTheControlsAndTheControlsShowItsChanges();
    void unchangedTextKeepsTheCursor();
    void fieldEventsRunWithTheFieldsPlace();
};

void TestBinder::handlerSeesTheControlsAndTheControlsShowItsChanges() {
    BoundWindow w;
    w.first->setText(QStringLiteral("Würfel"));
    w.second->setText(QStringLiteral("7"));
    w.box->setChecked(true);
    w.button->setEnabled(false);
    bool ran = false;
    w.binder->run([&] {
        ran = true;
        QCOMPARE(w.table.first, std::string("W\xC3\xBCrfel"));  // UTF-8 for the core
        QCOMPARE(w.table.second, std::string("7"));
        QVERIFY(w.table.checked);
        QVERIFY(!w.table.enabled);
        QCOMPARE(w.shown, 0);
        w.table.first = "Pool";
        w.table.second.clear();
        w.table.checked = false;
        w.table.enabled = true;
    });
    QVERIFY(ran);
    QCOMPARE(w.first->text(), QStringLiteral("Pool"));
    QCOMPARE(w.second->text(), QString());
    QVERIFY(!w.box->isChecked());
    QVERIFY(w.button->isEnabled());
    QCOMPARE(w.shown, 1);  // what the window shows besides its controls follows every copy out
    w.binder->copyOut();
    QCOMPARE(w.shown, 2);
}

void TestBinder::unchangedTextKeepsTheCursor() {
    // A field the player types in is copied out after every key: writing the same text again
    // would throw the cursor to the end.
    BoundWindow w;
    w.first->setText(QStringLiteral("123"));
    w.first->setCursorPosition(1);
    int changes = 0;
    connect(w.first, &QLineEdit::textChanged, [&changes] { ++changes; });
    w.binder->run([] {});
    QCOMPARE(w.first->cursorPosition(), 1);
    QCOMPARE(changes, 0);
}

void TestBinder::fieldEventsRunWithTheFieldsPlace() {
    BoundWindow w;
    std::vector<std::size_t> entered;
    bool refuseSecond = true;
    w.binder->guardFields(
        [&](std::size_t index) {
            entered.push_back(index);
            w.table.checked = true;  // a change by the handler reaches the controls
        },
        [&](std::size_t index) {
            if (index == 1 && refuseSecond) {
                w.table.second = "0";
                return false;
            }
            return true;
        });
    w.window.show();
    QVERIFY(ActivateAndWait(&w.window));
    w.first->setFocus();
    QTRY_COMPARE(entered, std::vector<std::size_t>{0});
    QVERIFY(w.box->isChecked());

    QTest::keyClick(w.first, Qt::Key_Tab);
    QTRY_COMPARE(entered, (std::vector<std::size_t>{0, 1}));
    QCOMPARE(QApplication::focusWidget(), w.second);
    w.second->setText(QStringLiteral("x"));
    QTest::keyClick(w.second, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), w.second);  // refused: the focus stays
    QCOMPARE(w.second->text(), QStringLiteral("0"));  // and the validator's text shows
    refuseSecond = false;
    QTest::mouseClick(w.first, Qt::LeftButton);
    QTRY_COMPARE(QApplication::focusWidget(), w.first);
    QCOMPARE(entered, (std::vector<std::size_t>{0, 1, 0}));
}

QTEST_MAIN(TestBinder)
#include "tst_binder.moc"
