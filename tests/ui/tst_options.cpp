// The Options window: each change stored the moment it is made, and read back at the next start.
#include <QAction>
#include <QCheckBox>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QStyleFactory>
#include <QStyleOptionButton>
#include <QtTest>

#include <fcntl.h>
#include <signal.h>
#ifndef Q_OS_WIN
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <QElapsedTimer>

#include "settings/datfiles.h"
#include "ui/optionswindow.h"
#include "ui/splashwindow.h"
#include "uitest.h"

// Drives the Options window with mouse and key events and compares what each change does to the
// settings file, to the running program's settings() and to the main window. init() gives each
// test a fresh program directory; open() starts the program in it, opens the window through the
// menu action and leaves program_ and main_ set for the test body. Writes have to be settled
// before the file says anything, so stored() calls SettleWrites first, and tests that read the
// file's bytes call it themselves. A restart ends the old program and starts another in the same
// directory, so the values found afterwards show what was kept.
class TestOptions : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }
    void init() { dir_ = std::make_unique<ProgramDir>(); }
    // Runs after a failed test too, since a failing QVERIFY merely returns from the test function.
    // The program goes before the directory because its settings file lies in there.
    void cleanup() {
        program_.reset();
        dir_.reset();
    }

    void opensWithItsLayoutAndFocusOnOk();
    void openingAndClosingWritesNothing();
    void checkBoxesAreStoredAtOnceAndReadAtRestart();
    void resultDivideSwitchesTheViewAtOnce();
    void patzerChangesTheOddsAtOnce();
    void typingStoresEveryNumber();
    void enteringEmptiesAndTabRestores();
    void refusesWhatIsNoSixteenBitNumber_data();
    void refusesWhatIsNoSixteenBitNumber();
    void refusedValueIsNotRolledWith();
    void okClosesAndDestroysTheWindow();
    void checkBoxesFitEveryStyle_data();
    void checkBoxesFitEveryStyle();
    void accessKeysReachTheControls();
    void failedWriteIsToldOnce();
    void changesDoNotWaitForAStoppedCopyThatHoldsTheFile();
    void userPlaceStartsFromTheDefaults();

private:
    QString settingsFile() const { return dir_->settingsFile(); }
    // Reads the file and not the program's memory, after waiting for pending writes. The result of
    // SettleWrites is dropped here, so a failed write shows up only as the old text. A key that is
    // not in the file gives an empty string, which compares equal to QString(). Needs a running
    // program_.
    QString stored(const char* section, const char* key) const {
        SettleWrites(*program_);
        return QString::fromStdString(ReadSetting(settingsFile().toStdString(), section, key));
    }
    OptionsWindow* open(const QByteArray& settings = {});
    // The reset has to come first: a plain assignment in open() would build the new program while
    // the old one is still alive, and both would work on the same file.
    void restart() {
        program_.reset();
        open();
    }

    std::unique_ptr<ProgramDir> dir_;
    std::unique_ptr<Program> program_;
    // Borrowed from program_ in open(). After program_.reset() it points nowhere until the next
    // open() sets it again.
    MainWindow* main_ = nullptr;
};

// Returns the window active and ready for keys, or null if the main window or the Options window
// could not be activated, so callers check the result first. With the default argument a file that
// a test has already put in the directory is used as it stands.
OptionsWindow* TestOptions::open(const QByteArray& settings) {
    program_ = dir_->start(settings);
    // With Splash=1 in the settings a splash window comes up. It is closed first so that it cannot
    // take the activation the main window needs below.
    if (QWidget* splash = program_->splashWindow()) {
        splash->close();
    }
    main_ = program_->mainWindow();
    if (main_ == nullptr || !ActivateAndWait(main_)) {
        return nullptr;
    }
    main_->findChild<QAction*>(QStringLiteral("mnuEinstellungen"))->trigger();
    OptionsWindow* options = main_->optionsWindow();
    if (options != nullptr) {
        if (!ActivateAndWait(options)) {
            return nullptr;
        }
    }
    return options;
}

void TestOptions::opensWithItsLayoutAndFocusOnOk() {
    OptionsWindow* options = open();
    QVERIFY(options != nullptr);
    QCOMPARE(options->windowTitle(), QStringLiteral("Einstellungen"));
    QCOMPARE(options->size(), QSize(209, 167));
    QCOMPARE(QApplication::focusWidget(), Control(options, "cmdSaveOptions"));
    // The left edge must match exactly, the height only by its middle, as a style may make the box
    // taller or lower. The rectangle runs from y 32 to 44, so its centre is 38 and a box centred
    // at 37 to 39 passes.
    const QRect box = Control(options, "chkPatzer")->geometry();
    QCOMPARE(box.left(), 168);
    QVERIFY(qAbs(box.center().y() - QRect(168, 32, 17, 13).center().y()) <= 1);
    QCOMPARE(Control(options, "txtReaktion")->geometry(), QRect(152, 16, 25, 19));
    // Each name is noted before Tab is pressed, so the first entry is the control that has the
    // focus on opening and the other five are where the first five Tabs lead.
    QStringList order;
    for (int i = 0; i < 6; ++i) {
        order << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(order, (QStringList{"cmdSaveOptions", "chkPatzer", "chkSplash", "txtIni",
                                 "txtReaktion", "chkResultDivide"}));
}

void TestOptions::openingAndClosingWritesNothing() {
    // No file: opening the window and closing it with Ok makes none.
    OptionsWindow* options = open();
    QVERIFY(options != nullptr);
    QTest::keyClick(options, Qt::Key_Return);  // Ok
    QVERIFY(SettleWrites(*program_));
    QVERIFY(!QFile::exists(settingsFile()));
    program_.reset();

    // A file that holds the start values, and one that holds others: not touched at all.
    for (const QByteArray& file :
         {QByteArray("[Settings]\r\nSplash=0\r\n"),
          QByteArray("[Settings]\r\nSplash=1\r\nPatzer=1\r\n[Initiative]\r\nIniwuerfel=2\r\n")}) {
        WriteFile(settingsFile(), file);
        // An hour back, so that even a rewrite with the same bytes would show as a newer time.
        // With the current time a quick rewrite could fall on the same stamp and go unnoticed.
        const QDateTime written = QDateTime::currentDateTime().addSecs(-3600);
        {
            // The time can only be set on an open file. The inner block closes it again before the
            // program starts, so the test itself does not hold the file.
            QFile stamp(settingsFile());
            QVERIFY(stamp.open(QIODevice::ReadWrite));
            QVERIFY(stamp.setFileTime(written, QFileDevice::FileModificationTime));
        }
        options = open(QByteArray());
        QVERIFY(options != nullptr);
        // The expected values are taken from the file's own text. The first file names only
        // Splash, so Patzer must be off and both numbers 0; the second must show both boxes ticked
        // and 2 in txtIni, while Reaktion is in neither and stays 0.
        QCOMPARE(Control<QCheckBox>(options, "chkSplash")->isChecked(), file.contains("Splash=1"));
        QCOMPARE(Control<QCheckBox>(options, "chkPatzer")->isChecked(), file.contains("Patzer=1"));
        QCOMPARE(Control<QLineEdit>(options, "txtIni")->text(),
                 file.contains("Iniwuerfel=2") ? QStringLiteral("2") : QStringLiteral("0"));
        QCOMPARE(Control<QLineEdit>(options, "txtReaktion")->text(), QStringLiteral("0"));
        QTest::keyClick(options, Qt::Key_Return);
        QVERIFY(SettleWrites(*program_));
        QCOMPARE(ReadFile(settingsFile()), file);
        QCOMPARE(QFileInfo(settingsFile()).lastModified(), written);  // not even rewritten
        program_.reset();
    }
}

void TestOptions::checkBoxesAreStoredAtOnceAndReadAtRestart() {
    OptionsWindow* options = open("[Settings]\nSplash=1\n");
    QVERIFY(options != nullptr);
    QTest::mouseClick(Control(options, "chkPatzer"), Qt::LeftButton);
    QCOMPARE(stored("Settings", "Patzer"), QStringLiteral("1"));
    // File and memory are compared separately: the file matters for the next start, settings() for
    // the next roll.
    QCOMPARE(program_->settings().PatzerOption, 1);
    QTest::mouseClick(Control(options, "chkSplash"), Qt::LeftButton);
    QCOMPARE(stored("Settings", "Splash"), QStringLiteral("0"));
    QCOMPARE(program_->settings().SplashOption, 0);

    program_.reset();
    // Started directly and not through open(), which would close a splash window before the test
    // could see that there is one.
    program_ = dir_->start();
    QVERIFY(program_->splashWindow() == nullptr);  // the next start shows no splash
    QCOMPARE(program_->settings().PatzerOption, 1);
}

void TestOptions::resultDivideSwitchesTheViewAtOnce() {
    OptionsWindow* options = open();
    QVERIFY(options != nullptr);
    auto* box = Control<QCheckBox>(options, "chkResultDivide");
    QVERIFY(!box->isChecked());
    ScriptedDice dice;
    // The 5 and the 2 fall to the two W6 and the 3 to the pool die. The roll is made while the
    // view is still undivided.
    dice.throws({5, 2, 3});
    main_->findChild<QLineEdit*>(QStringLiteral("txtAnzW6"))->setText(QStringLiteral("2"));
    main_->findChild<QLineEdit*>(QStringLiteral("txtPool"))->setText(QStringLiteral("1"));
    Control<QPushButton>(main_, "cmdRoll")->click();

    QTest::mouseClick(box, Qt::LeftButton);
    QVERIFY(main_->isDividedView());
    QCOMPARE(stored("Settings", "ResultDivide"), QStringLiteral("1"));
    // The click has to split the result already on show into "5, 2" and "3". As the script holds
    // just three throws, usedUpExactly() also proves that switching the view rolled nothing again.
    QCOMPARE(Control<QLabel>(main_, "lblResultsDice")->text(), QStringLiteral("5, 2"));
    QCOMPARE(Control<QLabel>(main_, "lblResultsPool")->text(), QStringLiteral("3"));
    QVERIFY(dice.usedUpExactly());

    // A QPointer turns null when its window is destroyed, which happens only once the event loop
    // runs, hence the QTRY_VERIFY. Waiting for it makes sure that the menu then builds a new
    // window, whose tick must come from the settings.
    QPointer<OptionsWindow> closing = options;
    options->close();
    QTRY_VERIFY(closing == nullptr);
    main_->findChild<QAction*>(QStringLiteral("mnuEinstellungen"))->trigger();
    QVERIFY(main_->optionsWindow() != nullptr);
    QVERIFY(Control<QCheckBox>(main_->optionsWindow(), "chkResultDivide")->isChecked());
}

void TestOptions::patzerChangesTheOddsAtOnce() {
    OptionsWindow* options = open();
    QVERIFY(options != nullptr);
    // 2 W6 and 2 pool dice: every die a one in 1296, the ones reaching 2 far more often.
    main_->findChild<QLineEdit*>(QStringLiteral("txtAnzW6"))->setText(QStringLiteral("2"));
    main_->findChild<QLineEdit*>(QStringLiteral("txtPool"))->setText(QStringLiteral("2"));
    auto* roll = Control<QPushButton>(main_, "cmdRoll");
    // 1/1296 is 0.077 %, shown with one decimal as 0,1 %.
    QVERIFY2(roll->toolTip().contains(QStringLiteral("Patzer: 0,1 %")),
             qPrintable(roll->toolTip()));

    auto* patzer = Control<QCheckBox>(options, "chkPatzer");
    QTest::mouseClick(patzer, Qt::LeftButton);
    // The main window stays behind: the odds follow the rule without it being activated.
    QCOMPARE(QApplication::activeWindow(), options);
    // Now two ones among the four dice are enough. Of the 1296 throws, 6 * 25 have exactly two
    // ones, 4 * 5 have three and 1 has four: 171 in all, or 13.19 %, shown as 13,2 %.
    QVERIFY2(roll->toolTip().contains(QStringLiteral("Patzer: 13,2 %")),
             qPrintable(roll->toolTip()));
    // section() from index 1 leaves out the first line of the tool tip, so a screen reader is
    // given the odds without the heading line.
    QCOMPARE(roll->accessibleDescription(), roll->toolTip().section(QLatin1Char('\n'), 1));

    QTest::mouseClick(patzer, Qt::LeftButton);
    QCOMPARE(QApplication::activeWindow(), options);
    QVERIFY2(roll->toolTip().contains(QStringLiteral("Patzer: 0,1 %")),
             qPrintable(roll->toolTip()));
}

void TestOptions::typingStoresEveryNumber() {
    OptionsWindow* options = open();
    QVERIFY(options != nullptr);
    auto* ini = Control<QLineEdit>(options, "txtIni");
    QTest::mouseClick(ini, Qt::LeftButton);
    // The click alone empties the field, so the digits typed next do not join the 0 that stood
    // there.
    QCOMPARE(ini->text(), QString());
    QTest::keyClick(ini, Qt::Key_1);
    // Looked at after each key, without leaving the field: 1 is already a complete number and is
    // stored, then replaced by 12.
    QCOMPARE(stored("Initiative", "Iniwuerfel"), QStringLiteral("1"));
    QTest::keyClick(ini, Qt::Key_2);
    QCOMPARE(stored("Initiative", "Iniwuerfel"), QStringLiteral("12"));
    QCOMPARE(program_->settings().Iniwuerfel, 12);

    auto* reaktion = Control<QLineEdit>(options, "txtReaktion");
    QTest::mouseClick(reaktion, Qt::LeftButton);
    QTest::keyClick(reaktion, Qt::Key_Minus);  // not yet a number: nothing stored
    // The key must still be missing from the file. A lone minus sign that was stored as 0 would
    // fail here.
    QCOMPARE(stored("Initiative", "Reaktion"), QString());
    QTest::keyClick(reaktion, Qt::Key_3);
    QCOMPARE(stored("Initiative", "Reaktion"), QStringLiteral("-3"));
    QCOMPARE(program_->settings().Reaktion, -3);

    restart();
    QCOMPARE(program_->settings().Iniwuerfel, 12);
    QCOMPARE(program_->settings().Reaktion, -3);
}

void TestOptions::enteringEmptiesAndTabRestores() {
    OptionsWindow* options = open("[Initiative]\nIniwuerfel=3\n");
    QVERIFY(options != nullptr);
    // The bytes to compare with are taken only once the start has nothing left to write, so that
    // the last check sees the effect of the field alone.
    SettleWrites(*program_);
    const QByteArray before = ReadFile(settingsFile());
    auto* ini = Control<QLineEdit>(options, "txtIni");
    QTest::mouseClick(ini, Qt::LeftButton);
    QCOMPARE(ini->text(), QString());
    QTest::keyClick(ini, Qt::Key_Tab);
    // An empty field is no error: leaving it brings back the 3 without a message, and emptying it
    // must not have stored a 0 on the way.
    QCOMPARE(ini->text(), QStringLiteral("3"));
    QCOMPARE(stored("Initiative", "Iniwuerfel"), QStringLiteral("3"));
    QCOMPARE(ReadFile(settingsFile()), before);
}

void TestOptions::refusesWhatIsNoSixteenBitNumber_data() {
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("title");
    // 32768 and -32769 lie one step outside the range -32768 to 32767. The Arabic digit three
    // counts as a digit in Unicode and must be refused all the same, and the thousand sevens would
    // overflow any integer type. The others break the plain form of an optional sign followed by
    // digits.
    const QStringList texts = {"abc",
                               "1e9",
                               "--5",
                               "0x10",
                               "5.5",
                               "32768",
                               "-32769",
                               "-",
                               QStringLiteral("٣"),
                               QStringLiteral("🎲"),
                               QString(1000, QLatin1Char('7'))};
    for (const QString& text : texts) {
        // left(8) shortens the row name only, so that the thousand sevens do not fill the test
        // log; the full text goes into the column.
        QTest::addRow("Iniwürfel %s", qPrintable(text.left(8)))
            << "txtIni" << text << QStringLiteral("Initiativewürfel");
        QTest::addRow("Reaktion %s", qPrintable(text.left(8)))
            << "txtReaktion" << text << QStringLiteral("Reaktion");
    }
}

void TestOptions::refusesWhatIsNoSixteenBitNumber() {
    QFETCH(QString, fieldName);
    QFETCH(QString, typed);
    QFETCH(QString, title);
    OptionsWindow* options = open("[Initiative]\nIniwuerfel=4\nReaktion=6\n");
    QVERIFY(options != nullptr);
    MessageLog log;
    auto* edit = Control<QLineEdit>(options, fieldName.toLatin1());
    QTest::mouseClick(edit, Qt::LeftButton);
    // Some of these texts pass through valid numbers: 32768 is 3, 32, 327 and 3276 before the last
    // key, and each of those is stored as it is typed. The refusal therefore has to put the old
    // value back, not just ignore the last key.
    TypeText(edit, typed);
    QTest::keyClick(edit, Qt::Key_Tab);
    QCOMPARE(
        log.messages,
        (QList<QPair<QString, QString>>{{QStringLiteral("Keine numerische Eingabe!"), title}}));
    // The refusal takes the focus back to the field, although Tab was already on its way to the
    // next control.
    QCOMPARE(QApplication::focusWidget(), edit);
    QTest::mouseClick(Control(options, "cmdSaveOptions"), Qt::LeftButton);
    QVERIFY(options->isVisible());  // the refused click did not close it
    // One message for Tab and one more for the click on Ok. A third would mean that a single
    // attempt to leave the field was reported twice.
    QCOMPARE(log.messages.size(), 2);
    // What is stored is still a number, and the in-memory value matches it.
    QCOMPARE(program_->settings().Iniwuerfel, stored("Initiative", "Iniwuerfel").toInt());
    QCOMPARE(program_->settings().Reaktion, stored("Initiative", "Reaktion").toInt());
    // It is the value from before: nothing typed on the way to the refused text stays.
    QCOMPARE(program_->settings().Iniwuerfel, 4);
    QCOMPARE(program_->settings().Reaktion, 6);
}

void TestOptions::refusedValueIsNotRolledWith() {
    OptionsWindow* options = open("[Initiative]\nReaktion=5\n");
    QVERIFY(options != nullptr);
    MessageLog log;
    auto* reaktion = Control<QLineEdit>(options, "txtReaktion");
    QTest::mouseClick(reaktion, Qt::LeftButton);
    // 4000 still fits into sixteen bits and 40000 does not, so 4000 is the last number accepted
    // before the refusal.
    QTest::keyClicks(reaktion, QStringLiteral("40000"));
    QTest::keyClick(reaktion, Qt::Key_Tab);
    QCOMPARE(log.messages.size(), 1);
    QCOMPARE(stored("Initiative", "Reaktion"), QStringLiteral("5"));
    QVERIFY(ActivateAndWait(main_));
    QTest::mouseClick(Control<QPushButton>(main_, "cmdRollIni"), Qt::LeftButton);
    // The file names no Iniwuerfel, so no dice are thrown and the total is Reaktion alone. It must
    // be the 5 from the file; a leftover from typing would show here as 4000.
    QCOMPARE(Control<QLabel>(main_, "lblResultsTotal")->text(), QStringLiteral("5"));
    program_.reset();
    program_ = dir_->start();
    QCOMPARE(program_->settings().Reaktion, 5);
}

void TestOptions::okClosesAndDestroysTheWindow() {
    // Held in a QPointer because the window is destroyed during the test; a plain pointer would be
    // left dangling and could not tell.
    QPointer<OptionsWindow> options = open();
    QVERIFY(options != nullptr);
    QTest::keyClick(options, Qt::Key_Return);
    QTRY_VERIFY(options == nullptr);
    // The main window must forget the closed window as well, or its accessor would hand out a dead
    // pointer.
    QVERIFY(main_->optionsWindow() == nullptr);
}

void TestOptions::checkBoxesFitEveryStyle_data() {
    QTest::addColumn<QString>("style");
    // One row for each style this Qt offers, so the number of rows differs between platforms.
    for (const QString& key : QStyleFactory::keys()) {
        QTest::newRow(qPrintable(key)) << key;
    }
}

void TestOptions::checkBoxesFitEveryStyle() {
    QFETCH(QString, style);
    const QString before = QApplication::style()->name();
    // Set before open(), so that the window is built and laid out under the style and font being
    // tested.
    QApplication::setStyle(style);
    for (qreal scale : {1.0, 2.0}) {
        QFont font = QApplication::font();
        font.setPointSizeF(QApplication::font().pointSizeF() * scale);
        QApplication::setFont(font);
        OptionsWindow* options = open();
        QVERIFY(options != nullptr);
        for (QCheckBox* box : options->findChildren<QCheckBox*>()) {
            // initFrom() copies the box's rectangle, font metrics and state into the option, from
            // which the style works out where it draws the indicator. If that rectangle reached
            // beyond the box, the tick would be cut off.
            QStyleOptionButton option;
            option.initFrom(box);
            const QRect indicator =
                box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
            QVERIFY2(box->rect().contains(indicator), qPrintable(box->objectName()));
            // The rectangle runs from x 168 to 184, so its centre is 176 and the middle of the box
            // may lie between 175 and 177.
            QVERIFY(qAbs(box->geometry().center().x() - QRect(168, 0, 17, 13).center().x()) <= 1);
        }
        program_.reset();
        // Takes the scaling back, so that the next round doubles the normal font and not an
        // enlarged one.
        font.setPointSizeF(font.pointSizeF() / scale);
        QApplication::setFont(font);
    }
    // Style and font belong to the whole application. Left as they are, they would change the
    // layout that later tests measure.
    QApplication::setStyle(before);
    ApplyProgramLook();
}

void TestOptions::accessKeysReachTheControls() {
    OptionsWindow* options = open();
    QVERIFY(options != nullptr);
    QString keys;
    // The letter after the "&" is the access key. A label passes it on only if it has a buddy, so
    // one without would underline a letter that does nothing.
    for (QLabel* label : options->findChildren<QLabel*>()) {
        const qsizetype amp = label->text().indexOf(QLatin1Char('&'));
        if (amp >= 0) {
            keys += label->text()[amp + 1].toLower();
            QVERIFY(label->buddy() != nullptr);
        }
    }
    keys += QLatin1Char('o');  // "&Ok"
    // Three labels with a key and the Ok button. The loop below then finds each letter exactly
    // once; a letter used twice would only move the focus between its controls.
    QCOMPARE(keys.size(), 4);
    for (const QChar key : keys) {
        QCOMPARE(keys.count(key), 1);
    }
    // As on Windows, the access key of a box's caption ticks the box.
    QTest::keyClick(options, Qt::Key_P, Qt::AltModifier);
    QCOMPARE(QApplication::focusWidget(), Control(options, "chkPatzer"));
    // Waits, because the tick may come a little later than the focus.
    QTRY_VERIFY(Control<QCheckBox>(options, "chkPatzer")->isChecked());
    QCOMPARE(stored("Settings", "Patzer"), QStringLiteral("1"));
}

void TestOptions::failedWriteIsToldOnce() {
    // A file without write bits refuses every write, for root too.
    const QByteArray file = "[Settings]\r\nSplash=1\r\n";
    WriteFile(settingsFile(), file);
    QFile::setPermissions(settingsFile(), QFileDevice::ReadOwner);
    MessageLog log;
    OptionsWindow* options = open(QByteArray());
    QVERIFY(options != nullptr);
    auto* patzer = Control<QCheckBox>(options, "chkPatzer");
    // Three clicks leave the box on, off and on again. That makes three changes that cannot be
    // written, yet only one message may appear, and the value in memory must follow the last
    // click.
    QTest::mouseClick(patzer, Qt::LeftButton);
    QTest::mouseClick(patzer, Qt::LeftButton);
    QTest::mouseClick(patzer, Qt::LeftButton);
    QCOMPARE(program_->settings().PatzerOption, 1);  // applies until the program ends
    QVERIFY(!SettleWrites(*program_));
    QCOMPARE(log.messages.size(), 1);
    QCOMPARE(log.messages[0].second, QStringLiteral("Einstellungen"));
    // The message is taken apart into lines because the path and the reason must each stand on a
    // line of their own.
    const QStringList lines = log.messages[0].first.split(QLatin1Char('\n'));
    QCOMPARE(lines[0], QStringLiteral("Die Einstellungen konnten nicht gespeichert werden."));
    QVERIFY(lines.contains(settingsFile()));
    QVERIFY(lines.contains(QStringLiteral("Die Datei ist schreibgeschützt.")));
    // At the end the program says once more what is lost.
    program_.reset();
    QCOMPARE(log.messages.size(), 2);
    QCOMPARE(log.messages[1].second, QStringLiteral("Einstellungen"));
    QVERIFY2(log.messages[1].first.contains(QLatin1String("[Settings] Patzer=1")),
             qPrintable(log.messages[1].first));
    QVERIFY(log.messages[1].first.contains(QStringLiteral("Die Datei ist schreibgeschützt.")));
    // Given back only now, so that the program still finds the file protected while it ends.
    // Windows would not delete a read-only file when the directory is cleared away.
    QFile::setPermissions(settingsFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QCOMPARE(ReadFile(settingsFile()), file);
}

void TestOptions::changesDoNotWaitForAStoppedCopyThatHoldsTheFile() {
#ifdef Q_OS_WIN
    QSKIP("needs fork and SIGSTOP; on Windows the core tests hold the file from another process");
#else
    const QByteArray file = "[Settings]\r\nSplash=1\r\n";
    WriteFile(settingsFile(), file);
    // Another copy took the file's lock and then stopped, as under a debugger. The child of a
    // process with threads makes only plain system calls: the lock is the file's flock.
    const QByteArray path = QFile::encodeName(settingsFile());
    // The path was encoded before the fork because the child may not allocate memory: another
    // thread could have held the allocator's lock at that moment, and in the child nobody would
    // ever release it.
    const pid_t holder = ::fork();
    if (holder == 0) {
        const int fd = ::open(path.constData(), O_RDONLY);
        // The descriptor is never closed, so the lock lasts as long as the child does, and a
        // stopped process keeps it. If opening or locking fails, the child exits instead of
        // stopping, which the parent notices below.
        if (fd >= 0 && ::flock(fd, LOCK_EX) == 0) {
            ::raise(SIGSTOP);
        }
        ::_exit(0);
    }
    int status = 0;
    // WUNTRACED makes waitpid return for a child that has stopped and not only for one that has
    // ended. From here on the lock is certain to be held.
    QCOMPARE(::waitpid(holder, &status, WUNTRACED), holder);
    QVERIFY(WIFSTOPPED(status));
    MessageLog log;
    OptionsWindow* options = open(QByteArray());
    QVERIFY(options != nullptr);
    auto* patzer = Control<QCheckBox>(options, "chkPatzer");
    QElapsedTimer clicks;
    clicks.start();
    for (int i = 0; i < 3; ++i) {
        QTest::mouseClick(patzer, Qt::LeftButton);
    }
    // Each click used to wait 2 s for the file.
    QVERIFY2(clicks.elapsed() < 1500, qPrintable(QString::number(clicks.elapsed())));
    QCOMPARE(program_->settings().PatzerOption, 1);
    QVERIFY(!SettleWrites(*program_));  // the writer gave up waiting, and said so once
    QCOMPARE(log.messages.size(), 1);
    QVERIFY(log.messages[0].first.contains(
        QStringLiteral("Die Datei wird gerade von einem anderen Programm benutzt.")));
    QCOMPARE(ReadFile(settingsFile()), file);

    ::kill(holder, SIGKILL);
    ::waitpid(holder, nullptr, 0);
    // The holder is dead and reaped, and its lock went with it. The click changes only Splash, but
    // the write it starts must also bring in the Patzer=1 that could not be saved before.
    QTest::mouseClick(Control(options, "chkSplash"), Qt::LeftButton);  // tries all that waits
    QVERIFY(SettleWrites(*program_));
    QCOMPARE(stored("Settings", "Patzer"), QStringLiteral("1"));
    QCOMPARE(stored("Settings", "Splash"), QStringLiteral("0"));
    program_.reset();
    QCOMPARE(log.messages.size(), 1);  // nothing lost at the end
#endif
}

void TestOptions::userPlaceStartsFromTheDefaults() {
    // Installed where the player cannot write: the settings go to the player's own folder,
    // which the first change makes, starting from the administrator's file beside the program.
    QTemporaryDir home;
    // Neither of the two folders in this path exists yet, so the program has to make them itself.
    const QString userFile = home.filePath(QStringLiteral("config/trevask-dice/trevask_dice.dat"));
    WriteFile(settingsFile(), "[Settings]\nPatzer=1\nResultDivide=1\n");
    // Built by hand and not by dir_->start(), because two paths are needed: first the player's
    // file, which is written, then the one beside the program, which only supplies the values to
    // start from.
    program_ =
        std::make_unique<Program>(SettingsPlace{ToEngine(userFile), ToEngine(settingsFile())});
    program_->start();
    main_ = program_->mainWindow();
    QVERIFY(main_->isDividedView());
    QCOMPARE(program_->settings().PatzerOption, 1);
    QVERIFY(!QFile::exists(QFileInfo(userFile).path()));  // nothing made at start
    QVERIFY(ActivateAndWait(main_));
    main_->findChild<QAction*>(QStringLiteral("mnuEinstellungen"))->trigger();
    OptionsWindow* options = main_->optionsWindow();
    QVERIFY(options != nullptr);
    QVERIFY(ActivateAndWait(options));
    QVERIFY(!QFile::exists(QFileInfo(userFile).path()));  // opening changes nothing
    // The administrator's file has no Splash entry, so the box starts unticked and this click
    // stores a 1.
    QTest::mouseClick(Control(options, "chkSplash"), Qt::LeftButton);
    QVERIFY(SettleWrites(*program_));
#ifndef Q_OS_WIN  // Windows keeps access rights in ACLs, which the profile folder already has
    // In Qt's permission flags the last two hex digits stand for group and others, so the mask
    // 0x0077 must find nothing set.
    QCOMPARE(QFileInfo(QFileInfo(userFile).path()).permissions() & 0x0077, 0);  // only the user
#endif
    // This local name hides the member stored(), which would read the file beside the program. The
    // player's file must hold the two values taken over as well as the one just changed.
    const QString stored = QString::fromUtf8(ReadFile(userFile));
    QVERIFY2(stored.contains(QLatin1String("Patzer=1")), qPrintable(stored));
    QVERIFY(stored.contains(QLatin1String("ResultDivide=1")));
    QVERIFY(stored.contains(QLatin1String("Splash=1")));
    QCOMPARE(ReadFile(settingsFile()), QByteArray("[Settings]\nPatzer=1\nResultDivide=1\n"));
}

QTEST_MAIN(TestOptions)
#include "tst_options.moc"
