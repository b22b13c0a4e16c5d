// Verlauf and Statistiken, the main window's companions: windows of their own that stand beside
// the main window, keep their place for the run, and pass the main window's keys on to it.
#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QScreen>
#include <QWindow>
#include <QtTest>

#include "ui/historywindow.h"
#include "ui/placement.h"
#include "ui/statswindow.h"
#include "uitest.h"

class TestCompanions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }
    void init() { dir_ = std::make_unique<ProgramDir>(); }
    void cleanup() {
        program_.reset();
        dir_.reset();
    }

    void placeBesideTakesTheFirstSideWithRoom_data();
    void placeBesideTakesTheFirstSideWithRoom();
    void companionsAreWindowsOfTheirOwn_data();
    void companionsAreWindowsOfTheirOwn();
    void companionsOpenBesideAndKeepTheirPlace_data();
    void companionsOpenBesideAndKeepTheirPlace();
    void accessKeysRepeatNoneOfTheMainWindow();
    void keysWorkFromCompanionsAsFromTheMainWindow_data();
    void keysWorkFromCompanionsAsFromTheMainWindow();

private:
    void start();
    QWidget* openCompanion(const QString& item);

    std::unique_ptr<ProgramDir> dir_;
    std::unique_ptr<Program> program_;
    MainWindow* main_ = nullptr;
};

void TestCompanions::start() {
    program_ = dir_->start("[Initiative]\nReaktion=3\nIniwuerfel=2\n");
    main_ = program_->mainWindow();
    QVERIFY(main_ != nullptr);
    QVERIFY(ActivateAndWait(main_));
}

QWidget* TestCompanions::openCompanion(const QString& item) {
    main_->findChild<QAction*>(item)->trigger();
    if (item == QLatin1String("mnuVerlauf")) {
        return main_->historyWindow();
    }
    return main_->statsWindow();
}

void TestCompanions::placeBesideTakesTheFirstSideWithRoom_data() {
    QTest::addColumn<QRect>("screen");
    QTest::addColumn<QRect>("main");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QRect>("expected");
    const QRect wide(0, 0, 1920, 1080);
    const QRect square(0, 0, 1280, 1024);
    const QSize verlauf(620, 320);
    QTest::newRow("right, lined up with the top")
        << wide << QRect(100, 100, 315, 410) << verlauf << QRect(423, 100, 620, 320);
    QTest::newRow("left when the right is short")
        << wide << QRect(1500, 100, 315, 410) << verlauf << QRect(872, 100, 620, 320);
    // The main window centred on 1280 x 1024, as the program opens it: Verlauf fits whole on
    // no side, and gives up a little height to stand below, where the room is largest.
    QTest::newRow("below, a little lower, with no side whole")
        << square << QRect(483, 307, 315, 410) << verlauf << QRect(483, 725, 620, 299);
    QTest::newRow("below, slid left to stay on the screen")
        << square << QRect(700, 100, 315, 410) << QSize(800, 300) << QRect(480, 518, 800, 300);
    QTest::newRow("above when below is short")
        << square << QRect(483, 600, 315, 410) << verlauf << QRect(483, 272, 620, 320);
    QTest::newRow("right, slid up to stay on the screen")
        << wide << QRect(100, 900, 315, 170) << QSize(169, 300) << QRect(423, 780, 169, 300);
    QTest::newRow("a screen not at the origin")
        << QRect(1920, 0, 1280, 1024) << QRect(2403, 307, 315, 410) << QSize(169, 281)
        << QRect(2726, 307, 169, 281);
    QTest::newRow("no room anywhere: as little over the main window as can be")
        << QRect(0, 0, 800, 600) << QRect(243, 105, 315, 390) << verlauf
        << QRect(180, 280, 620, 320);
}

void TestCompanions::placeBesideTakesTheFirstSideWithRoom() {
    QFETCH(QRect, screen);
    QFETCH(QRect, main);
    QFETCH(QSize, size);
    QFETCH(QRect, expected);
    const QRect place = PlaceBeside(screen, main, size, size / 2);
    QCOMPARE(place, expected);
    QVERIFY(screen.contains(place));
}

void TestCompanions::companionsAreWindowsOfTheirOwn_data() {
    QTest::addColumn<QString>("item");
    QTest::newRow("Verlauf") << "mnuVerlauf";
    QTest::newRow("Statistiken") << "mnuStatistiken";
}

void TestCompanions::companionsAreWindowsOfTheirOwn() {
    QFETCH(QString, item);
    start();
    QPointer<QWidget> window = openCompanion(item);
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    // A dialog of the main window, or any window it is transient for, stays in front of it.
    QVERIFY(window->parentWidget() == nullptr);
    QCOMPARE(window->windowType(), Qt::Window);
    QVERIFY(window->windowHandle()->transientParent() == nullptr);
    QVERIFY(!window->isModal());
    // It still goes with the main window.
    main_->close();
    QTRY_VERIFY(window == nullptr || !window->isVisible());
    program_.reset();
    QVERIFY(window == nullptr);
}

void TestCompanions::companionsOpenBesideAndKeepTheirPlace_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<QPoint>("mainAt");
    QTest::addColumn<bool>("resizable");
    // The offscreen screen is 800 x 800: Statistiken has room right of the centred main
    // window, the wide Verlauf only below one that stands at the top.
    QTest::newRow("Statistiken") << "mnuStatistiken" << QPoint(-1, -1) << false;
    QTest::newRow("Verlauf") << "mnuVerlauf" << QPoint(0, 0) << true;
}

void TestCompanions::companionsOpenBesideAndKeepTheirPlace() {
    QFETCH(QString, item);
    QFETCH(QPoint, mainAt);
    QFETCH(bool, resizable);
    start();
    if (mainAt != QPoint(-1, -1)) {
        main_->move(mainAt);
    }
    QWidget* window = openCompanion(item);
    QVERIFY(window != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    const QRect screen = main_->screen()->availableGeometry();
    QVERIFY2(!window->frameGeometry().intersects(main_->frameGeometry()),
             qPrintable(QStringLiteral("%1 over the main window at %2")
                            .arg(window->objectName())
                            .arg(window->x())));
    QVERIFY(screen.contains(window->frameGeometry()));

    // Moved and, where it can be, resized by the player, then closed and opened again.
    const QPoint movedTo(20, 30);
    window->move(movedTo);
    const QSize size = resizable ? window->size() + QSize(40, 60) : window->size();
    window->resize(size);
    QPointer<QWidget> closing = window;
    window->close();
    QTRY_VERIFY(closing == nullptr);
    window = openCompanion(item);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QCOMPARE(window->pos(), movedTo);
    QCOMPARE(window->size(), size);

    // Only for this run: a new start opens it beside the main window again.
    program_.reset();
    start();
    if (mainAt != QPoint(-1, -1)) {
        main_->move(mainAt);
    }
    window = openCompanion(item);
    QVERIFY(QTest::qWaitForWindowExposed(window));
    QVERIFY(!window->frameGeometry().intersects(main_->frameGeometry()));
}

namespace {

// The letters after "&" in a window's buttons and labels, and, for the main window, in its
// menu bar.
QString AccessKeys(const QWidget* window) {
    QStringList texts;
    for (const QAbstractButton* button : window->findChildren<QAbstractButton*>()) {
        texts << button->text();
    }
    for (const QLabel* label : window->findChildren<QLabel*>()) {
        texts << label->text();
    }
    for (const QGroupBox* box : window->findChildren<QGroupBox*>()) {
        texts << box->title();
    }
    if (const auto* main = qobject_cast<const QMainWindow*>(window)) {
        for (const QAction* menu : main->menuBar()->actions()) {
            texts << menu->text();
        }
    }
    QString keys;
    for (const QString& text : texts) {
        const qsizetype amp = text.indexOf(QRegularExpression(QStringLiteral("&[^&]")));
        if (amp >= 0) {
            keys += text[amp + 1].toLower();
        }
    }
    return keys;
}

}  // namespace

void TestCompanions::accessKeysRepeatNoneOfTheMainWindow() {
    start();
    const QString mainKeys = AccessKeys(main_);
    for (const QChar key : {u'a', u'w', u'h', u'i', u'k'}) {
        QVERIFY2(mainKeys.contains(key), qPrintable(mainKeys));
    }
    for (const char* item : {"mnuVerlauf", "mnuStatistiken"}) {
        QWidget* window = openCompanion(QLatin1String(item));
        QVERIFY(window != nullptr);
        const QString keys = AccessKeys(window);
        QVERIFY2(keys.size() >= 4, qPrintable(keys));
        for (const QChar key : keys) {
            QVERIFY2(!mainKeys.contains(key),
                     qPrintable(window->objectName() + QStringLiteral(": ") + key));
            QVERIFY2(keys.count(key) == 1,
                     qPrintable(window->objectName() + QStringLiteral(" twice: ") + key));
        }
    }
}

void TestCompanions::keysWorkFromCompanionsAsFromTheMainWindow_data() {
    QTest::addColumn<QString>("item");
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    struct Key {
        QString name;
        int key;
        int modifiers;
    };
    QList<Key> keys;
    const QPair<QString, int> groups[] = {{QString(), int(Qt::NoModifier)},
                                          {QStringLiteral("Shift+"), int(Qt::ShiftModifier)},
                                          {QStringLiteral("Ctrl+"), int(Qt::ControlModifier)}};
    for (const auto& [prefix, modifiers] : groups) {
        for (int n = 1; n <= 9; ++n) {
            keys.append({prefix + QStringLiteral("F%1").arg(n), Qt::Key_F1 + n - 1, modifiers});
        }
    }
    keys.append({QStringLiteral("Alt+I"), Qt::Key_I, int(Qt::AltModifier)});
    keys.append({QStringLiteral("Alt+K"), Qt::Key_K, int(Qt::AltModifier)});
    keys.append({QStringLiteral("Return"), Qt::Key_Return, int(Qt::NoModifier)});
    keys.append({QStringLiteral("keypad Enter"), Qt::Key_Enter, int(Qt::KeypadModifier)});
    for (const char* item : {"mnuVerlauf", "mnuStatistiken"}) {
        for (const Key& key : keys) {
            QTest::addRow("%s %s", item + 3, qPrintable(key.name))
                << QString::fromLatin1(item) << key.key << key.modifiers;
        }
    }
}

namespace {

// What a key can change in the main window: the fields, Karma, the result panel and the
// history.
QStringList MainState(const MainWindow* main) {
    QStringList state;
    for (const char* name : {"txtAnzW6", "txtPool", "txtMW", "txtUDSides", "txtUDCount"}) {
        state << Control<QLineEdit>(main, name)->text();
    }
    state << QString::number(Control<QPushButton>(main, "cmdRollKarma")->isEnabled());
    for (const char* name : {"lblResultsTotal", "lblSuccessTotal", "lblOnesTotal"}) {
        state << Control<QLabel>(main, name)->text();
    }
    state << QString::number(main->history().Entries().size());
    return state;
}

}  // namespace

void TestCompanions::keysWorkFromCompanionsAsFromTheMainWindow() {
    QFETCH(QString, item);
    QFETCH(int, key);
    QFETCH(int, modifiers);
    // The same start each time: a roll of 3 W6 and 1 pool die against MW 5, so Karma is on.
    // The same start each time: a roll of 12 W6 and 11 pool dice against MW 11, so Karma is on
    // and every function key changes its field.
    const auto prepare = [this] {
        start();
        Control<QLineEdit>(main_, "txtAnzW6")->setText(QStringLiteral("12"));
        Control<QLineEdit>(main_, "txtPool")->setText(QStringLiteral("11"));
        Control<QLineEdit>(main_, "txtMW")->setText(QStringLiteral("11"));
        ScriptedDice dice;
        dice.throws({5, 2, 1, 6, 5, 3, 4, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 1, 2});
        Control<QPushButton>(main_, "cmdRoll")->click();
    };
    // Enough dice for any of the keys. A button's access key clicks it a moment later.
    std::unique_ptr<ScriptedDice> dice;
    const auto press = [&](QWidget* window, const QStringList& before) {
        dice.reset();
        dice = std::make_unique<ScriptedDice>();
        dice->throws({4, 6, 2, 5, 3, 1, 4, 2, 5, 3, 1, 4, 2, 5, 3, 1, 4, 2, 5, 3, 1, 4, 2});
        QTest::keyClick(window->focusWidget() != nullptr ? window->focusWidget() : window,
                        Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        return QTest::qWaitFor([&] { return MainState(main_) != before; });
    };

    prepare();
    const QStringList before = MainState(main_);
    QVERIFY2(press(main_, before), "the key does nothing in the main window");
    const QStringList fromMain = MainState(main_);
    program_.reset();

    prepare();
    QWidget* window = openCompanion(item);
    QVERIFY(window != nullptr);
    QVERIFY(ActivateAndWait(window));
    QCOMPARE(MainState(main_), before);
    QVERIFY2(press(window, before), "the key does nothing from the window");
    QCOMPARE(MainState(main_), fromMain);
    QVERIFY(window->isVisible());
}

QTEST_MAIN(TestCompanions)
#include "tst_companions.moc"
