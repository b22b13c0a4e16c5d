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
    void emptiesOnLeeren();
    void rowsGetWhatFitsAndScreenReadersMore();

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
    rollFromTheKeyboard(1, {4});  // the main window rolls with the history open
    QCOMPARE(list()->model()->rowCount(), 1);
}

void TestHistory::listsEveryRollNewestFirst() {
    rollFromTheKeyboard(2, {6, 5, 2});
    rollFromTheKeyboard(1, {1});
    QCOMPARE(list()->model()->rowCount(), 2);
    const QString newest = list()->model()->index(0, 0).data().toString();
    const QString oldest = list()->model()->index(1, 0).data().toString();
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
    for (const QString& line : lines) {
        QVERIFY(line.contains(QLatin1String("W6")) && line.contains(QLatin1String("Erfolg")));
    }
    list()->selectionModel()->select(list()->model()->index(1, 0), QItemSelectionModel::Select);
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

void TestHistory::emptiesOnLeeren() {
    rollFromTheKeyboard(1, {2});
    QCOMPARE(list()->model()->rowCount(), 1);
    QTest::mouseClick(Control<QPushButton>(history_, "cmdClear"), Qt::LeftButton);
    QCOMPARE(list()->model()->rowCount(), 0);
    QVERIFY(main_->history().Entries().empty());
    rollFromTheKeyboard(1, {2});
    QCOMPARE(list()->model()->rowCount(), 1);
}

void TestHistory::rowsGetWhatFitsAndScreenReadersMore() {
    {
        ScopedDiceSeed seed(18);
        QVERIFY(ActivateAndWait(main_));
        auto* w6 = Control<QLineEdit>(main_, "txtAnzW6");
        w6->setText(QStringLiteral("200"));
        QTest::keyClick(w6, Qt::Key_Return);
    }
    const QModelIndex row = list()->model()->index(0, 0);
    const auto shownAt = [&](int width) {
        history_->resize(width, history_->height());
        QCoreApplication::processEvents();
        return row.data(Qt::DisplayRole).toString();
    };
    const QString spoken = row.data(Qt::AccessibleTextRole).toString();
    QVERIFY2(spoken.contains(QStringLiteral("… und 160 weitere")), qPrintable(spoken));
    QVERIFY(spoken.endsWith(QLatin1String("%")));

    const QString narrow = shownAt(400);
    const QString wide = shownAt(1000);
    QVERIFY(spoken.startsWith(wide) && wide.startsWith(narrow));
    QVERIFY2(narrow.size() < wide.size() && wide.size() < spoken.size(),
             qPrintable(QStringLiteral("%1 %2 %3").arg(narrow.size()).arg(wide.size()).arg(spoken.size())));
    // Still more than the row can show, so the row ends with "…" where it is cut.
    QVERIFY(list()->fontMetrics().horizontalAdvance(wide) > list()->viewport()->width());
    QVERIFY(row.data(Qt::ToolTipRole).toString().size() > spoken.size());
}

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
