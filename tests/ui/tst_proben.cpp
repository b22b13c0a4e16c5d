// The window "Proben": the main window's fields saved as a named test, chosen again by click,
// Enter, double click or Alt+1 … Alt+9, and kept in the settings file.
#include <algorithm>

#include <QAction>
#include <QMenuBar>
#include <QTableWidget>
#include <QtTest>

#include "settings/datfiles.h"
#include "ui/ask.h"
#include "ui/probenwindow.h"
#include "uitest.h"

// Works the Proben window and the main window against each other: the fields of the one are saved
// as a row in the other, and a chosen row goes back into the fields, a double click rolling it as
// well. open() starts the program and sets main_ and proben_, on which the small helpers field(),
// list() and click() rely. Scoped handlers answer the questions that would otherwise wait for a
// player, and scripted dice make the results exact. In the settings file a test is one entry with
// the W6, the pool, the MW and the name, divided by semicolons, as in 6;3;4;Pistole.
class TestProben : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }
    void init() { dir_ = std::make_unique<ProgramDir>(); }
    void cleanup() {
        program_.reset();
        dir_.reset();
    }

    void savedTestIsChosenAndRolledWithAlt1();
    void clickEnterAndDoubleClickChoose_data();
    void clickEnterAndDoubleClickChoose();
    void savingValidatesTheFieldsFirst();
    void renameChangeMoveAndDelete();
    void accessKeysAndNames();

private:
    ProbenWindow* open(const QByteArray& settings = {});
    QString stored(const char* key) const {
        // Without a running program there is nothing to settle, and the file is read as it stands.
        if (program_ != nullptr) {
            (void)SettleWrites(*program_);
        }
        return QString::fromStdString(
            ReadSetting(dir_->settingsFile().toStdString(), "Proben", key));
    }
    QString field(const char* name) const { return Control<QLineEdit>(main_, name)->text(); }
    // Looked up anew at each call, so it also fits the window of a second start.
    QTableWidget* list() const { return Control<QTableWidget>(proben_, "tblProben"); }
    void click(const char* name) {
        QTest::mouseClick(Control<QPushButton>(proben_, name), Qt::LeftButton);
    }

    std::unique_ptr<ProgramDir> dir_;
    std::unique_ptr<Program> program_;
    // Both windows are borrowed from program_ and are set again by each open(); neither may be
    // used after program_.reset().
    MainWindow* main_ = nullptr;
    ProbenWindow* proben_ = nullptr;
};

ProbenWindow* TestProben::open(const QByteArray& settings) {
    // The helper fills program_, triggers the menu action of that name and fetches the window
    // through the accessor passed to it. main_ can therefore be read only after this call.
    proben_ = StartAndOpen(*dir_, program_, settings, "mnuProben", &MainWindow::probenWindow);
    main_ = program_->mainWindow();
    return proben_;
}

void TestProben::savedTestIsChosenAndRolledWithAlt1() {
    QVERIFY(open() != nullptr);
    QVERIFY(ActivateAndWait(main_));
    // The player sets up the test in the main window, as at the table: F6, Shift+F3, MW 4.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F3, Qt::ShiftModifier);
    QVERIFY(ActivateAndWait(proben_));
    QStringList asked;
    // Notes title and label of the question and answers it with the name. It must stay in scope
    // until the click, which otherwise would wait for someone to type.
    ScopedTextAnswer answer([&asked](const QString& label, const QString& title, const QString&) {
        asked << title + QLatin1String(": ") + label;
        return std::optional<QString>(QStringLiteral("Pistole (Kampfpool)"));
    });
    click("cmdSpeichern");
    QCOMPARE(asked, QStringList{QStringLiteral("Aktuelle Probe speichern: Name der Probe:")});
    // The columns are the key, the name, the W6, the pool and the MW. The file has another order,
    // with the name at the end.
    QCOMPARE(RowTexts(list()),
             QStringList{QStringLiteral("Alt+1 | Pistole (Kampfpool) | 6 | 3 | 4")});
    QCOMPARE(stored("Probe1"), QStringLiteral("6;3;4;Pistole (Kampfpool)"));

    // Later, after a free roll with Karma gone: Alt+1 in the main window, then Enter.
    QVERIFY(ActivateAndWait(main_));
    // Fills in a free roll of two dice with 20 sides. Choosing the test has to set both fields
    // back to 0, or Enter would still find the free roll there.
    QTest::mouseClick(Control<QLineEdit>(main_, "txtUDSides"), Qt::LeftButton);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("20"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("2"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1, Qt::AltModifier);
    QCOMPARE(field("txtAnzW6"), QStringLiteral("6"));
    QCOMPARE(field("txtPool"), QStringLiteral("3"));
    QCOMPARE(field("txtMW"), QStringLiteral("4"));
    QCOMPARE(field("txtUDSides"), QStringLiteral("0"));
    QCOMPARE(field("txtUDCount"), QStringLiteral("0"));
    ScriptedDice dice;
    // Ten throws for nine dice, as the 6 and the 2 make one die of 8. The dice are then 8, 5, 4,
    // 1, 3, 4, 1, 2 and 5, and five of them reach the MW of 4.
    dice.throws({6, 2, 5, 4, 1, 3, 4, 1, 2, 5});  // the 6 explodes: 6+2
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    QVERIFY(dice.usedUpExactly());
    // The newest roll stands at the front of the history.
    QCOMPARE(main_->history().Entries().front().input, std::string("6 W6 + 3 Pool, MW 4"));
    QCOMPARE(Control<QLabel>(main_, "lblSuccessTotal")->text(), QStringLiteral("5"));
    auto* karma = Control<QPushButton>(main_, "cmdRollKarma");
    QVERIFY(karma->isEnabled());

    // Alt+2 with no second test changes nothing; Alt+1 again turns Karma off.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_2, Qt::AltModifier);
    QVERIFY(karma->isEnabled());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_1, Qt::AltModifier);
    // Karma belongs to the last roll. Choosing a test ends that, even when it is the very test
    // just rolled and no field changes its number.
    QVERIFY(!karma->isEnabled());
}

void TestProben::clickEnterAndDoubleClickChoose_data() {
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("rolls");
    QTest::newRow("click") << "click" << false;
    QTest::newRow("Enter") << "enter" << false;
    QTest::newRow("double click") << "double" << true;
}

void TestProben::clickEnterAndDoubleClickChoose() {
    QFETCH(QString, how);
    QFETCH(bool, rolls);
    QVERIFY(open("[Proben]\nAnzahl=2\nProbe1=6;3;4;Pistole\nProbe2=2;1;5;Wahrnehmung\n") !=
            nullptr);
    QCOMPARE(RowTexts(list()), (QStringList{QStringLiteral("Alt+1 | Pistole | 6 | 3 | 4"),
                                            QStringLiteral("Alt+2 | Wahrnehmung | 2 | 1 | 5")}));
    ScriptedDice dice;
    // Three throws for 2 W6 and 1 pool die. In the other cases the script stays empty, so
    // usedUpExactly() below also shows that choosing alone has rolled nothing.
    if (rolls) {
        dice.throws({5, 5, 1});
    }
    if (how == QLatin1String("enter")) {
        list()->setFocus();
        // Has to land on the second row, since the values expected below are 2, 1 and 5 and not
        // those of the first.
        QTest::keyClick(list(), Qt::Key_Down);
        QTest::keyClick(list(), Qt::Key_Return);
    } else {
        ClickCell(list(), 1, 1, how == QLatin1String("double"));
    }
    QCOMPARE(field("txtAnzW6"), QStringLiteral("2"));
    QCOMPARE(field("txtPool"), QStringLiteral("1"));
    QCOMPARE(field("txtMW"), QStringLiteral("5"));
    // The window system reports the change of the active window with a delay, and Enter further
    // down needs the main window to have the focus.
    QVERIFY(QTest::qWaitFor([this] { return QApplication::activeWindow() == main_; }));
    // A double click begins with a single one, which chooses the test already; still only one roll
    // may be listed.
    QCOMPARE(main_->history().Entries().size(), rolls ? 1U : 0U);
    QVERIFY(dice.usedUpExactly());
    if (!rolls) {
        // Brought forward, the main window rolls the test with Enter.
        dice.throws({5, 5, 1});
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        QVERIFY(dice.usedUpExactly());
    }
    QCOMPARE(main_->history().Entries().front().input, std::string("2 W6 + 1 Pool, MW 5"));
}

void TestProben::savingValidatesTheFieldsFirst() {
    QVERIFY(open() != nullptr);
    // setText() puts the values in without leaving the fields, so nothing has checked them until
    // the click on save does.
    Control<QLineEdit>(main_, "txtMW")->setText(QStringLiteral("x"));
    Control<QLineEdit>(main_, "txtPool")->setText(QString());  // empty becomes its default
    MessageLog log;
    int asked = 0;
    ScopedTextAnswer answer([&asked](const QString&, const QString&, const QString&) {
        ++asked;
        return std::optional<QString>(QStringLiteral("Nie"));
    });
    click("cmdSpeichern");
    QCOMPARE(log.messages,
             (QList<QPair<QString, QString>>{
                 {QStringLiteral("Keine numerische Eingabe!"), QStringLiteral("Mindestwurf")}}));
    // The fields are checked before the name is asked for, so the player does not type a name in
    // vain.
    QCOMPARE(asked, 0);
    QCOMPARE(list()->rowCount(), 0);
    // The empty field has been filled with its default, although the saving as a whole was
    // refused.
    QCOMPARE(field("txtPool"), QStringLiteral("0"));

    // A cancelled name, and an empty one, save nothing either.
    Control<QLineEdit>(main_, "txtMW")->setText(QStringLiteral("5"));
    log.messages.clear();
    {
        // Takes the place of the outer handler for this block. An empty optional means that the
        // player cancelled, unlike the answer of two spaces in the next block.
        ScopedTextAnswer cancel([](const QString&, const QString&, const QString&) {
            return std::optional<QString>();
        });
        click("cmdSpeichern");
    }
    {
        ScopedTextAnswer blank([](const QString&, const QString&, const QString&) {
            return std::optional<QString>(QStringLiteral("  "));
        });
        click("cmdSpeichern");
    }
    // One message for two clicks: cancelling is silent, and only the blank name is told.
    QCOMPARE(log.messages,
             (QList<QPair<QString, QString>>{
                 {QStringLiteral("Bitte einen Namen eingeben."), QStringLiteral("Proben")}}));
    QCOMPARE(list()->rowCount(), 0);
    // Not even a count of 0 has been written, as nothing was saved.
    QCOMPARE(stored("Anzahl"), QString());
}

void TestProben::renameChangeMoveAndDelete() {
    QVERIFY(open("[Proben]\nAnzahl=3\nProbe1=6;3;4;Pistole\nProbe2=x;Kaputt\n"
                 "Probe3=2;1;5;Wahrnehmung\n") != nullptr);
    QCOMPARE(list()->rowCount(), 2);  // the damaged entry is left out
    // Row 0 is Pistole, column 1 its name. The buttons below act on the current row.
    list()->setCurrentCell(0, 1);

    click("cmdUmbenennen");  // the name is edited in place, Enter ends it
    EndEdit(QStringLiteral("Größe=3; [Ä]"));
    click("cmdAendern");  // the W6 in place, then F2 on the pool
    EndEdit(QStringLiteral("7"));
    // Column 3 is the pool; the button opened the W6 in column 2.
    list()->setCurrentCell(0, 3);
    QTest::keyClick(list(), Qt::Key_F2);
    MessageLog log;
    EndEdit(QStringLiteral("x"));
    QCOMPARE(log.messages,
             (QList<QPair<QString, QString>>{{QStringLiteral("Keine numerische Eingabe!"),
                                              QStringLiteral("Anzahl Poolwürfel")}}));
    // The refused "x" leaves the pool at 3, while the new name and the 7 from the edits before it
    // stay.
    QCOMPARE(RowTexts(list()).first(), QStringLiteral("Alt+1 | Größe=3; [Ä] | 7 | 3 | 4"));
    // The name may contain a semicolon, an equals sign and brackets: it comes last in the entry,
    // so everything after the third semicolon belongs to it.
    QCOMPARE(stored("Probe1"), QStringLiteral("7;3;4;Größe=3; [Ä]"));

    // The damaged entry lies between the two tests in the file but has no row, so one step down
    // must pass the next visible test.
    click("cmdRunter");
    QCOMPARE(RowTexts(list()), (QStringList{QStringLiteral("Alt+1 | Wahrnehmung | 2 | 1 | 5"),
                                            QStringLiteral("Alt+2 | Größe=3; [Ä] | 7 | 3 | 4")}));
    QCOMPARE(list()->currentRow(), 1);  // the moved test stays chosen
    click("cmdHoch");
    // The second click finds the test at the top and must do nothing, neither wrap around nor
    // fail.
    click("cmdHoch");  // already first
    QCOMPARE(list()->item(0, 1)->text(), QStringLiteral("Größe=3; [Ä]"));

    QStringList questions;
    bool yes = false;
    // Captures by reference, so that setting yes further down changes the answer of the same
    // handler.
    ScopedQuestionHandler answer([&](const QString& text, const QString& title) {
        questions << title + QLatin1String(": ") + text;
        return yes;
    });
    click("cmdLoeschen");
    QCOMPARE(list()->rowCount(), 2);  // "Nein" keeps it
    yes = true;
    click("cmdLoeschen");
    // Asked once for each click, with the same text, as the refused deletion left name and row
    // alone.
    QCOMPARE(questions,
             QStringList(2, QStringLiteral("Proben: Die Probe „Größe=3; [Ä]“ löschen?")));
    QCOMPARE(RowTexts(list()), QStringList{QStringLiteral("Alt+1 | Wahrnehmung | 2 | 1 | 5")});

    // Another start reads them back, and the damaged entry is still in the file.
    program_.reset();
    // The old program was ended first, so the rows now come from the file.
    QVERIFY(open() != nullptr);
    QCOMPARE(RowTexts(list()), QStringList{QStringLiteral("Alt+1 | Wahrnehmung | 2 | 1 | 5")});
    // It has kept its text. With one good test left as Probe1, it stands in the file as Probe2.
    QCOMPARE(stored("Probe2"), QStringLiteral("x;Kaputt"));
}

void TestProben::accessKeysAndNames() {
    QVERIFY(open() != nullptr);
    QCOMPARE(proben_->windowTitle(), QStringLiteral("Proben"));
    QVERIFY(!proben_->isModal());
    // Each letter may occur once only, since a key shared by two controls would no longer press
    // either of them directly.
    const QString keys = AccessKeysOf(proben_);
    QCOMPARE(keys.size(), 8);  // seven buttons and the list's caption
    for (const QChar key : keys) {
        QVERIFY2(keys.count(key) == 1, qPrintable(keys));
    }
    // The menu "&Allgemein" gains "&Proben" and "&Kampfrunde" without a clash of its own.
    QString menuKeys;
    for (QAction* item : main_->menuBar()->actions().first()->menu()->actions()) {
        const QString text = item->text();
        // Separators have no text and are passed over here.
        if (text.contains(QLatin1Char('&'))) {
            menuKeys += text[text.indexOf(QLatin1Char('&')) + 1].toLower();
        }
    }
    QVERIFY2(menuKeys.contains(QLatin1Char('p')) && menuKeys.contains(QLatin1Char('k')),
             qPrintable(menuKeys));
    for (const QChar key : menuKeys) {
        QVERIFY2(menuKeys.count(key) == 1, qPrintable(menuKeys));
    }
    QCOMPARE(list()->accessibleName(), QStringLiteral("Gespeicherte Proben"));
    // Opening it twice shows the one window.
    main_->findChild<QAction*>(QStringLiteral("mnuProben"))->trigger();
    // The list includes hidden windows too, so a second Proben window would be counted even if it
    // did not show.
    const QWidgetList windows = QApplication::topLevelWidgets();
    QCOMPARE(std::count_if(windows.begin(), windows.end(),
                           [](QWidget* w) { return qobject_cast<ProbenWindow*>(w) != nullptr; }),
             1);
}

QTEST_MAIN(TestProben)
#include "tst_proben.moc"
