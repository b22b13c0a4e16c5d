// The window "Kampfrunde": four combatants roll, act in the order and passes their scripted
// rolls give, and the turn is stepped through by keyboard and spoken.
#include <QAccessible>
#include <QAction>
#include <QListWidget>
#include <QTableWidget>
#include <QtTest>

#include "settings/datfiles.h"
#include "ui/announce.h"
#include "ui/ask.h"
#include "ui/kampfrundewindow.h"
#include "ui/optionswindow.h"
#include "uitest.h"

namespace {

// Runs the combat-round window inside a real program with scripted dice and checks what it shows,
// announces, logs and stores. A test first calls open(), which starts the program on the test's
// own directory and fills round_ and main_; the helpers for rows, actions and turn read through
// those pointers. Keys go to whatever widget has the focus, so focus and order of steps matter.
// The settings text here gives three stored combatants as Reaktion;Iniwürfel;name, and the player,
// who comes from [Initiative], makes the fourth row.
constexpr char kFourCombatants[] =
    "[Initiative]\nReaktion=5\nIniwuerfel=2\n[Kampfrunde]\nAnzahl=3\n"
    "Kaempfer1=4;2;Ork\nKaempfer2=6;0;Magierin\nKaempfer3=3;3;Troll\n";

}  // namespace

class TestKampfrunde : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }
    void init() { dir_ = std::make_unique<ProgramDir>(); }
    // The program goes before the directory it was started on; round_ and main_ dangle from here
    // until the next open().
    void cleanup() {
        program_.reset();
        dir_.reset();
    }

    void roundOfFourFollowsTheRolls_data();
    void roundOfFourFollowsTheRolls();
    void totalChangedByHandReorders();
    void rowsAreStoredAndThePlayerFollowsEinstellungen();
    void keyboardReachesEverything();

private:
    // Without settings the program starts on what the directory already holds, which is how a test
    // checks that rows survive a restart.
    KampfrundeWindow* open(const QByteArray& settings = {});
    QTableWidget* rows() const { return Control<QTableWidget>(round_, "tblKaempfer"); }
    // The texts come in list order and include the "▶ " mark of the current action.
    QStringList actions() const {
        QStringList texts;
        auto* list = Control<QListWidget>(round_, "lstHandlungen");
        for (int i = 0; i < list->count(); ++i) {
            texts << list->item(i)->text();
        }
        return texts;
    }
    QString turn() const { return Control<QLabel>(round_, "lblAmZug")->text(); }
    // The event goes to the focused widget, so a caller that needs a certain one has to focus it
    // first.
    void press(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    // Columns are 0 name, 1 Reaktion, 2 Iniwürfel and 3 total. The table needs the focus before
    // F2, or the key would open no editor in it.
    void editCell(int row, int column, const QString& text) {
        rows()->setFocus();
        rows()->setCurrentCell(row, column);
        press(Qt::Key_F2);
        EndEdit(text);
    }
    // Reads the file itself, not the program's memory, so pending writes have to be settled first.
    QString stored(const char* key) const {
        if (program_ != nullptr) {
            (void)SettleWrites(*program_);
        }
        return QString::fromStdString(
            ReadSetting(dir_->settingsFile().toStdString(), "Kampfrunde", key));
    }

    // Declared before program_, so that even without cleanup() the program is destroyed first.
    std::unique_ptr<ProgramDir> dir_;
    std::unique_ptr<Program> program_;
    // Both pointers are owned by the running program, not by the test.
    MainWindow* main_ = nullptr;
    KampfrundeWindow* round_ = nullptr;
};

KampfrundeWindow* TestKampfrunde::open(const QByteArray& settings) {
    round_ =
        StartAndOpen(*dir_, program_, settings, "mnuKampfrunde", &MainWindow::kampfrundeWindow);
    // StartAndOpen has filled program_ by now; a round_ that is null is left for the caller's
    // QVERIFY.
    main_ = program_->mainWindow();
    return round_;
}

void TestKampfrunde::roundOfFourFollowsTheRolls_data() {
    // In the first row the throws give 5+6+5 = 16, 4+5+4 = 13, 6 and 3+4+4+2 = 13. Another pass
    // costs 10, so 16 acts again at 6 and 13 at 3, while 6 has no second action.
    QTest::addColumn<QList<int>>("throws");
    QTest::addColumn<QStringList>("totals");
    QTest::addColumn<QStringList>("order");
    // Throws in list order: the player's two dice, the ork's two, none for the mage (Reaktion
    // 6 alone), the troll's three.
    QTest::newRow("a tie goes to the higher Reaktion")
        << QList<int>{6, 5, 5, 4, 4, 4, 2} << QStringList{"16", "13", "6", "13"}
        << QStringList{"Durchgang 1: Eigener Charakter (16)",
                       "Durchgang 1: Ork (13)",
                       "Durchgang 1: Troll (13)",
                       "Durchgang 1: Magierin (6)",
                       "Durchgang 2: Eigener Charakter (6)",
                       "Durchgang 2: Ork (3)",
                       "Durchgang 2: Troll (3)"};
    // 5+1+1 = 7, 4+6+6 = 16, 6 and 3+6+6+6 = 21. The troll acts at 21, 11 and 1; sixes are not
    // thrown again here.
    QTest::newRow("the fastest acts three times")
        << QList<int>{1, 1, 6, 6, 6, 6, 6} << QStringList{"7", "16", "6", "21"}
        << QStringList{"Durchgang 1: Troll (21)",
                       "Durchgang 1: Ork (16)",
                       "Durchgang 1: Eigener Charakter (7)",
                       "Durchgang 1: Magierin (6)",
                       "Durchgang 2: Troll (11)",
                       "Durchgang 2: Ork (6)",
                       "Durchgang 3: Troll (1)"};
    // 5+1+1 and 4+2+1 are both 7, 6 and 3+1+1+1 are both 6. Reaktion 5 goes before 4 and 6 before
    // 3, and no total reaches a second pass.
    QTest::newRow("one pass only, both ties to the higher Reaktion")
        << QList<int>{1, 1, 2, 1, 1, 1, 1} << QStringList{"7", "7", "6", "6"}
        << QStringList{"Durchgang 1: Eigener Charakter (7)", "Durchgang 1: Ork (7)",
                       "Durchgang 1: Magierin (6)", "Durchgang 1: Troll (6)"};
}

void TestKampfrunde::roundOfFourFollowsTheRolls() {
    QFETCH(QList<int>, throws);
    QFETCH(QStringList, totals);
    QFETCH(QStringList, order);
    QVERIFY(open(kFourCombatants) != nullptr);
    QStringList heard;
    // Installed before the roll, because the roll itself makes the first announcement. A failed
    // QCOMPARE leaves just the lambda, so that text would also be missing from heard.
    ScopedAnnouncementHandler listener([&heard](QWidget* notice, const QString& text) {
        QCOMPARE(QAccessible::queryAccessibleInterface(notice)->text(QAccessible::Name), text);
        heard << text;
    });
    ScriptedDice dice;
    for (int face : throws) {
        dice.throws({face});
    }
    rows()->setFocus();
    press(Qt::Key_I, Qt::AltModifier);  // "&Initiative würfeln", a click a moment later
    // The access key clicks the button with a delay, so the totals can be read only once the dice
    // are used up.
    QTRY_VERIFY(dice.usedUpExactly());
    QStringList shownTotals;
    for (int row = 0; row < 4; ++row) {
        shownTotals << rows()->item(row, 3)->text();
    }
    QCOMPARE(shownTotals, totals);

    // Every roll went into Verlauf, naming the combatant; the newest first.
    const auto& history = main_->history().Entries();
    // The mage gets an entry too, although she throws no die.
    QCOMPARE(history.size(), 4U);
    QCOMPARE(history[0].input, std::string("Troll, Reaktion 3 + 3 Iniwürfel"));
    QVERIFY(
        QString::fromStdString(EntryLine(history[0]))
            .contains(QStringLiteral("Initiative: Troll, Reaktion 3 + 3 Iniwürfel – Würfel: ")));
    QCOMPARE(history[3].input, std::string("Eigener Charakter, Reaktion 5 + 2 Iniwürfel"));
    // Newest first turns the list order round: 0 is the troll, 1 the mage, 3 the player. So entry
    // 1 belongs to totals[2].
    QCOMPARE(QString::number(history[1].total), totals[2]);
    QCOMPARE(history[1].kind, RollKind::Initiative);
    // Dated like every roll, so that a later evening shows them under their day.
    QCOMPARE(QString::fromStdString(history[0].date).size(), 10);
    QCOMPARE(QString::fromStdString(history[0].time).size(), 8);

    // Alt+N steps through every action: the mark, the line and the announcement follow.
    for (int step = 0; step < order.size(); ++step) {
        QStringList marked = order;
        marked[step] = QStringLiteral("▶ ") + marked[step];
        QCOMPARE(actions(), marked);
        // "Durchgang 2: Ork (3)" is cut after ": " and before " (", which leaves "Ork".
        const QString name = order[step].section(QLatin1String(": "), 1).section(" (", 0, 0);
        // "Durchgang " is ten characters long, so the character at 10 is the pass; the rest after
        // " (" without its bracket is the initiative.
        const QString expected =
            QStringLiteral("Am Zug: %1, Durchgang %2, Initiative %3")
                .arg(name, order[step].mid(10, 1), order[step].section(" (", 1).chopped(1));
        QCOMPARE(turn(), expected);
        QCOMPARE(heard.last(), expected);
        press(Qt::Key_N, Qt::AltModifier);
        // The roll made one announcement and step counts from 0, so after the first Alt+N there
        // are two.
        QTRY_COMPARE(heard.size(), step + 2);
    }
    // After the last action the mark is gone from the list.
    QCOMPARE(actions(), order);
    QCOMPARE(heard.last(), QStringLiteral("Die Runde ist zu Ende."));
    QCOMPARE(heard.size(), order.size() + 1);

    // "Neue Runde" rolls again and starts at the top.
    for (int face : throws) {
        // The same faces are queued again, so the new round must have the same order.
        dice.throws({face});
    }
    press(Qt::Key_R, Qt::AltModifier);
    QTRY_VERIFY(dice.usedUpExactly());
    QCOMPARE(actions().first(), QStringLiteral("▶ ") + order.first());
    // The second round adds four entries to the history and keeps the first four.
    QCOMPARE(main_->history().Entries().size(), 8U);
}

void TestKampfrunde::totalChangedByHandReorders() {
    QVERIFY(open(kFourCombatants) != nullptr);
    ScriptedDice dice;
    dice.throws({6, 5, 5, 4, 4, 4, 2});
    QTest::mouseClick(Control<QPushButton>(round_, "cmdWuerfeln"), Qt::LeftButton);
    press(Qt::Key_N, Qt::AltModifier);  // the ork's turn
    QTRY_COMPARE(turn(), QStringLiteral("Am Zug: Ork, Durchgang 1, Initiative 13"));
    // Her total goes from 6 to 25, which gives her passes at 25, 15 and 5.
    editCell(2, 3, QStringLiteral("25"));  // the mage's spell
    // The mark stays with the ork, although his action moves from second to third place.
    QCOMPARE(actions(),
             (QStringList{"Durchgang 1: Magierin (25)", "Durchgang 1: Eigener Charakter (16)",
                          "▶ Durchgang 1: Ork (13)", "Durchgang 1: Troll (13)",
                          "Durchgang 2: Magierin (15)", "Durchgang 2: Eigener Charakter (6)",
                          "Durchgang 2: Ork (3)", "Durchgang 2: Troll (3)",
                          "Durchgang 3: Magierin (5)"}));
    QCOMPARE(rows()->item(2, 3)->text(), QStringLiteral("25"));
    // Set up before the edit, because the refusal shows its message while the edit ends.
    MessageLog log;
    editCell(3, 3, QStringLiteral("viel"));
    QCOMPARE(log.messages,
             (QList<QPair<QString, QString>>{
                 {QStringLiteral("Keine numerische Eingabe!"), QStringLiteral("Initiative")}}));
    // The refused text is dropped and the total from the roll comes back.
    QCOMPARE(rows()->item(3, 3)->text(), QStringLiteral("13"));
}

void TestKampfrunde::rowsAreStoredAndThePlayerFollowsEinstellungen() {
    QVERIFY(open(kFourCombatants) != nullptr);
    // The last column is empty because nobody has rolled yet.
    QCOMPARE(RowTexts(rows()), (QStringList{"Eigener Charakter | 5 | 2 | ", "Ork | 4 | 2 | ",
                                            "Magierin | 6 | 0 | ", "Troll | 3 | 3 | "}));

    QTest::mouseClick(Control<QPushButton>(round_, "cmdHinzufuegen"), Qt::LeftButton);
    EndEdit(QStringLiteral("Ganger; [Boss]"));  // the new name is being typed
    // Iniwürfel is left alone, so the 1 stored below is what a new row starts with.
    editCell(4, 1, QStringLiteral("4"));
    // The name stands last in the entry, so its own semicolon and brackets can stay unescaped; the
    // restart below reads it back whole.
    QCOMPARE(stored("Kaempfer4"), QStringLiteral("4;1;Ganger; [Boss]"));

    QStringList questions;
    // Answers yes to any question and keeps its text, so an empty list proves that nothing was
    // asked.
    ScopedQuestionHandler yes([&questions](const QString& text, const QString&) {
        questions << text;
        return true;
    });
    rows()->setCurrentCell(0, 0);
    QTest::mouseClick(Control<QPushButton>(round_, "cmdLoeschen"), Qt::LeftButton);
    QVERIFY(questions.isEmpty());  // the player's row cannot go
    rows()->setCurrentCell(1, 0);
    QTest::mouseClick(Control<QPushButton>(round_, "cmdLoeschen"), Qt::LeftButton);
    QCOMPARE(questions, QStringList{QStringLiteral("„Ork“ aus der Kampfrunde löschen?")});
    // The stored entries close up: the mage moves into the ork's number, the fourth entry
    // disappears and the count falls from 4 to 3.
    QCOMPARE(stored("Kaempfer1"), QStringLiteral("6;0;Magierin"));
    QCOMPARE(stored("Kaempfer4"), QString());
    QCOMPARE(stored("Anzahl"), QStringLiteral("3"));

    // Einstellungen change the player's Reaktion: the row follows.
    main_->findChild<QAction*>(QStringLiteral("mnuEinstellungen"))->trigger();
    OptionsWindow* options = main_->optionsWindow();
    QVERIFY(options != nullptr && ActivateAndWait(options));
    auto* reaktion = Control<QLineEdit>(options, "txtReaktion");
    // The row is expected to show 8, not 58, so the click has to make way for a new number.
    QTest::mouseClick(reaktion, Qt::LeftButton);
    QTest::keyClicks(reaktion, QStringLiteral("8"));
    QCOMPARE(rows()->item(0, 1)->text(), QStringLiteral("8"));  // at once, not on coming back

    // And the other way: Iniwürfel typed here show in Einstellungen and are stored.
    QVERIFY(ActivateAndWait(round_));
    editCell(0, 2, QStringLiteral("3"));
    QCOMPARE(Control<QLineEdit>(options, "txtIni")->text(), QStringLiteral("3"));
    QCOMPARE(program_->settings().Iniwuerfel, 3);

    // The old program must be gone before the second one starts on the same directory and reads
    // its file.
    program_.reset();
    QVERIFY(open() != nullptr);
    QCOMPARE(RowTexts(rows()), (QStringList{"Eigener Charakter | 8 | 3 | ", "Magierin | 6 | 0 | ",
                                            "Troll | 3 | 3 | ", "Ganger; [Boss] | 4 | 1 | "}));
}

void TestKampfrunde::keyboardReachesEverything() {
    QVERIFY(open() != nullptr);
    QCOMPARE(round_->windowTitle(), QStringLiteral("Kampfrunde"));
    QVERIFY(!round_->isModal());
    const QString keys = AccessKeysOf(round_);
    QCOMPARE(keys.size(), 8);  // six buttons and the two lists' captions
    for (const QChar key : keys) {
        // A letter used twice would make Alt plus that letter ambiguous.
        QVERIFY2(keys.count(key) == 1, qPrintable(keys));
    }
    // Tab runs through both lists and every button and comes back.
    rows()->setFocus();
    QStringList visited;
    // Eight stops and the first once more. A table that used Tab to move between its cells would
    // hold the focus and fail here.
    for (int i = 0; i < 9; ++i) {
        visited << QApplication::focusWidget()->objectName();
        press(Qt::Key_Tab);
    }
    QCOMPARE(visited, (QStringList{"tblKaempfer", "lstHandlungen", "cmdWuerfeln", "cmdNaechste",
                                   "cmdNeueRunde", "cmdHinzufuegen", "cmdLoeschen", "cmdClose",
                                   "tblKaempfer"}));
    for (const char* name : {"tblKaempfer", "lstHandlungen", "lblAmZug"}) {
        QVERIFY(!Control(round_, name)->accessibleName().isEmpty());
    }
}

QTEST_MAIN(TestKampfrunde)
#include "tst_kampfrunde.moc"
