// The window "Verlauf" driven through its real widgets: rolls listed newest first, copied,
// saved and emptied, while the main window goes on rolling.
#include <QAction>
#include <QClipboard>
#include <QListView>
#include <QTemporaryDir>
#include <QtTest>

#include "ui/filechooser.h"
#include "ui/historywindow.h"
#include "uitest.h"

class TestHistory : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }
    void init();
    void cleanup() {
        program_.reset();
        dir_.reset();
    }

    void opensOnceWithoutBlocking();
    void listsEveryRollNewestFirst();
    void copiesSelectedOrAll();
    void savesTheWholeListAsUtf8();
    void emptiesOnLeeren_data();
    void emptiesOnLeeren();

private:
    // Rolls `w6` W6 dice with the faces thrown, in the order they are thrown.
    void rollFromTheKeyboard(int w6, std::initializer_list<int> faces);
    QListView* list() const { return Control<QListView>(history_, "lstVerlauf"); }

    std::unique_ptr<ProgramDir> dir_;
    std::unique_ptr<Program> program_;
    MainWindow* main_ = nullptr;
    QPointer<HistoryWindow> history_;
};

void TestHistory::init() {
    dir_ = std::make_unique<ProgramDir>();
    program_ = dir_->start();
    main_ = program_->mainWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_));
    main_->findChild<QAction*>(QStringLiteral("mnuVerlauf"))->trigger();
    history_ = main_->historyWindow();
    QVERIFY(history_ != nullptr);
    QCOMPARE(history_->windowTitle(), QStringLiteral("Verlauf"));
}

void TestHistory::rollFromTheKeyboard(int w6Count, std::initializer_list<int> faces) {
    ScriptedDice dice;
    dice.throws(faces);
    QVERIFY(ActivateAndWait(main_));
    auto* w6 = Control<QLineEdit>(main_, "txtAnzW6");
    w6->setText(QString::number(w6Count));
    QTest::keyClick(w6, Qt::Key_Return);
    QVERIFY(dice.usedUpExactly());
}

void TestHistory::opensOnceWithoutBlocking() {
    main_->findChild<QAction*>(QStringLiteral("mnuVerlauf"))->trigger();
    QCOMPARE(main_->historyWindow(), history_.data());
    QVERIFY(!history_->isModal());
    rollFromTheKeyboard(1, {4});               // the main window rolls with the history open
    QCOMPARE(list()->model()->rowCount(), 2);  // the day's heading and the roll
}

void TestHistory::listsEveryRollNewestFirst() {
    rollFromTheKeyboard(2, {6, 5, 2});
    rollFromTheKeyboard(1, {1});
    QCOMPARE(list()->model()->rowCount(), 3);
    // The date shows once, over the day's rolls; each roll gives its time of day.
    QCOMPARE(list()->model()->index(0, 0).data().toString(),
             FromEngine(DayHeading(ToEngine(QDate::currentDate().toString(Qt::ISODate)))));
    QVERIFY(!(list()->model()->flags(list()->model()->index(0, 0)) & Qt::ItemIsSelectable));
    const QString newest = list()->model()->index(1, 0).data().toString();
    const QString oldest = list()->model()->index(2, 0).data().toString();
    QVERIFY2(newest.startsWith(QLatin1String("Wurf 2, ")), qPrintable(newest));
    QVERIFY(newest.contains(QLatin1String("Probe: 1 W6 + 0 Pool, MW 4")));
    QVERIFY(newest.contains(QLatin1String("Patzer")));
    QVERIFY2(oldest.contains(QLatin1String("W6: 11 (6+5), 2")), qPrintable(oldest));
    QVERIFY(oldest.contains(QLatin1String("1 Erfolg, 0 Einsen")));
    QVERIFY(oldest.contains(QLatin1String("so viele Erfolge oder mehr: 75,0 %")));
    QVERIFY(QRegularExpression(QStringLiteral("^Wurf 1, \\d\\d:\\d\\d:\\d\\d, "))
                .match(oldest)
                .hasMatch());
}

void TestHistory::copiesSelectedOrAll() {
    rollFromTheKeyboard(1, {3});
    rollFromTheKeyboard(1, {5});
    QVERIFY(ActivateAndWait(history_));
    list()->setFocus();
    list()->clearSelection();
    QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
    QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(QLatin1String("Wurf 2")));
    // Copied lines stand alone, so each carries its date.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    for (const QString& line : lines) {
        QVERIFY(line.contains(QLatin1String("W6")) && line.contains(QLatin1String("Erfolg")));
        QVERIFY2(line.contains(QLatin1String(", ") + today + QLatin1Char(' ')), qPrintable(line));
    }
    list()->selectionModel()->select(list()->model()->index(2, 0), QItemSelectionModel::Select);
    QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
    lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 1);
    QVERIFY(lines[0].startsWith(QLatin1String("Wurf 1")));
}

void TestHistory::savesTheWholeListAsUtf8() {
    rollFromTheKeyboard(1, {6, 1});
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("verlauf.txt"));
    ScopedFileChooser chooser([&path] { return path; });
    QTest::mouseClick(Control<QPushButton>(history_, "cmdSave"), Qt::LeftButton);
    const QString saved = QString::fromUtf8(ReadFile(path));
    QVERIFY2(saved.contains(QStringLiteral("W6: 7 (6+1)")), qPrintable(saved));
    QVERIFY(saved.endsWith(QLatin1Char('\n')));

    // A place that cannot take the file is told, and nothing half-written stays.
    MessageLog log;
    const QString bad = out.filePath(QStringLiteral("missing/verlauf.txt"));
    ScopedFileChooser badChooser([&bad] { return bad; });
    QTest::mouseClick(Control<QPushButton>(history_, "cmdSave"), Qt::LeftButton);
    QCOMPARE(log.messages.size(), 1);
    QVERIFY(log.messages[0].first.startsWith(
        QStringLiteral("Der Verlauf konnte nicht gespeichert werden.")));
    QCOMPARE(log.messages[0].second, QStringLiteral("Verlauf"));
}

void TestHistory::emptiesOnLeeren_data() {
    QTest::addColumn<bool>("byKey");
    QTest::addColumn<bool>("answer");
    QTest::newRow("click, Nein") << false << false;
    QTest::newRow("click, Ja") << false << true;
    QTest::newRow("Alt+L, Nein") << true << false;
    QTest::newRow("Alt+L, Ja") << true << true;
}

void TestHistory::emptiesOnLeeren() {
    QFETCH(bool, byKey);
    QFETCH(bool, answer);
    rollFromTheKeyboard(1, {2});
    rollFromTheKeyboard(1, {5});
    QCOMPARE(list()->model()->rowCount(), 3);
    QList<QPair<QString, QString>> asked;
    ScopedQuestionHandler questions([&](const QString& text, const QString& title) {
        asked.append({text, title});
        return answer;
    });
    if (byKey) {
        QVERIFY(ActivateAndWait(history_));
        QTest::keyClick(list(), Qt::Key_L, Qt::AltModifier);
    } else {
        QTest::mouseClick(Control<QPushButton>(history_, "cmdClear"), Qt::LeftButton);
    }
    QTRY_COMPARE(asked.size(), 1);  // an access key clicks the button a moment later
    QCOMPARE(asked[0].first, QStringLiteral("Den Verlauf leeren? 2 Würfe gehen verloren."));
    QCOMPARE(asked[0].second, QStringLiteral("Verlauf"));
    QCOMPARE(main_->history().Entries().size(), answer ? 0u : 2u);
    QCOMPARE(list()->model()->rowCount(), answer ? 0 : 3);
    rollFromTheKeyboard(1, {2});
    QCOMPARE(list()->model()->rowCount(), answer ? 2 : 4);
}

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
