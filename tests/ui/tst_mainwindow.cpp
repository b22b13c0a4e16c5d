// The main window driven through its real widgets: keys, clicks and focus changes.
#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QGroupBox>
#include <QLabel>
#include <QMenuBar>
#include <QMessageBox>
#include <QtTest>

#include "ui/announce.h"
#include "ui/optionswindow.h"
#include "ui/pictures.h"
#include "uitest.h"

namespace {

// Starts a fresh program for each test and works its main window with keys, clicks and focus
// changes, then compares fields, result boxes, indicators, messages and announcements. init()
// waits until W6 has the focus, which the helpers for keys and typing rely on, since they send to
// the focused widget. Faces are queued in a ScriptedDice before the roll, and usedUpExactly() then
// shows that neither more nor fewer dice were thrown. Texts set with setText() skip the handling
// of a field being entered, while clickInto() goes through it, so the choice between the two is
// part of a test.
int TypingLimitOf(const QString& controlName) {
    for (Field field : kAllFields) {
        if (controlName == QLatin1String(InfoOf(field).controlName)) {
            return InfoOf(field).typingLimit;
        }
    }
    // An unknown name gets a limit of 0, so hostileEntries() fails as soon as such a field keeps
    // any text.
    return 0;
}

}  // namespace

// Qt Test calls init() and cleanup() around each data row as well, so no row sees fields, settings
// or focus left by another.
class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }
    void init();
    void cleanup();

    void startsEmptyWithFocusInW6();
    void getsTheProgramIconAfterItsFirstPaint();
    void dividedViewMadeLaterShowsTheLastRoll();
    void hasTheLayoutOfTheDesign();
    void typicalRollFromTheKeyboard();
    void menuShortcutsSetTheirFields_data();
    void menuShortcutsSetTheirFields();
    void quickButtonsAddToTheField_data();
    void quickButtonsAddToTheField();
    void quickButtonsStopAtTheLargestCount();
    void touchingOneFamilyResetsTheOther();
    void leavingAnEmptiedFieldPutsTheDefaultBack_data();
    void leavingAnEmptiedFieldPutsTheDefaultBack();
    void refusedValidationKeepsFocusAndCancelsTabAndClicks();
    void enterInEmptiedFieldRollsWithDefault();
    void freeRollListsResultsOnly();
    void noDiceCountTellsTheUser();
    void karmaFollowsTheRightEvents();
    void karmaRerollsFailuresFromTheKeyboard();
    void initiativeFromSettings();
    void tabOrderSkipsDisabledKarma();
    void typingIsLimitedButQuickButtonsAreNot();
    void focusHandlerIgnoresWindowReactivation();
    void focusHandlerIgnoresReturnFromARealMessageBox();
    void hostileEntries_data();
    void hostileEntries();
    void controlsHaveAccessibleNames();
    void negativePoolCountDoesNotBotch();
    void enterRollsWhereverTheFocusIs_data();
    void enterRollsWhereverTheFocusIs();
    void leavingThroughTheMenuBarStillValidates_data();
    void leavingThroughTheMenuBarStillValidates();
    void messageBoxesSeeTheClearedPanel();
    void indicatorsShowInBothViews_data();
    void indicatorsShowInBothViews();
    void longListsShowWhatFits_data();
    void longListsShowWhatFits();
    void rollOutcomeIsAnnounced();
    void accessKeysAreUnique();
    void oddsFollowTheFields();
    void afterARollTheNextEntryStartsAfresh_data();
    void afterARollTheNextEntryStartsAfresh();

private:
    QLineEdit* field(const char* name) const { return Control<QLineEdit>(main_, name); }
    QLabel* label(const char* name) const { return Control<QLabel>(main_, name); }
    QString text(const char* name) const { return label(name)->text(); }
    bool indicatorShown(const char* name) const;
    // A real click, so the field counts as entered: it is emptied and the other dice family is
    // reset.
    void clickInto(const char* name) { QTest::mouseClick(field(name), Qt::LeftButton); }
    // Sends to the focused widget; after a refused validation that is still the old field.
    void type(const QString& keys) { QTest::keyClicks(QApplication::focusWidget(), keys); }
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
        QTest::keyClick(QApplication::focusWidget(), key, modifiers);
    }
    QPushButton* button(const char* name) const { return Control<QPushButton>(main_, name); }

    // Declared before program_, so the program is destroyed before its directory.
    std::unique_ptr<ProgramDir> dir_;
    std::unique_ptr<Program> program_;
    // Owned by program_; a test that restarts the program must fetch it again.
    MainWindow* main_ = nullptr;
};

void TestMainWindow::init() {
    dir_ = std::make_unique<ProgramDir>();
    program_ = dir_->start();
    main_ = program_->mainWindow();
    QVERIFY(main_ != nullptr);
    // Without an active window there may be no focus widget, and the key helpers would have
    // nothing to send to.
    QVERIFY(QTest::qWaitForWindowActive(main_));
    QTRY_COMPARE(QApplication::focusWidget(), field("txtAnzW6"));
    // Part of the start happens after the window is shown, such as making the divided view.
    // Waiting here lets tests count on both copies of the indicators.
    QVERIFY(WaitUntilStarted(main_));
}

// The icons are compared by their sizes, because QIcon has no comparison operator.
void TestMainWindow::getsTheProgramIconAfterItsFirstPaint() {
    // Shown and painted: the icon follows at once.
    QTRY_COMPARE(main_->windowIcon().availableSizes(), ProgramIcon().availableSizes());
}

void TestMainWindow::dividedViewMadeLaterShowsTheLastRoll() {
    // A window switched to the divided view before it ever painted, so before that view was
    // made: its boxes and indicators show the roll the combined view shows.
    program_.reset();
    // No wait for the start to finish here, unlike in init(): the roll has to happen while the
    // divided view does not exist yet.
    program_ = dir_->start(QByteArrayLiteral("[Settings]\r\nPatzer=1\r\n"));
    main_ = program_->mainWindow();
    ScriptedDice dice;
    // Two W6 show ones and the pool die shows 2. With the option on, two ones are enough for two
    // W6.
    dice.throws({1, 1, 2});
    field("txtAnzW6")->setText(QStringLiteral("2"));
    field("txtPool")->setText(QStringLiteral("1"));
    button("cmdRoll")->click();
    QVERIFY(dice.usedUpExactly());
    // Read from the combined view directly, because indicatorShown() asserts that there are two
    // copies and the second may not be there yet.
    const bool patzer =
        !Control<QLabel>(Control(main_, "fraResultsTotal"), "lblFailure")->isHidden();
    // Asking for the view now forces it to be made at once, filled with the roll that is already
    // shown.
    main_->showView(true);
    QVERIFY(Control(main_, "fraResultsBoth")->isVisible());
    QVERIFY(!Control(main_, "fraResultsTotal")->isVisible());
    QCOMPARE(text("lblResultsDice"), QStringLiteral("1, 1"));
    QCOMPARE(text("lblResultsPool"), QStringLiteral("2"));
    // Two ones among the W6 and none in the pool have to add up to the combined count.
    QCOMPARE(text("lblOnesDice").toInt() + text("lblOnesPool").toInt(),
             text("lblOnesTotal").toInt());
    QVERIFY(patzer);                        // two ones of three dice
    QVERIFY(indicatorShown("lblFailure"));  // in both views

    // Made once, and in its place among the window's children, right after the combined view.
    QVERIFY(WaitUntilStarted(main_));
    // The rest of the start has run by now and must not have made the view a second time.
    QCOMPARE(main_->findChildren<QWidget*>(QStringLiteral("fraResultsBoth")).size(), 1);
    const QObjectList& children = main_->centralWidget()->children();
    QCOMPARE(children.indexOf(Control(main_, "fraResultsBoth")),
             children.indexOf(Control(main_, "fraResultsTotal")) + 1);
}

// Same order as destruction would take: first the program, then the directory it was started on.
void TestMainWindow::cleanup() {
    program_.reset();
    dir_.reset();
}

// Uses isHidden() and not isVisible(), because the copy in the view that is not on show is
// invisible whatever its own state. The comparison calls qCompare directly, since the QCOMPARE
// macro returns without a value and so cannot stand in a function returning bool.
bool TestMainWindow::indicatorShown(const char* name) const {
    const auto copies = main_->findChildren<QLabel*>(QLatin1String(name));
    // One copy belongs to the combined view and one to the divided view.
    Q_ASSERT(copies.size() == 2);
    // Both copies are always shown or hidden together; a disagreement fails the test.
    QTest::qCompare(copies[0]->isHidden(), copies[1]->isHidden(), "copy 0 hidden", "copy 1 hidden",
                    __FILE__, __LINE__);
    return !copies[0]->isHidden() && !copies[1]->isHidden();
}

void TestMainWindow::startsEmptyWithFocusInW6() {
    QCOMPARE(main_->windowTitle(), QStringLiteral("Trevask Dice"));
    // W6 has the focus after the start, and entering a field empties it; the other fields show
    // their defaults.
    QCOMPARE(field("txtAnzW6")->text(), QString());
    QCOMPARE(field("txtPool")->text(), QStringLiteral("0"));
    QCOMPARE(field("txtMW")->text(), QStringLiteral("4"));
    QCOMPARE(field("txtUDSides")->text(), QStringLiteral("0"));
    QCOMPARE(field("txtUDCount")->text(), QStringLiteral("0"));
    QVERIFY(!button("cmdRollKarma")->isEnabled());
    for (const char* name :
         {"lblResultsDice", "lblSuccessDice", "lblOnesDice", "lblResultsPool", "lblSuccessPool",
          "lblOnesPool", "lblResultsTotal", "lblSuccessTotal", "lblOnesTotal"}) {
        QVERIFY2(label(name) != nullptr, name);
        // Empty, not "0": a count of 0 would look like the outcome of a roll.
        QCOMPARE(text(name), QString());
    }
    QVERIFY(!indicatorShown("lblFailure"));
    QVERIFY(!indicatorShown("lblNoDiceSuccess"));
    QVERIFY(Control(main_, "fraResultsTotal")->isVisible());
    QVERIFY(!Control(main_, "fraResultsBoth")->isVisible());
}

void TestMainWindow::hasTheLayoutOfTheDesign() {
    QCOMPARE(main_->centralWidget()->size(), QSize(313, 368));
    // Equal minimum and maximum mean that the window cannot be resized.
    QCOMPARE(main_->minimumSize(), main_->maximumSize());
    // The rectangles are relative to the control's own parent, so frmW6 and frmQuickChange can
    // both start at 8, 16.
    const struct {
        const char* name;
        QRect place;
    } places[] = {
        {"fraResultsTotal", {8, 8, 297, 113}}, {"fraResultsBoth", {8, 8, 297, 113}},
        {"frmRollType", {8, 128, 297, 233}},   {"frmQuickChange", {8, 16, 137, 209}},
        {"frmOtherDice", {152, 16, 137, 145}}, {"frmW6", {8, 16, 121, 57}},
        {"frmPool", {8, 80, 121, 57}},         {"frmAddMW", {8, 144, 121, 57}},
        {"cmdRoll", {152, 168, 137, 33}},      {"cmdRollIni", {152, 208, 65, 17}},
        {"cmdRollKarma", {224, 208, 65, 17}},  {"txtAnzW6", {88, 24, 25, 19}},
        {"lblResultsTotal", {8, 56, 281, 49}}, {"lblSuccessDice", {144, 16, 25, 17}},
    };
    for (const auto& p : places) {
        QWidget* control = Control(main_, p.name);
        QVERIFY2(control != nullptr, p.name);
        QCOMPARE(control->geometry(), p.place);
    }
    // Buttons of a row share one name and are told apart by index.
    QCOMPARE(Control(main_, "cmdAddMW", 5)->geometry(), QRect(56, 32, 25, 17));
    QCOMPARE(Control(main_, "cmdAddUDC", 0)->text(), QStringLiteral("0"));
    QVERIFY(button("cmdRoll")->isDefault());
    // The lettering is a picture, so the button has no text and needs the accessible name checked
    // in controlsHaveAccessibleNames().
    QVERIFY(button("cmdRoll")->text().isEmpty());
    QCOMPARE(button("cmdRoll")->iconSize(), QSize(120, 32));
    for (const char* name : {"txtAnzW6", "txtPool", "txtMW", "txtUDSides", "txtUDCount"}) {
        QVERIFY(field(name)->alignment() & Qt::AlignHCenter);
    }
}

void TestMainWindow::typicalRollFromTheKeyboard() {
    ScriptedDice dice;
    // A six is thrown again and added: the W6 are 6+2 = 8, 4, 1, 5 and 3, the pool dice 6+6+1 = 13
    // and 4. Ten faces therefore serve seven dice.
    dice.throws({6, 2, 4, 1, 5, 3, /* pool */ 6, 6, 1, 4});
    key(Qt::Key_F5);
    QCOMPARE(field("txtAnzW6")->text(), QStringLiteral("5"));
    key(Qt::Key_F2, Qt::ShiftModifier);
    QCOMPARE(field("txtPool")->text(), QStringLiteral("2"));
    key(Qt::Key_Return);
    QVERIFY(dice.usedUpExactly());
    QCOMPARE(text("lblResultsDice"), QStringLiteral("8, 5, 4, 3, 1"));
    // 8, 5 and 4 reach the Mindestwurf of 4.
    QCOMPARE(text("lblSuccessDice"), QStringLiteral("3"));
    QCOMPARE(text("lblOnesDice"), QStringLiteral("1"));
    QCOMPARE(text("lblResultsPool"), QStringLiteral("13, 4"));
    QCOMPARE(text("lblSuccessPool"), QStringLiteral("2"));
    QCOMPARE(text("lblResultsTotal"), QStringLiteral("13, 8, 5, 4, 4, 3, 1"));
    QCOMPARE(text("lblSuccessTotal"), QStringLiteral("5"));
    // The 1 that ends the pool die's 13 is part of a sum and does not count as a one.
    QCOMPARE(text("lblOnesTotal"), QStringLiteral("1"));
    QVERIFY(!indicatorShown("lblFailure"));
    QVERIFY(!indicatorShown("lblNoDiceSuccess"));
    QVERIFY(button("cmdRollKarma")->isEnabled());
    // Rolling with Enter leaves the focus in the field, ready for the next entry.
    QCOMPARE(QApplication::focusWidget(), field("txtAnzW6"));
}

void TestMainWindow::menuShortcutsSetTheirFields_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("F1") << int(Qt::Key_F1) << int(Qt::NoModifier) << "txtAnzW6"
                        << "1";
    QTest::newRow("F3") << int(Qt::Key_F3) << int(Qt::NoModifier) << "txtAnzW6"
                        << "3";
    QTest::newRow("F9") << int(Qt::Key_F9) << int(Qt::NoModifier) << "txtAnzW6"
                        << "9";
    QTest::newRow("Shift+F2") << int(Qt::Key_F2) << int(Qt::ShiftModifier) << "txtPool"
                              << "2";
    QTest::newRow("Shift+F9") << int(Qt::Key_F9) << int(Qt::ShiftModifier) << "txtPool"
                              << "9";
    // For MW the value is one more than the key's number: Ctrl+F1 gives 2 and Ctrl+F9 gives 10.
    QTest::newRow("Ctrl+F1") << int(Qt::Key_F1) << int(Qt::ControlModifier) << "txtMW"
                             << "2";
    QTest::newRow("Ctrl+F9") << int(Qt::Key_F9) << int(Qt::ControlModifier) << "txtMW"
                             << "10";
}

void TestMainWindow::menuShortcutsSetTheirFields() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, fieldName);
    QFETCH(QString, expected);
    // A mark in the other dice family: a click into a field would reset it to 0, a shortcut must
    // not.
    field("txtUDSides")->setText(QStringLiteral("7"));
    // The fetched variable hides the method of the same name, hence this->.
    this->key(static_cast<Qt::Key>(key), Qt::KeyboardModifiers(modifiers));
    QCOMPARE(field(fieldName.toLatin1())->text(), expected);
    QCOMPARE(field("txtUDSides")->text(), QStringLiteral("7"));  // no other field changes
}

void TestMainWindow::quickButtonsAddToTheField_data() {
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("buttons");
    QTest::addColumn<QString>("before");
    QTest::addColumn<QList<int>>("clicks");
    QTest::addColumn<QString>("after");
    // The number in clicks is both the button's index and what it adds: 3+2+2 = 7.
    QTest::newRow("W6 3 +2 +2") << "txtAnzW6"
                                << "cmdAddW6"
                                << "3" << QList<int>{2, 2} << "7";
    QTest::newRow("Pool 0 +5") << "txtPool"
                               << "cmdAddPool"
                               << "0" << QList<int>{5} << "5";
    // Button 0 does not add; it sets the field to 0.
    QTest::newRow("MW 0 button") << "txtMW"
                                 << "cmdAddMW"
                                 << "4" << QList<int>{0} << "0";
    // The fraction and its decimal comma survive the addition.
    QTest::newRow("MW fraction") << "txtMW"
                                 << "cmdAddMW"
                                 << "2,5" << QList<int>{1} << "3,5";
    // Four times 5 and once 1 make 21.
    QTest::newRow("Seiten") << "txtUDSides"
                            << "cmdAddUDS"
                            << "0" << QList<int>{5, 5, 5, 5, 1} << "21";
    // The 9 is wiped by button 0 before 3 is added, so the result is 3 and not 12.
    QTest::newRow("Anzahl") << "txtUDCount"
                            << "cmdAddUDC"
                            << "9" << QList<int>{0, 3} << "3";
}

void TestMainWindow::quickButtonsAddToTheField() {
    QFETCH(QString, fieldName);
    QFETCH(QString, buttons);
    QFETCH(QString, before);
    QFETCH(QList<int>, clicks);
    QFETCH(QString, after);
    QLineEdit* edit = field(fieldName.toLatin1());
    // Set directly, so that the starting value is not emptied by entering the field.
    edit->setText(before);
    for (int index : clicks) {
        QPushButton* quick = Control(main_, buttons.toLatin1(), index);
        QVERIFY(quick != nullptr);
        QTest::mouseClick(quick, Qt::LeftButton);
        // The button takes the focus, so a field being left is validated before its click counts.
        QCOMPARE(QApplication::focusWidget(), quick);
    }
    QCOMPARE(edit->text(), after);
}

void TestMainWindow::quickButtonsStopAtTheLargestCount() {
    // The first click gives 32765, the second would give 32770 and stops at 32767, and the other
    // three change nothing.
    field("txtUDCount")->setText(QStringLiteral("32760"));
    for (int i = 0; i < 5; ++i) {
        QTest::mouseClick(Control(main_, "cmdAddUDC", 5), Qt::LeftButton);
    }
    QCOMPARE(field("txtUDCount")->text(), QStringLiteral("32767"));
}

void TestMainWindow::touchingOneFamilyResetsTheOther() {
    ScriptedDice dice;
    dice.throws({4, 3, 2});
    type(QStringLiteral("3"));
    key(Qt::Key_Return);
    QVERIFY(button("cmdRollKarma")->isEnabled());
    // Planted so that the reset of the pool below can be seen.
    field("txtPool")->setText(QStringLiteral("2"));

    // Entering a field of the free dice empties it, puts W6 and Pool to 0 and MW to 4, and
    // switches Karma off.
    clickInto("txtUDCount");
    QCOMPARE(field("txtUDCount")->text(), QString());
    QCOMPARE(field("txtAnzW6")->text(), QStringLiteral("0"));
    QCOMPARE(field("txtPool")->text(), QStringLiteral("0"));
    QCOMPARE(field("txtMW")->text(), QStringLiteral("4"));
    QVERIFY(!button("cmdRollKarma")->isEnabled());

    type(QStringLiteral("4"));
    field("txtUDSides")->setText(QStringLiteral("20"));
    // The reset works the other way too, and from a quick button: both free dice fields go to 0
    // while the pool gets its 1.
    QTest::mouseClick(Control(main_, "cmdAddPool", 1), Qt::LeftButton);
    QCOMPARE(field("txtPool")->text(), QStringLiteral("1"));
    QCOMPARE(field("txtUDSides")->text(), QStringLiteral("0"));
    QCOMPARE(field("txtUDCount")->text(), QStringLiteral("0"));
}

void TestMainWindow::leavingAnEmptiedFieldPutsTheDefaultBack_data() {
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("expected");
    QTest::newRow("W6") << "txtAnzW6"
                        << "0";
    QTest::newRow("Pool") << "txtPool"
                          << "0";
    QTest::newRow("MW") << "txtMW"
                        << "4";
    QTest::newRow("Seiten") << "txtUDSides"
                            << "0";
    QTest::newRow("Anzahl") << "txtUDCount"
                            << "0";
}

void TestMainWindow::leavingAnEmptiedFieldPutsTheDefaultBack() {
    QFETCH(QString, fieldName);
    QFETCH(QString, expected);
    MessageLog log;
    QLineEdit* edit = field(fieldName.toLatin1());
    QTest::mouseClick(edit, Qt::LeftButton);
    QCOMPARE(edit->text(), QString());
    // Leaving the empty field is what puts the default back.
    key(Qt::Key_Tab);
    QCOMPARE(edit->text(), expected);
    QVERIFY(QApplication::focusWidget() != edit);
    // An empty field counts as untouched, not as a wrong entry, so no message may appear.
    QVERIFY(log.messages.isEmpty());
}

void TestMainWindow::refusedValidationKeepsFocusAndCancelsTabAndClicks() {
    MessageLog log;
    clickInto("txtMW");
    type(QStringLiteral("x"));
    // The Tab is refused: the message's title names the field, and the focus stays.
    key(Qt::Key_Tab);
    QCOMPARE(log.messages,
             (QList<QPair<QString, QString>>{
                 {QStringLiteral("Keine numerische Eingabe!"), QStringLiteral("Mindestwurf")}}));
    QCOMPARE(QApplication::focusWidget(), field("txtMW"));

    // No faces are queued, so usedUpExactly() below shows that the cancelled click on cmdRoll
    // threw nothing.
    ScriptedDice dice;  // nothing may be rolled
    field("txtAnzW6")->setText(QStringLiteral("3"));
    // Four ways of leaving the field follow, and each brings the message again: 1+4 = 5. None of
    // the clicks may take effect.
    QTest::mouseClick(button("cmdRoll"), Qt::LeftButton);
    QTest::mouseClick(Control(main_, "cmdAddW6", 2), Qt::LeftButton);
    QTest::mouseClick(field("txtPool"), Qt::LeftButton);
    key(Qt::Key_Backtab);
    QCOMPARE(log.messages.size(), 5);
    QCOMPARE(QApplication::focusWidget(), field("txtMW"));
    QCOMPARE(field("txtAnzW6")->text(), QStringLiteral("3"));
    QCOMPARE(field("txtPool")->text(), QStringLiteral("0"));
    QCOMPARE(text("lblResultsTotal"), QString());
    QVERIFY(dice.usedUpExactly());

    // With a number in place of the x the same Tab goes through and adds no sixth message.
    key(Qt::Key_Backspace);
    type(QStringLiteral("5"));
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), field("txtUDSides"));
    QCOMPARE(log.messages.size(), 5);
}

void TestMainWindow::enterInEmptiedFieldRollsWithDefault() {
    ScriptedDice dice;
    dice.throws({1, 2, 3, 4, 5});
    type(QStringLiteral("5"));
    key(Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), field("txtPool"));
    // Tab has entered the field and so emptied it; the old 0 is gone until the field is left or
    // Enter is pressed.
    QCOMPARE(field("txtPool")->text(), QString());
    key(Qt::Key_Return);
    QVERIFY(dice.usedUpExactly());
    // Enter fills in the default before the roll, although the focus does not leave the field.
    QCOMPARE(field("txtPool")->text(), QStringLiteral("0"));
    QCOMPARE(text("lblResultsDice"), QStringLiteral("5, 4, 3, 2, 1"));
    QCOMPARE(text("lblSuccessPool"), QStringLiteral("0"));
}

void TestMainWindow::freeRollListsResultsOnly() {
    ScriptedDice dice;
    // The second argument is the number of sides.
    dice.throws({3, 20, 11, 1}, 20);
    clickInto("txtUDSides");
    type(QStringLiteral("20"));
    key(Qt::Key_Tab);
    type(QStringLiteral("4"));
    // Key_Enter is the key of the number pad; the other tests use Key_Return.
    key(Qt::Key_Enter);
    QVERIFY(dice.usedUpExactly());
    // The 20 stands as it is: four faces serve four dice, so the highest face is not thrown again
    // here.
    QCOMPARE(text("lblResultsTotal"), QStringLiteral("20, 11, 3, 1"));
    QCOMPARE(text("lblResultsDice"), QStringLiteral("20, 11, 3, 1"));
    // Without a Mindestwurf there is nothing to count, so the boxes stay empty instead of showing
    // 0.
    QCOMPARE(text("lblSuccessTotal"), QString());
    QCOMPARE(text("lblOnesTotal"), QString());
    QVERIFY(!button("cmdRollKarma")->isEnabled());
}

void TestMainWindow::noDiceCountTellsTheUser() {
    MessageLog log;
    type(QStringLiteral("0"));
    key(Qt::Key_Return);
    QCOMPARE(log.messages,
             (QList<QPair<QString, QString>>{{QStringLiteral("Keine Würfelanzahl angegeben!"),
                                              QStringLiteral("Würfelanzahl")}}));
    // Takes the 0 away, so that the next Enter meets an empty field and not a zero.
    key(Qt::Key_Backspace);
    key(Qt::Key_Return);  // an empty W6 field only clears the panel
    QCOMPARE(log.messages.size(), 1);
}

void TestMainWindow::karmaFollowsTheRightEvents() {
    ScriptedDice dice;
    QPushButton* karma = button("cmdRollKarma");
    // Needs the fields to ask for two dice beforehand. Two twos fail against 4, which leaves
    // something for Karma to throw again. A failed QVERIFY ends just the lambda, but the test
    // still counts as failed.
    const auto roll = [&] {
        dice.throws({2, 2});
        QTest::mouseClick(button("cmdRoll"), Qt::LeftButton);
        QVERIFY(karma->isEnabled());
    };
    type(QStringLiteral("2"));
    roll();
    key(Qt::Key_F3);  // the menus leave it alone
    key(Qt::Key_F4, Qt::ShiftModifier);
    key(Qt::Key_F2, Qt::ControlModifier);
    QVERIFY(karma->isEnabled());

    // The shortcuts have left 3 W6, 4 pool dice and MW 3, more than the two faces that roll()
    // queues.
    field("txtAnzW6")->setText(QStringLiteral("2"));
    field("txtPool")->setText(QStringLiteral("0"));
    field("txtMW")->setText(QStringLiteral("4"));
    roll();
    // Both dice failed, so two are thrown again, and 4 is the one success.
    dice.throws({4, 3});
    QTest::mouseClick(karma, Qt::LeftButton);
    QVERIFY(karma->isEnabled());  // a Karma roll keeps it
    QCOMPARE(text("lblSuccessTotal"), QStringLiteral("1"));

    QTest::mouseClick(button("cmdRollIni"), Qt::LeftButton);  // no initiative dice stored
    QVERIFY(!karma->isEnabled());

    roll();
    // A quick button of the free dice resets W6 to 0 and switches Karma off.
    QTest::mouseClick(Control(main_, "cmdAddUDS", 1), Qt::LeftButton);
    QVERIFY(!karma->isEnabled());

    // Puts back the count that the button above reset.
    field("txtAnzW6")->setText(QStringLiteral("2"));
    roll();
    // MW belongs to the same family as W6, yet entering it ends Karma as well.
    clickInto("txtMW");
    QVERIFY(!karma->isEnabled());
    QVERIFY(dice.usedUpExactly());
}

void TestMainWindow::karmaRerollsFailuresFromTheKeyboard() {
    ScriptedDice dice;
    MessageLog log;
    dice.throws({5, 1, 2, 6, 3});  // 5, 1, 2, 9: two successes against 4
    type(QStringLiteral("4"));
    key(Qt::Key_Return);
    QCOMPARE(text("lblSuccessTotal"), QStringLiteral("2"));
    // Tab order is a ring, and Karma is its last stop before W6 as long as it is enabled.
    key(Qt::Key_Backtab);  // from W6 back to the Karma button
    QCOMPARE(QApplication::focusWidget(), button("cmdRollKarma"));
    // The two failures, 1 and 2, are thrown again: one gives 4, the other 6+6+2 = 14.
    dice.throws({4, 6, 6, 2});
    key(Qt::Key_Space);
    // The box lists the dice just thrown, while the successes add up: 2 from before and 2 new
    // ones.
    QCOMPARE(text("lblResultsDice"), QStringLiteral("14, 4"));
    QCOMPARE(text("lblSuccessTotal"), QStringLiteral("4"));
    QCOMPARE(text("lblOnesTotal"), QStringLiteral("0"));
    // The button still has the focus and takes Enter itself. No failure is left, so a message
    // comes instead of a roll.
    key(Qt::Key_Return);
    QCOMPARE(log.messages,
             (QList<QPair<QString, QString>>{
                 {QStringLiteral("Alle Würfel sind Erfolge!"), QStringLiteral("Karma")}}));
    QVERIFY(dice.usedUpExactly());
}

void TestMainWindow::initiativeFromSettings() {
    // Written straight into the running program's settings, without the Einstellungen window.
    program_->settings().Reaktion = 5;
    program_->settings().Iniwuerfel = 2;
    ScriptedDice dice;
    dice.throws({6, 3});
    QTest::mouseClick(button("cmdRollIni"), Qt::LeftButton);
    // 5+6+3 = 14. The six is not thrown again: two faces serve two dice.
    QCOMPARE(text("lblResultsTotal"), QStringLiteral("14"));
    QCOMPARE(text("lblResultsDice"), QStringLiteral("14"));
    QCOMPARE(text("lblSuccessTotal"), QString());
    QVERIFY(dice.usedUpExactly());
}

void TestMainWindow::tabOrderSkipsDisabledKarma() {
    // The stops after W6, in order, ending in W6 again; Karma is disabled and must not appear.
    const QList<QByteArray> withoutKarma = {"txtPool", "txtMW",      "txtUDSides", "txtUDCount",
                                            "cmdRoll", "cmdRollIni", "txtAnzW6"};
    type(QStringLiteral("1"));
    for (const QByteArray& name : withoutKarma) {
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName().toLatin1(), name);
    }
    ScriptedDice dice;
    dice.throws({3});
    // Coming back by Tab has emptied W6, so the 1 is typed anew.
    type(QStringLiteral("1"));
    key(Qt::Key_Return);
    // The roll has enabled Karma, which now stands between the Initiative button and W6.
    key(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), button("cmdRollKarma"));
    key(Qt::Key_Backtab);
    QCOMPARE(QApplication::focusWidget(), button("cmdRollIni"));
}

void TestMainWindow::typingIsLimitedButQuickButtonsAreNot() {
    type(QStringLiteral("123"));
    // Typing stops at two characters.
    QCOMPARE(field("txtAnzW6")->text(), QStringLiteral("12"));
    for (int i = 0; i < 20; ++i) {
        QTest::mouseClick(Control(main_, "cmdAddW6", 5), Qt::LeftButton);
    }
    // 12 and twenty times 5 make 112, three digits in a field that takes two by typing.
    QCOMPARE(field("txtAnzW6")->text(), QStringLiteral("112"));
    clickInto("txtUDCount");
    type(QStringLiteral("9999"));
    QCOMPARE(field("txtUDCount")->text(), QStringLiteral("999"));
}

void TestMainWindow::focusHandlerIgnoresWindowReactivation() {
    ScriptedDice dice;
    dice.throws({2, 3, 4, 5, 1});
    type(QStringLiteral("5"));
    key(Qt::Key_Return);
    QVERIFY(button("cmdRollKarma")->isEnabled());
    // Through the menus by keyboard and back: the field is not entered again.
    key(Qt::Key_A, Qt::AltModifier);
    QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
    QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
    QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    // The first Escape closed the menu, this one leaves the menu bar.
    key(Qt::Key_Escape);
    QTRY_COMPARE(QApplication::focusWidget(), field("txtAnzW6"));
    // Had the return counted as entering the field, the 5 would be gone and Karma disabled.
    QCOMPARE(field("txtAnzW6")->text(), QStringLiteral("5"));
    QVERIFY(button("cmdRollKarma")->isEnabled());
    QVERIFY(dice.usedUpExactly());

    main_->findChild<QAction*>(QStringLiteral("mnuEinstellungen"))->trigger();
    OptionsWindow* options = main_->optionsWindow();
    QVERIFY(options != nullptr);
    QVERIFY(ActivateAndWait(options));
    // The focus has to have really moved to the other window, or coming back would prove nothing.
    QCOMPARE(QApplication::focusWidget(), Control(options, "cmdSaveOptions"));
    QVERIFY(ActivateAndWait(main_));
    QCOMPARE(QApplication::focusWidget(), field("txtAnzW6"));
    QCOMPARE(field("txtAnzW6")->text(), QStringLiteral("5"));

    main_->findChild<QAction*>(QStringLiteral("mnuEinstellungen"))->trigger();
    QCOMPARE(main_->optionsWindow(), options);  // one instance only
}

void TestMainWindow::focusHandlerIgnoresReturnFromARealMessageBox() {
    int shown = 0;
    // Shows a true modal box, so that the main window loses activation in the middle of its
    // validation.
    ScopedMessageHandler realBox([&shown](const QString& text, const QString& title) {
        QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok,
                        QApplication::activeWindow());
        // Queued before exec(), which blocks; the timer then fires in the box's own event loop and
        // closes it. With the box as context the call cannot outlive it.
        QTimer::singleShot(0, &box, [&box] {
            QVERIFY(ActivateAndWait(&box));  // the focus really left the main window
            QTest::keyClick(&box, Qt::Key_Return);
        });
        box.exec();
        ++shown;
    });
    clickInto("txtMW");
    type(QStringLiteral("x"));
    key(Qt::Key_Tab);
    // Getting the focus back must not validate the x a second time.
    QCOMPARE(shown, 1);
    QVERIFY(ActivateAndWait(main_));  // a window manager would do this as the box closes
    QCOMPARE(QApplication::focusWidget(), field("txtMW"));
    QCOMPARE(field("txtMW")->text(), QStringLiteral("x"));  // not emptied again
}

void TestMainWindow::hostileEntries_data() {
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("typed");
    const QStringList texts = {
        QStringLiteral("abc"),           QStringLiteral("1e9"),   QStringLiteral("--5"),
        QStringLiteral("0x10"),          QStringLiteral("  5 "),  QStringLiteral("5,5"),
        QStringLiteral("5.5"),           QStringLiteral("32767"), QStringLiteral("32768"),
        QStringLiteral("-32769"),        QStringLiteral("٣"),     QStringLiteral("🎲"),
        QString(1000, QLatin1Char('7')), QStringLiteral("-"),     QStringLiteral(","),
    };
    // Each text is tried in each field, 5 times 15 rows.
    for (const char* name : {"txtAnzW6", "txtPool", "txtMW", "txtUDSides", "txtUDCount"}) {
        for (const QString& text : texts) {
            // The row's name takes the first 8 characters, which keeps the text of 1000 sevens
            // readable in the log.
            QTest::addRow("%s %s", name, qPrintable(text.left(8))) << name << text;
        }
    }
}

void TestMainWindow::hostileEntries() {
    QFETCH(QString, fieldName);
    QFETCH(QString, typed);
    QLineEdit* edit = field(fieldName.toLatin1());
    MessageLog log;
    // How many dice an entry leads to differs from row to row, so the dice are seeded and not
    // scripted.
    ScopedDiceSeed seed(1);

    // Reads a text as a field number with the decimal comma; the expected outcome is taken from
    // this and not listed per row.
    const auto reads = [](const QString& text) {
        return ReadFieldNumber(ToEngine(text), ',').has_value();
    };
    // Typed and left with Tab: refused with the field's message, or accepted as a number.
    QTest::mouseClick(edit, Qt::LeftButton);
    TypeText(edit, typed);
    QVERIFY(edit->text().size() <= TypingLimitOf(fieldName));
    // The typing limit may have cut the text, so what the field kept decides and not what was
    // typed.
    const QString kept = edit->text();
    key(Qt::Key_Tab);
    // An emptied field is fine too, since leaving it brings the default back.
    if (reads(kept) || kept.isEmpty()) {
        QVERIFY(log.messages.isEmpty());
        QVERIFY(QApplication::focusWidget() != edit);
    } else {
        QCOMPARE(log.messages.size(), 1);
        QCOMPARE(log.messages[0].first, QStringLiteral("Keine numerische Eingabe!"));
        // A refused entry keeps the focus; an accepted one lets Tab move on.
        QCOMPARE(QApplication::focusWidget(), edit);
    }

    // Pasted whole and sent with Enter: a message or a roll, and a consistent panel.
    log.messages.clear();
    QTest::mouseClick(edit, Qt::LeftButton);
    QApplication::clipboard()->setText(typed);
    key(Qt::Key_V, Qt::ControlModifier);
    key(Qt::Key_Return);
    // A free roll leaves the successes empty, so both boxes have to be looked at.
    const bool rolled = !text("lblResultsTotal").isEmpty() || !text("lblSuccessTotal").isEmpty();
    QVERIFY(log.messages.size() <= 1);
    // A message and a result exclude each other.
    if (rolled) {
        QVERIFY(log.messages.isEmpty());
    }
    // Skipped for a free roll, which shows no successes. Read as 64-bit numbers, so a large sum
    // cannot overflow the check.
    if (!text("lblSuccessTotal").isEmpty()) {
        QCOMPARE(text("lblSuccessTotal").toLongLong(),
                 text("lblSuccessDice").toLongLong() + text("lblSuccessPool").toLongLong());
    }
    // Nothing typed into these fields may reach the settings file.
    QVERIFY(!QFile::exists(dir_->settingsFile()));
}

void TestMainWindow::controlsHaveAccessibleNames() {
    const struct {
        const char *name, *accessible;
    } names[] = {{"txtAnzW6", "W6"},
                 {"txtPool", "Pool"},
                 {"txtMW", "MW"},
                 {"txtUDSides", "Seiten"},
                 {"txtUDCount", "Anzahl"},
                 {"frmW6", "W6"},
                 {"frmPool", "Pool"},
                 {"frmAddMW", "MW"},
                 {"Frame1", "Seiten"},
                 {"Anzahl", "Anzahl"},
                 {"frmQuickChange", "Shadowrun"},
                 {"frmOtherDice", "Sonstige"},
                 {"lblSuccessTotal", "Erfolge gesamt"},
                 {"lblOnesTotal", "Einsen gesamt"},
                 {"lblResultsTotal", "Ergebnisse gesamt"},
                 {"lblOnesDice", "Einsen W6"},
                 {"lblResultsPool", "Ergebnisse Pool"},
                 {"cmdRoll", "Würfeln"}};
    for (const auto& n : names) {
        QCOMPARE(Control(main_, n.name)->accessibleName(), QString::fromUtf8(n.accessible));
    }
    // Every result box is told apart from the others and from the caption beside it.
    QStringList resultNames;
    for (QLabel* box : main_->findChildren<QLabel*>()) {
        // The frame tells a result box from a plain caption.
        if (box->frameShape() != QFrame::NoFrame) {
            resultNames << box->accessibleName();
        }
    }
    // Results, successes and ones, for W6, pool and total.
    QCOMPARE(resultNames.size(), 9);
    for (const QString& name : resultNames) {
        QCOMPARE(resultNames.count(name), 1);
        // Two words such as "Einsen W6", so that no box is mistaken for the caption "W6".
        QVERIFY2(name.contains(QLatin1Char(' ')), qPrintable(name));
    }
}

void TestMainWindow::negativePoolCountDoesNotBotch() {
    ScriptedDice dice;
    dice.throws({3, 5});
    type(QStringLiteral("2"));
    key(Qt::Key_Tab);
    // A negative count throws no pool dice: the two faces serve the two W6.
    type(QStringLiteral("-2"));
    key(Qt::Key_Return);
    QVERIFY(dice.usedUpExactly());
    // The counts 2 and -2 add up to 0, as many as there are ones. That equality must not pass for
    // "every die a one".
    QCOMPARE(text("lblOnesTotal"), QStringLiteral("0"));
    QVERIFY(!indicatorShown("lblFailure"));  // no die shows a one
    QCOMPARE(text("lblResultsTotal"), QStringLiteral("5, 3"));
}

void TestMainWindow::enterRollsWhereverTheFocusIs_data() {
    QTest::addColumn<QString>("clicked");
    QTest::addColumn<int>("index");
    QTest::newRow("W6 +2") << "cmdAddW6" << 2;
    QTest::newRow("Pool +1") << "cmdAddPool" << 1;
    QTest::newRow("MW 0") << "cmdAddMW" << 0;
}

void TestMainWindow::enterRollsWhereverTheFocusIs() {
    QFETCH(QString, clicked);
    QFETCH(int, index);
    ScriptedDice dice;
    field("txtAnzW6")->setText(QStringLiteral("1"));
    QTest::mouseClick(Control(main_, clicked.toLatin1(), index), Qt::LeftButton);
    QCOMPARE(QApplication::focusWidget(), Control(main_, clicked.toLatin1(), index));
    // Read after the click, because the button may have changed them: "W6 +2" makes 3 dice, "Pool
    // +1" makes 1 and 1.
    const int w6 = field("txtAnzW6")->text().toInt();
    const int pool = field("txtPool")->text().toInt();
    for (int i = 0; i < w6 + pool; ++i) {
        dice.throws({4});
    }
    // The focus rests on the quick button, yet Enter has to roll and not press that button again.
    key(Qt::Key_Return);
    QVERIFY(dice.usedUpExactly());
    // Fours alone were queued, so counting the digit counts the dice.
    QCOMPARE(text("lblResultsTotal").count(QLatin1Char('4')), w6 + pool);
    QVERIFY(button("cmdRollKarma")->isEnabled());

    // A focused Initiative button takes Enter itself: no dice stored, a total of 0.
    button("cmdRollIni")->setFocus();
    key(Qt::Key_Return);
    QCOMPARE(text("lblResultsTotal"), QStringLiteral("0"));
    QVERIFY(!button("cmdRollKarma")->isEnabled());
}

void TestMainWindow::leavingThroughTheMenuBarStillValidates_data() {
    QTest::addColumn<bool>("openMenu");
    QTest::newRow("menu opened and closed with Escape") << true;
    QTest::newRow("focus resting on the menu bar") << false;
}

void TestMainWindow::leavingThroughTheMenuBarStillValidates() {
    QFETCH(bool, openMenu);
    MessageLog log;
    QCOMPARE(field("txtAnzW6")->text(), QString());  // emptied on entry
    if (openMenu) {
        key(Qt::Key_W, Qt::AltModifier);
        QTRY_VERIFY(QApplication::activePopupWidget() != nullptr);
        QTest::keyClick(QApplication::activePopupWidget(), Qt::Key_Escape);
        QTRY_VERIFY(QApplication::activePopupWidget() == nullptr);
    }
    // The menu bar gets the focus while W6 is still empty; its default has to come back once
    // another field is entered.
    main_->menuBar()->setFocus(Qt::ShortcutFocusReason);  // as a tap on Alt leaves it
    QTRY_COMPARE(QApplication::focusWidget(), main_->menuBar());
    clickInto("txtMW");
    QCOMPARE(QApplication::focusWidget(), field("txtMW"));
    // The detour did not lose track of the field that was left.
    QCOMPARE(field("txtAnzW6")->text(), QStringLiteral("0"));

    // The field left with a text that is no number keeps the focus, even via the menu bar.
    type(QStringLiteral("x"));
    // The x is left by way of the menu bar, and the click on "+1" is the first step to another
    // control.
    main_->menuBar()->setFocus(Qt::ShortcutFocusReason);
    QTest::mouseClick(Control(main_, "cmdAddW6", 1), Qt::LeftButton);
    QCOMPARE(log.messages,
             (QList<QPair<QString, QString>>{
                 {QStringLiteral("Keine numerische Eingabe!"), QStringLiteral("Mindestwurf")}}));
    QCOMPARE(QApplication::focusWidget(), field("txtMW"));
    QCOMPARE(field("txtAnzW6")->text(), QStringLiteral("0"));  // the click was cancelled
}

void TestMainWindow::messageBoxesSeeTheClearedPanel() {
    ScriptedDice dice;
    QStringList seen;
    // Notes the message, the result box and the Patzer mark at the moment the message appears, not
    // afterwards.
    ScopedMessageHandler handler([&](const QString& message, const QString&) {
        seen << message + QLatin1Char('|') + label("lblResultsTotal")->text() + QLatin1Char('|') +
                    QString::number(indicatorShown("lblFailure"));
    });
    // One W6 against MW 1 showing a one: a success, and "Patzer" with the option off.
    field("txtMW")->setText(QStringLiteral("1"));
    dice.throws({1});
    type(QStringLiteral("1"));
    key(Qt::Key_Return);
    QVERIFY(indicatorShown("lblFailure"));
    // The only die is a success, so Karma has nothing to throw again.
    QTest::mouseClick(button("cmdRollKarma"), Qt::LeftButton);
    // The result 1 stays in the box, but the Patzer mark is already gone when the message shows.
    QCOMPARE(seen, QStringList{QStringLiteral("Alle Würfel sind Erfolge!|1|0")});

    dice.throws({1});
    field("txtAnzW6")->setText(QStringLiteral("1"));
    button("cmdRoll")->click();
    QVERIFY(indicatorShown("lblFailure"));
    field("txtAnzW6")->setText(QStringLiteral("0"));
    button("cmdRoll")->click();
    // Here the list is empty as well: a roll clears the whole panel before it complains about the
    // count.
    QCOMPARE(seen.last(), QStringLiteral("Keine Würfelanzahl angegeben!||0"));
    QVERIFY(dice.usedUpExactly());
}

void TestMainWindow::indicatorsShowInBothViews_data() {
    QTest::addColumn<bool>("patzerOption");
    QTest::addColumn<QString>("w6");
    QTest::addColumn<QString>("pool");
    QTest::addColumn<QList<int>>("faces");
    QTest::addColumn<bool>("patzer");
    QTest::addColumn<bool>("poolOnly");
    // Without a pool "Nur Poolerfolge" shows as well: it says that no W6 succeeded, not that a
    // pool die did.
    QTest::newRow("every die a one") << false << "2"
                                     << "0" << QList<int>{1, 1} << true << true;
    // The first three faces are the W6. Three ones reach the three W6, although five dice were
    // thrown.
    QTest::newRow("ones reach the W6 dice, option on")
        << true << "3"
        << "2" << QList<int>{1, 1, 1, 4, 2} << true << true;
    // With the option off all five dice would have to be ones.
    QTest::newRow("same roll, option off") << false << "3"
                                           << "2" << QList<int>{1, 1, 1, 4, 2} << false << true;
    // One 1 among the W6 and one in the pool reach the two W6; the 5 is a W6 success, so the
    // second mark stays off.
    QTest::newRow("pool ones count, option on")
        << true << "2"
        << "3" << QList<int>{1, 5, 1, 4, 2} << true << false;
    QTest::newRow("W6 success") << false << "2"
                                << "1" << QList<int>{5, 3, 2} << false << false;
    // The pool shows 6+1 = 7 and 4, both successes, while the W6 show 2 and 3. The six needs the
    // fifth face.
    QTest::newRow("only the pool succeeds") << false << "2"
                                            << "2" << QList<int>{2, 3, 6, 1, 4} << false << true;
}

void TestMainWindow::indicatorsShowInBothViews() {
    QFETCH(bool, patzerOption);
    QFETCH(QString, w6);
    QFETCH(QString, pool);
    QFETCH(QList<int>, faces);
    QFETCH(bool, patzer);
    QFETCH(bool, poolOnly);
    // Read by the next roll; the window is not told separately.
    program_->settings().PatzerOption = patzerOption ? 1 : 0;
    for (bool divided : {false, true}) {
        // Switched before the roll, so the roll itself has to fill the view that is now in front.
        main_->showView(divided);
        ScriptedDice dice;
        for (int face : faces) {
            dice.throws({face});
        }
        field("txtAnzW6")->setText(w6);
        field("txtPool")->setText(pool);
        button("cmdRoll")->click();
        QVERIFY(dice.usedUpExactly());
        QCOMPARE(indicatorShown("lblFailure"), patzer);
        QCOMPARE(indicatorShown("lblNoDiceSuccess"), poolOnly);
        const QString front =
            divided ? QStringLiteral("fraResultsBoth") : QStringLiteral("fraResultsTotal");
        for (const char* name : {"lblFailure", "lblNoDiceSuccess"}) {
            for (QLabel* copy : main_->findChildren<QLabel*>(QLatin1String(name))) {
                // Real visibility is checked just for the copy in the front view; the other is
                // covered by its hidden parent.
                if (copy->parentWidget()->objectName() == front) {
                    // The fourth letter tells the two names apart: F for lblFailure, N for the
                    // other.
                    QCOMPARE(copy->isVisible(), name[3] == 'F' ? patzer : poolOnly);
                }
            }
        }
    }
}

void TestMainWindow::longListsShowWhatFits_data() {
    QTest::addColumn<QString>("count");
    QTest::newRow("two dice fit") << "2";
    QTest::newRow("99 and 99") << "99";
    QTest::newRow("the largest count") << "32767";
}

void TestMainWindow::longListsShowWhatFits() {
    QFETCH(QString, count);
    // Up to 65534 dice are thrown, too many to script; the seed keeps the run repeatable.
    ScopedDiceSeed seed(5);
    field("txtAnzW6")->setText(count);
    field("txtPool")->setText(count);
    for (bool divided : {false, true}) {
        main_->showView(divided);
        button("cmdRoll")->click();
        for (const char* name : {"lblResultsTotal", "lblResultsDice", "lblResultsPool"}) {
            QLabel* box = label(name);
            // What a screen reader reads: the whole list.
            QAccessibleTextInterface* read =
                QAccessible::queryAccessibleInterface(box)->textInterface();
            QVERIFY(read != nullptr);
            const QString full = read->text(0, read->characterCount());
            // One more entry than commas. The combined box lists W6 and pool together, hence twice
            // the count.
            QCOMPARE(full.count(QLatin1Char(',')) + 1,
                     count.toInt() * (name == QByteArray("lblResultsTotal") ? 2 : 1));
            const bool fits = count == QLatin1String("2");
            QString shown = box->text();
            // A line break stands where the full list has a blank, so after the exchange the two
            // can be compared.
            shown.replace(QLatin1Char('\n'), QLatin1Char(' '));
            QCOMPARE(shown == full, fits);
            // The tooltip is needed only when the box cannot show the whole list.
            QCOMPARE(box->toolTip().isEmpty(), fits);
            if (!fits) {
                QVERIFY(box->text().endsWith(QChar(0x2026)));
                // The ellipsis and the character before it are left out of the comparison.
                QVERIFY(full.startsWith(shown.chopped(2)));
                // The text fills as many lines as the box has room for.
                QCOMPARE(box->text().count(QLatin1Char('\n')) + 1,
                         box->contentsRect().height() / box->fontMetrics().lineSpacing());
                // The tooltip is cut too: it holds at most 2001 characters and ends in an ellipsis
                // unless the list is complete.
                QVERIFY(box->toolTip().size() <= 2001);
                QVERIFY(box->toolTip().endsWith(QChar(0x2026)) || box->toolTip() == full);
                // Every line is full: the next word of the list, or on the last line the next
                // digit, would not have fitted.
                const QStringList lines = box->text().split(QLatin1Char('\n'));
                const int room = box->contentsRect().width() - 2;
                // How far the full list has been covered by the lines checked so far.
                qsizetype at = 0;
                for (qsizetype i = 0; i < lines.size(); ++i) {
                    const bool last = i + 1 == lines.size();
                    // The last line ends with the ellipsis, which is not part of the list.
                    const QString line = last ? lines[i].chopped(1) : lines[i];
                    // The search starts where the last line ended, since the same figures can
                    // occur many times in a long list.
                    at = full.indexOf(line, at) + line.size();
                    qsizetype digit = at;  // the next digit, after any comma and blank
                    while (digit < full.size() && !full[digit].isDigit()) {
                        ++digit;
                    }
                    // What would have come next. With the list "8, 5, 4, 3" and the line "8, 5,"
                    // this is " 4,"; on the last line it is " 4" and the ellipsis.
                    const QString more =
                        last ? full.mid(at, digit + 1 - at) + QChar(0x2026)
                             : full.mid(at, full.indexOf(QLatin1Char(','), at + 1) + 1 - at);
                    QVERIFY2(
                        box->fontMetrics().horizontalAdvance(line + more) > room,
                        qPrintable(name + QStringLiteral(": ") + line + QLatin1Char('|') + more));
                }
            }
            // The line breaks are in the text itself; wrapping by the label would add others and
            // upset the count above.
            QVERIFY(!box->wordWrap());
            for (const QString& line : box->text().split(QLatin1Char('\n'))) {
                QVERIFY(box->fontMetrics().horizontalAdvance(line) <= box->contentsRect().width());
            }
        }
    }
}

void TestMainWindow::rollOutcomeIsAnnounced() {
    QStringList heard;
    // Checks that a screen reader finds a visible notification with the announced text, and keeps
    // it with the name of its window.
    ScopedAnnouncementHandler handler([&heard](QWidget* notice, const QString& text) {
        QAccessibleInterface* read = QAccessible::queryAccessibleInterface(notice);
        QCOMPARE(read->role(), QAccessible::Notification);
        QCOMPARE(read->text(QAccessible::Name), text);
        QVERIFY(notice->isVisible());
        heard << notice->window()->objectName() + QLatin1String(": ") + text;
    });
    ScriptedDice dice;
    dice.throws({1, 1});
    type(QStringLiteral("2"));
    key(Qt::Key_Return);
    // Both ones failed and are thrown again. The new one stands alone, so the text uses the
    // singular, and both marks are gone.
    dice.throws({5, 1});
    QTest::mouseClick(button("cmdRollKarma"), Qt::LeftButton);
    main_->showView(true);
    // No initiative dice are stored, so the result is 0; the divided view is on, and the
    // announcement has to come there too.
    QTest::mouseClick(button("cmdRollIni"), Qt::LeftButton);
    QCOMPARE(heard, (QStringList{
                        QStringLiteral("frmMain: 0 Erfolge, 2 Einsen, Patzer, Nur Poolerfolge"),
                        QStringLiteral("frmMain: 1 Erfolg, 1 Eins"),
                        QStringLiteral("frmMain: Ergebnis: 0"),
                    }));
    QVERIFY(dice.usedUpExactly());
}

void TestMainWindow::accessKeysAreUnique() {
    // Menus, buttons and labels of one window: no access key may serve twice.
    QString keys;
    // Gives the letter after the first ampersand in lower case, or a null character for a caption
    // without an access key.
    const auto keyOf = [](const QString& caption) {
        const qsizetype amp = caption.indexOf(QLatin1Char('&'));
        return amp >= 0 && amp + 1 < caption.size() ? caption[amp + 1].toLower() : QChar();
    };
    for (QAction* menu : main_->menuBar()->actions()) {
        keys += keyOf(menu->text());
    }
    for (QAbstractButton* button : main_->findChildren<QAbstractButton*>()) {
        keys += keyOf(button->text());
    }
    // Captions without a key would otherwise count as duplicates of one another.
    keys.remove(QChar());
    // Makes sure that keys were found at all; an empty list would pass the check for duplicates.
    for (const QChar key : QStringLiteral("awhik")) {
        QVERIFY2(keys.contains(key), qPrintable(keys));
    }
    for (const QChar key : keys) {
        QVERIFY2(keys.count(key) == 1, qPrintable(keys));
    }
}

void TestMainWindow::oddsFollowTheFields() {
    QPushButton* roll = button("cmdRoll");
    QCOMPARE(roll->accessibleDescription(), QString());  // W6 empty: nothing to roll
    type(QStringLiteral("5"));
    // Each die succeeds against 4 with 1/2, so five give 1 - 1/32 = 96,9 % and 2,5 successes. Five
    // ones have a chance of 1/7776, and no W6 success one of 1/32 = 3,1 %.
    QCOMPARE(roll->accessibleDescription(),
             QStringLiteral("Mindestens ein Erfolg: 96,9 % · Erwartet: 2,5 Erfolge · "
                            "Patzer: < 0,1 % · Nur Poolerfolge: 3,1 %"));
    QVERIFY(roll->toolTip().endsWith(roll->accessibleDescription()));
    key(Qt::Key_F2, Qt::ShiftModifier);  // the menu sets the pool: the odds follow
    // Seven dice now: 1 - 1/128 = 99,2 % and 3,5 successes.
    QVERIFY2(roll->accessibleDescription().startsWith(
                 QStringLiteral("Mindestens ein Erfolg: 99,2 % · Erwartet: 3,5 Erfolge")),
             qPrintable(roll->accessibleDescription()));
    // Set directly in the settings, so the change of W6 after it brings the new odds.
    program_->settings().PatzerOption = 1;
    // At least two ones among four dice: 171 of 1296 cases.
    key(Qt::Key_F2);  // 2 W6 and 2 pool dice: ones reach 2 with 13,2 %
    QVERIFY2(roll->accessibleDescription().contains(QStringLiteral("Patzer: 13,2 %")),
             qPrintable(roll->accessibleDescription()));

    ScriptedDice dice;
    dice.throws({1, 1, 5, 2});
    key(Qt::Key_Return);
    // Two W6 and one pool die failed: a Karma roll of three dice succeeds with 87,5 %.
    QCOMPARE(button("cmdRollKarma")->accessibleDescription(),
             QStringLiteral("Mindestens ein weiterer Erfolg: 87,5 %"));
    QVERIFY(dice.usedUpExactly());
}

void TestMainWindow::afterARollTheNextEntryStartsAfresh_data() {
    // After F5 and Enter the focus is still in W6, which shows 5. What the player does next:
    // "click" clicks into the field, other words are keys; then the field's text and Karma.
    QTest::addColumn<QString>("fieldName");
    // The steps are carried out one after another; karma says whether the button is still enabled
    // after them.
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<bool>("karma");
    QTest::newRow("click, 3") << "txtAnzW6" << QStringList{"click", "3"} << "3" << false;
    QTest::newRow("click only") << "txtAnzW6" << QStringList{"click"} << "" << false;
    QTest::newRow("3 at once") << "txtAnzW6" << QStringList{"3"} << "3" << false;
    // Just the first key after a roll replaces the old number; the second adds to the new one.
    QTest::newRow("1, 2: one entry") << "txtAnzW6" << QStringList{"1", "2"} << "12" << false;
    QTest::newRow("Backspace") << "txtAnzW6" << QStringList{"Backspace"} << "" << false;
    QTest::newRow("Delete") << "txtAnzW6" << QStringList{"Delete"} << "" << false;
    QTest::newRow("paste") << "txtAnzW6" << QStringList{"paste"} << "7" << false;
    QTest::newRow("Home moves only, then 3")
        << "txtAnzW6" << QStringList{"Home", "3"} << "3" << false;
    // The cursor moves but nothing is entered, so the 5 and Karma both stay.
    QTest::newRow("Home moves only") << "txtAnzW6" << QStringList{"Home"} << "5" << true;
    // The shortcut puts a 3 there without starting an entry; the click then empties the field.
    QTest::newRow("F3 sets the field, click, 2")
        << "txtAnzW6" << QStringList{"F3", "click", "2"} << "2" << false;
    QTest::newRow("in Pool, click, 3") << "txtPool" << QStringList{"click", "3"} << "3" << false;
}

void TestMainWindow::afterARollTheNextEntryStartsAfresh() {
    QFETCH(QString, fieldName);
    QFETCH(QStringList, steps);
    QFETCH(QString, shown);
    QFETCH(bool, karma);
    QLineEdit* edit = field(fieldName.toLatin1());
    clickInto(fieldName.toLatin1());
    {
        // The block ends this script before the second one below is set up.
        ScriptedDice dice;
        // Five W6 and two pool dice without a six, so one face serves one die.
        dice.throws({5, 4, 3, 2, 1, 2, 3});
        key(Qt::Key_F5);
        key(Qt::Key_F2, Qt::ShiftModifier);
        key(Qt::Key_Return);
        QVERIFY(dice.usedUpExactly());
    }
    QCOMPARE(QApplication::focusWidget(), edit);
    QVERIFY(button("cmdRollKarma")->isEnabled());
    // Set for the "paste" step, and harmless for the others.
    QApplication::clipboard()->setText(QStringLiteral("7"));
    for (const QString& step : steps) {
        if (step == QLatin1String("click")) {
            clickInto(fieldName.toLatin1());
        } else if (step == QLatin1String("paste")) {
            key(Qt::Key_V, Qt::ControlModifier);
        } else if (step.size() == 1) {
            // A step of one character is typed as text; a longer word is the name of a key.
            type(step);
        } else {
            key(Qt::Key(QKeySequence::fromString(step)[0].key()));
        }
    }
    QCOMPARE(edit->text(), shown);
    QCOMPARE(button("cmdRollKarma")->isEnabled(), karma);
    // Karma still enabled means that no entry was started, so nothing was reset either.
    if (karma) {
        return;
    }
    // The other family was reset as on entering, and Enter rolls what the player typed.
    QCOMPARE(field("txtUDSides")->text(), QStringLiteral("0"));
    const int count = shown.isEmpty() ? 0 : shown.toInt();
    // The row for Pool is left out, because the number it shows is not the count of W6.
    if (fieldName == QLatin1String("txtAnzW6") && count > 0) {
        ScriptedDice dice;
        // The pool still holds its 2 after the new entry in W6: "1, 2" gives 12 W6 and 14 dice in
        // all.
        for (int n = 0; n < count + 2; ++n) {
            dice.throws({2});
        }
        key(Qt::Key_Return);
        QVERIFY(dice.usedUpExactly());  // count W6 and the 2 pool dice
    }
}

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
