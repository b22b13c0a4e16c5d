// The program on whatever platform Qt was given: it shows its window, rolls through clicks alone
// (a compositor without a keyboard, such as a headless Weston, activates no window) and lists the
// roll in Verlauf. tools/wayland-check.sh runs it under Wayland.
#include <QAction>
#include <QLabel>
#include <QListView>
#include <QtTest>

#include "ui/historywindow.h"
#include "uitest.h"

class TestPlatform : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }
    void startsAndRollsByClicks();
};

void TestPlatform::startsAndRollsByClicks() {
    ProgramDir dir;
    std::unique_ptr<Program> program = dir.start();
    MainWindow* main = program->mainWindow();
    QVERIFY(main != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(main));
    QTest::mouseClick(Control(main, "cmdAddW6", 3), Qt::LeftButton);
    QCOMPARE(Control<QLineEdit>(main, "txtAnzW6")->text(), QStringLiteral("3"));
    ScriptedDice dice;
    dice.throws({6, 2, 5, 1});
    QTest::mouseClick(Control<QPushButton>(main, "cmdRoll"), Qt::LeftButton);
    QVERIFY(dice.usedUpExactly());
    QCOMPARE(Control<QLabel>(main, "lblResultsTotal")->text(), QStringLiteral("8, 5, 1"));
    QCOMPARE(Control<QLabel>(main, "lblSuccessTotal")->text(), QStringLiteral("2"));
    QVERIFY(Control<QPushButton>(main, "cmdRollKarma")->isEnabled());

    main->findChild<QAction*>(QStringLiteral("mnuVerlauf"))->trigger();
    HistoryWindow* history = main->historyWindow();
    QVERIFY(history != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(history));
    const QString line =
        Control<QListView>(history, "lstVerlauf")->model()->index(1, 0).data().toString();
    QVERIFY2(line.contains(QLatin1String("Probe: 3 W6 + 0 Pool, MW 4")), qPrintable(line));
}

QTEST_MAIN(TestPlatform)
#include "tst_platform.moc"
