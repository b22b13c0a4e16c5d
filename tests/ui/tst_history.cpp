// The window "Verlauf" driven through its real widgets: rolls listed newest first, copied,
// saved and emptied, while the main window goes on rolling.
#include <QAction>
#include <QClipboard>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QListView>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#ifndef Q_OS_WIN
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "ui/filechooser.h"
#include "ui/historywindow.h"
#include "uitest.h"

// Drives Verlauf in a whole program that init() starts in a folder of its own for each test. Most
// tests roll through rollFromTheKeyboard(), which sets the fields of the main window and scripts
// the dice, and then read the rows back from the list. Where stored rolls matter,
// storeEarlierEvening() writes to the history file and restart() makes a new program read it. Row
// 0 of a list with rolls is a day's heading, so the newest roll is row 1. File dialogs and
// questions are answered by scoped handlers, which must be in place before the button is clicked.
class TestHistory : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }
    void init();
    void cleanup() {
        // The program goes before the folder it was started in.
        program_.reset();
        dir_.reset();
    }

    void opensOnceWithoutBlocking();
    void listsEveryRollNewestFirst();
    void copiesSelectedOrAll();
    void savesTheWholeListAsUtf8();
    void saveKeepsEveryNameAndRefusesAPipe();
    void saveOnAFullDiskKeepsTheOldFileAndSaysSo();
    void saveByRootKeepsThePlayersOwnerAndMode();
    void readsEarlierEveningsBackAfterARestart();
    void loadsOlderEntriesAsThePlayerScrolls();
    void showsTheLuckOfTheEveningAndOfAllStoredRolls();
    void leerenAsksWithNeinAsTheDefault();
    void theOldestRollLeavesAFullListWhileItIsShown();
    void emptiesOnLeeren_data();
    void emptiesOnLeeren();
    void rowsGetWhatFitsAndScreenReadersMore();
    void rollKeepsTheSelectionAndThePlace_data();
    void rollKeepsTheSelectionAndThePlace();
    void karmaAfterLeerenNamesTheRollItRollsAgain();

private:
    // Rolls `w6` W6 dice with the faces thrown, in the order they are thrown.
    void rollFromTheKeyboard(int w6, std::initializer_list<int> faces);
    // Looked up on each call, since restart() replaces the window and its list.
    QListView* list() const { return Control<QListView>(history_, "lstVerlauf"); }
    // Counts the headings too: with two rolls of today, row(0) is the date, row(1) "Wurf 2" and
    // row(2) "Wurf 1".
    QString row(int index) const { return list()->model()->index(index, 0).data().toString(); }
    // Ends the program and starts it again in the same folder, with Verlauf open.
    void restart();
    // Writes `count` rolls of an earlier evening into the history file, oldest first.
    void storeEarlierEvening(const char* date, int count);

    // The history file lies in the same folder as the settings file, so it outlasts a restart()
    // and goes with dir_.
    QString historyFile() const {
        return QFileInfo(dir_->settingsFile()).dir().filePath(QLatin1String(kHistoryFileName));
    }

    // Declared before program_, so that even without cleanup() the program is destroyed first.
    std::unique_ptr<ProgramDir> dir_;
    std::unique_ptr<Program> program_;
    // Not owned here: it comes from program_ and is fetched anew in restart(), so no copy of it
    // may be kept across a restart.
    MainWindow* main_ = nullptr;
    // A QPointer, because the window can be deleted apart from this object; it then reads as null
    // instead of dangling.
    QPointer<HistoryWindow> history_;
};

void TestHistory::init() {
    dir_ = std::make_unique<ProgramDir>();
    restart();
    QCOMPARE(history_->windowTitle(), QStringLiteral("Verlauf"));
}

void TestHistory::restart() {
    // The old program has to end before the next one starts. The assignment below alone would
    // start the second while the first still ran in the same folder.
    program_.reset();
    program_ = dir_->start();
    main_ = program_->mainWindow();
    QVERIFY(QTest::qWaitForWindowActive(main_));
    main_->findChild<QAction*>(QStringLiteral("mnuVerlauf"))->trigger();
    history_ = main_->historyWindow();
    QVERIFY(history_ != nullptr);
}

// Adds to what the file already holds, so rolls written before stay. Entry n gets the number n,
// which makes the last one written the newest. Each is a roll of 2 dice against MW 4 showing 5 and
// 1, hence one success and one Eins; tests that add up luck count on these numbers.
void TestHistory::storeEarlierEvening(const char* date, int count) {
    QByteArray bytes = ReadFile(historyFile());
    for (int n = 1; n <= count; ++n) {
        HistoryEntry entry;
        entry.number = n;
        StampEntry(entry, std::string(date) + " 21:00:00");
        entry.mw = 4;
        entry.input = "2 W6 + 0 Pool, MW 4";
        entry.dice = {5, 1};
        entry.successes = 1;
        entry.ones = 1;
        bytes += QByteArray::fromStdString(JournalLine(entry, "earlier"));
    }
    WriteFile(historyFile(), bytes);
}

// Sets only the number of W6, so Pool and MW keep what the fields hold, 0 and 4 unless a test
// changes them. A 6 is thrown on and takes a further face: 2 dice with {6, 5, 2} give 11 (6+5) and
// 2.
void TestHistory::rollFromTheKeyboard(int w6Count, std::initializer_list<int> faces) {
    ScriptedDice dice;
    dice.throws(faces);
    QVERIFY(ActivateAndWait(main_));
    auto* w6 = Control<QLineEdit>(main_, "txtAnzW6");
    w6->setText(QString::number(w6Count));
    QTest::keyClick(w6, Qt::Key_Return);
    // Fails when faces are left over as well as when they run short, so a test that scripts the
    // wrong number of throws is noticed here and not in a later row.
    QVERIFY(dice.usedUpExactly());
}

// init() has opened Verlauf already, so this second trigger must lead to the same window and not
// to another one.
void TestHistory::opensOnceWithoutBlocking() {
    main_->findChild<QAction*>(QStringLiteral("mnuVerlauf"))->trigger();
    QCOMPARE(main_->historyWindow(), history_.data());
    QVERIFY(!history_->isModal());
    rollFromTheKeyboard(1, {4});               // the main window rolls with the history open
    QCOMPARE(list()->model()->rowCount(), 2);  // the day's heading and the roll
}

void TestHistory::listsEveryRollNewestFirst() {
    // One success from two dice against MW 4: the 11 reaches it, the 2 does not. At least one
    // success has the chance 1 - 1/2 · 1/2 = 75 %, the figure checked below.
    rollFromTheKeyboard(2, {6, 5, 2});
    rollFromTheKeyboard(1, {1});
    QCOMPARE(list()->model()->rowCount(), 3);
    // The date shows once, over the day's rolls; each roll gives its time of day.
    QCOMPARE(list()->model()->index(0, 0).data().toString(),
             FromEngine(DayHeading(ToEngine(QDate::currentDate().toString(Qt::ISODate)))));
    // The heading cannot be selected, so a selection holds rolls only.
    QVERIFY(!(list()->model()->flags(list()->model()->index(0, 0)) & Qt::ItemIsSelectable));
    const QString newest = list()->model()->index(1, 0).data().toString();
    const QString oldest = list()->model()->index(2, 0).data().toString();
    QVERIFY2(newest.startsWith(QLatin1String("Wurf 2, ")), qPrintable(newest));
    QVERIFY(newest.contains(QLatin1String("Probe: 1 W6 + 0 Pool, MW 4")));
    QVERIFY(newest.contains(QLatin1String("Patzer")));
    QVERIFY2(oldest.contains(QLatin1String("W6: 11 (6+5), 2")), qPrintable(oldest));
    QVERIFY(oldest.contains(QLatin1String("1 Erfolg, 0 Einsen")));
    QVERIFY(oldest.contains(QLatin1String("so viele Erfolge oder mehr: 75,0 %")));
    // Anchored at the start, so that a date between the number and the time would fail: the
    // heading gives it already.
    QVERIFY(QRegularExpression(QStringLiteral("^Wurf 1, \\d\\d:\\d\\d:\\d\\d, "))
                .match(oldest)
                .hasMatch());
}

void TestHistory::copiesSelectedOrAll() {
    rollFromTheKeyboard(1, {3});
    rollFromTheKeyboard(1, {5});
    QVERIFY(ActivateAndWait(history_));
    list()->setFocus();
    // With nothing selected, Ctrl+C copies the whole list; the heading is left out, so two rolls
    // give two lines.
    list()->clearSelection();
    QTest::keyClick(list(), Qt::Key_C, Qt::ControlModifier);
    QStringList lines = QApplication::clipboard()->text().split(QLatin1Char('\n'));
    QCOMPARE(lines.size(), 2);
    QVERIFY(lines[0].startsWith(QLatin1String("Wurf 2")));
    // The lines exactly, dashes and all, to programs that paste UTF-8 and to those that ask for
    // plain text.
    QString expected;
    // Entries() is walked in its own order, which has to be the order of the copied lines, newest
    // first.
    for (const HistoryEntry& entry : main_->history().Entries()) {
        expected += (expected.isEmpty() ? QString() : QStringLiteral("\n")) +
                    QString::fromStdString(EntryLine(entry));
    }
    QCOMPARE(QApplication::clipboard()->text(), expected);
    QCOMPARE(
        QApplication::clipboard()->mimeData()->data(QStringLiteral("text/plain;charset=utf-8")),
        expected.toUtf8());
    // Makes sure the text compared holds a character outside ASCII; without one, the check of the
    // UTF-8 bytes would prove little.
    QVERIFY(expected.contains(QStringLiteral(" – W6: ")));
    // Copied lines stand alone, so each carries its date.
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
    for (const QString& line : lines) {
        QVERIFY(line.contains(QLatin1String("W6")) && line.contains(QLatin1String("Erfolg")));
        QVERIFY2(line.contains(QLatin1String(", ") + today + QLatin1Char(' ')), qPrintable(line));
    }
    // Row 2 is the older roll, below the heading and "Wurf 2". With a selection, only that line is
    // copied.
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
    // Answers the file dialog with this path, so no real dialog opens and the click returns with
    // the file written.
    ScopedFileChooser chooser([&path] { return path; });
    QTest::mouseClick(Control<QPushButton>(history_, "cmdSave"), Qt::LeftButton);
    const QString saved = QString::fromUtf8(ReadFile(path));
    QVERIFY2(saved.contains(QStringLiteral("W6: 7 (6+1)")), qPrintable(saved));
    QVERIFY(saved.endsWith(QLatin1Char('\n')));

    // A place that cannot take the file is told, and nothing half-written stays.
    MessageLog log;
    // The folder "missing" is never made, so the file cannot be created there.
    const QString bad = out.filePath(QStringLiteral("missing/verlauf.txt"));
    // Declared after the first chooser and therefore destroyed before it, so the two are undone in
    // reverse order.
    ScopedFileChooser badChooser([&bad] { return bad; });
    QTest::mouseClick(Control<QPushButton>(history_, "cmdSave"), Qt::LeftButton);
    QCOMPARE(log.messages.size(), 1);
    QVERIFY(log.messages[0].first.startsWith(
        QStringLiteral("Der Verlauf konnte nicht gespeichert werden.")));
    QCOMPARE(log.messages[0].second, QStringLiteral("Verlauf"));
}

void TestHistory::saveKeepsEveryNameAndRefusesAPipe() {
#ifdef Q_OS_WIN
    QSKIP("needs hard links and named pipes made the POSIX way");
#else
    rollFromTheKeyboard(1, {4});
    QTemporaryDir out;
    // A file with a second name: both names show the saved list.
    const QString path = out.filePath(QStringLiteral("Alt.txt"));
    const QString other = out.filePath(QStringLiteral("Zweitname.txt"));
    WriteFile(path, "alt\n");
    // A hard link: both names lead to the same file on the disk. Saving by renaming a new file
    // over "Alt.txt" would leave "alt" under the second name, so this holds only if the content of
    // the existing file is replaced.
    QCOMPARE(::link(QFile::encodeName(path).constData(), QFile::encodeName(other).constData()), 0);
    {
        ScopedFileChooser chooser([&path] { return path; });
        QTest::mouseClick(Control<QPushButton>(history_, "cmdSave"), Qt::LeftButton);
    }
    QVERIFY(ReadFile(path).startsWith("Wurf 1"));
    QCOMPARE(ReadFile(other), ReadFile(path));

    // A named pipe is refused with its reason, and stays a pipe.
    const QString pipe = out.filePath(QStringLiteral("pipe.txt"));
    // Opening a pipe for writing normally waits for a reader, and there is none here. Saving must
    // therefore notice the pipe beforehand, or the click would hang.
    QCOMPARE(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    MessageLog log;
    ScopedFileChooser chooser([&pipe] { return pipe; });
    QTest::mouseClick(Control<QPushButton>(history_, "cmdSave"), Qt::LeftButton);
    QCOMPARE(log.messages.size(), 1);
    QVERIFY2(log.messages[0].first.endsWith(
                 QStringLiteral("An ihrer Stelle steht ein Gerät oder eine Pipe, keine Datei.")),
             qPrintable(log.messages[0].first));
    // lstat looks at the name itself and follows no link, so it shows whether the pipe is still
    // there or something else took its place.
    struct stat status {};
    QCOMPARE(::lstat(QFile::encodeName(pipe).constData(), &status), 0);
    QVERIFY(S_ISFIFO(status.st_mode));
#endif
}

void TestHistory::saveOnAFullDiskKeepsTheOldFileAndSaysSo() {
#ifdef Q_OS_WIN
    QSKIP("needs a small tmpfs mounted as root");
#else
    QTemporaryDir out;
    const QByteArray disk = QFile::encodeName(out.filePath(QStringLiteral("disk")));
    QVERIFY(QDir().mkpath(QString::fromLocal8Bit(disk)));
    // Mounting needs rights that an ordinary user lacks, so the test is skipped there and not
    // failed.
    if (::mount("tmpfs", disk.constData(), "tmpfs", 0, "size=64k") != 0) {
        QSKIP("cannot mount a small tmpfs here (not root)");
    }
    const QString path = out.filePath(QStringLiteral("disk/Alt.txt"));
    // The old file is written while there is still room, and its exact bytes are compared after
    // the failed save.
    const QByteArray old(1500, 'a');
    WriteFile(path, old);
    {
        QFile filler(out.filePath(QStringLiteral("disk/filler")));
        QVERIFY(filler.open(QIODevice::WriteOnly));
        // flush() matters: QFile buffers small writes, and only handing them to the system shows
        // that the disk is full. The loop ends at the first write or flush that fails.
        while (filler.write(QByteArray(4096, 'x')) > 0 && filler.flush()) {
        }
    }
    for (int i = 0; i < 5; ++i) {
        rollFromTheKeyboard(1, {3});
    }
    MessageLog log;
    ScopedFileChooser chooser([&path] { return path; });
    QTest::mouseClick(Control<QPushButton>(history_, "cmdSave"), Qt::LeftButton);
    // Read before the unmount, as the file is gone with the disk. The comparisons come after it,
    // because a failing one leaves the function at once and would leave the disk mounted.
    const QByteArray after = ReadFile(path);
    ::umount2(disk.constData(), MNT_DETACH);
    QCOMPARE(after, old);
    QCOMPARE(log.messages.size(), 1);
    QVERIFY2(log.messages[0].first.endsWith(QStringLiteral("Der Datenträger ist voll.")),
             qPrintable(log.messages[0].first));
#endif
}

void TestHistory::saveByRootKeepsThePlayersOwnerAndMode() {
#ifdef Q_OS_WIN
    QSKIP("owners and modes are POSIX's; Windows keeps access rights in ACLs");
#else
    // Giving a file to another user takes root, and only then can saving change its owner by
    // mistake.
    if (::geteuid() != 0) {
        QSKIP("only root can save over another user's file");
    }
    rollFromTheKeyboard(1, {4});
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("Verlauf.txt"));
    WriteFile(path, "alt\n");
    // Must differ from root's id 0, or a file handed over to root would look unchanged.
    constexpr uid_t kPlayer = 65534;
    const QByteArray name = QFile::encodeName(path);
    QCOMPARE(::chown(name.constData(), kPlayer, kPlayer), 0);
    // Unlike the 0644 a new file gets under the common umask 022, so a mode lost in saving shows
    // up.
    QCOMPARE(::chmod(name.constData(), 0640), 0);
    ScopedFileChooser chooser([&path] { return path; });
    QTest::mouseClick(Control<QPushButton>(history_, "cmdSave"), Qt::LeftButton);
    QVERIFY(ReadFile(path).startsWith("Wurf 1"));
    struct stat status {};
    QCOMPARE(::stat(name.constData(), &status), 0);
    QCOMPARE(status.st_uid, kPlayer);  // not handed to root
    QCOMPARE(status.st_gid, kPlayer);
    // The mask drops the bits for the type of file and leaves the permissions.
    QCOMPARE(status.st_mode & 07777, 0640u);
#endif
}

void TestHistory::readsEarlierEveningsBackAfterARestart() {
    // Written before today's rolls, so the file holds the earlier evening first, as it would after
    // real play. The running program then adds its two rolls to the same file.
    storeEarlierEvening("2026-12-30", 1);
    rollFromTheKeyboard(2, {6, 5, 2});
    rollFromTheKeyboard(1, {1});
    restart();
    const QString today =
        FromEngine(DayHeading(ToEngine(QDate::currentDate().toString(Qt::ISODate))));
    // Today's two rolls of the run before, then the earlier evening under its own date.
    QCOMPARE(list()->model()->rowCount(), 5);
    QCOMPARE(row(0), today);
    QVERIFY2(row(1).startsWith(QLatin1String("Wurf 2, ")), qPrintable(row(1)));
    QVERIFY(row(2).contains(QLatin1String("W6: 11 (6+5), 2")));
    QCOMPARE(row(3), QStringLiteral("Mittwoch, 30. Dezember 2026"));
    QVERIFY(row(4).startsWith(QLatin1String("Wurf 1, 21:00:00, Probe: 2 W6 + 0 Pool, MW 4")));

    // This evening's rolls come first, under the one heading of today.
    rollFromTheKeyboard(1, {4});
    QCOMPARE(list()->model()->rowCount(), 6);
    QCOMPARE(row(0), today);
    QVERIFY(row(1).startsWith(QLatin1String("Wurf 1, ")));
    QVERIFY(row(2).startsWith(QLatin1String("Wurf 2, ")));

    // Saving exports what Verlauf shows, each line with its date.
    QTemporaryDir out;
    const QString path = out.filePath(QStringLiteral("verlauf.txt"));
    ScopedFileChooser chooser([&path] { return path; });
    QTest::mouseClick(Control<QPushButton>(history_, "cmdSave"), Qt::LeftButton);
    // trimmed() takes off the last line break, which would otherwise give an empty fifth line.
    // Four remain of the six rows, since the two headings are not saved.
    const QStringList saved = QString::fromUtf8(ReadFile(path)).trimmed().split(QLatin1Char('\n'));
    QCOMPARE(saved.size(), 4);
    QVERIFY2(saved[3].startsWith(QLatin1String("Wurf 1, 30.12.2026 21:00:00, Probe")),
             qPrintable(saved[3]));

    // Leeren, once agreed to, empties the file too: the next run finds nothing.
    ScopedQuestionHandler yes([](const QString&, const QString&) { return true; });
    QTest::mouseClick(Control<QPushButton>(history_, "cmdClear"), Qt::LeftButton);
    restart();
    // Zero and not one: without rolls there is no heading either.
    QCOMPARE(list()->model()->rowCount(), 0);
}

void TestHistory::loadsOlderEntriesAsThePlayerScrolls() {
    storeEarlierEvening("2026-12-30", 1000);
    restart();
    const int first = list()->model()->rowCount();
    // At the start only part of the 1000 entries may be in the list. If all were there at once,
    // the scrolling below would test nothing.
    QVERIFY2(first > 1 && first < 1001, qPrintable(QString::number(first)));
    history_->resize(620, 320);
    // Reaching the end makes the list fetch the next batch, and the events let it lay out the new
    // rows before the next step. The limit of 20 turns a list that stops growing into a failure
    // and not an endless loop.
    for (int step = 0; step < 20 && list()->model()->rowCount() < 1001; ++step) {
        list()->scrollToBottom();
        QCoreApplication::processEvents();
    }
    QCOMPARE(list()->model()->rowCount(), 1001);  // the heading and every entry
    // The last of 1001 rows, counted from 0, is the oldest entry.
    QVERIFY(row(1000).startsWith(QLatin1String("Wurf 1, ")));
}

void TestHistory::showsTheLuckOfTheEveningAndOfAllStoredRolls() {
    storeEarlierEvening("2026-12-30", 3);  // 3 successes expected, 3 rolled
    restart();
    rollFromTheKeyboard(2, {5, 2});        // 1 success
    rollFromTheKeyboard(3, {4, 5, 6, 1});  // 7 (6+1), 5, 4: 3 successes
    // 4 successes from 5 dice that each succeed with one half: at least 4 in 6 of 32.
    int atLeast = 0;
    // Each number from 0 to 31 stands for one outcome of five dice, a binary 1 being a success.
    // Four ones occur 5 times and five ones once, which makes 6; 6/32 is 18.75 %, shown as 19 %.
    for (int outcome = 0; outcome < 32; ++outcome) {
        atLeast += QString::number(outcome, 2).count(QLatin1Char('1')) >= 4 ? 1 : 0;
    }
    QCOMPARE(atLeast, 6);
    const QString evening =
        QStringLiteral("Heute: 2 Proben · 4 Erfolge, erwartet 2,5 · so viel Glück oder mehr: ") +
        QString::number(qRound(100.0 * atLeast / 32)) + QStringLiteral(" %");
    // With the earlier evening: 7 successes from 11 dice, at least 7 in 562 of 2048.
    const QString stored = QStringLiteral(
        "Alle gespeicherten: 5 Proben · 7 Erfolge, erwartet 5,5 · so viel Glück oder mehr: 27 %");
    // The three earlier rolls add 6 dice and 3 successes, but to the second line only: 5 + 6 = 11
    // dice with 5.5 successes expected, and 562/2048 is about 27 %.
    auto* luck = Control<QLabel>(history_, "lblGlueck");
    QCOMPARE(luck->text(), evening + QLatin1Char('\n') + stored);
    // The list carries the same text as its description, so a screen reader gives it there too.
    QCOMPARE(list()->accessibleDescription(), luck->text());
}

void TestHistory::leerenAsksWithNeinAsTheDefault() {
    rollFromTheKeyboard(1, {3});
    // The real box, no seam: Enter takes its default.
    QStringList buttons;
    QString defaultButton;
    // Has to be queued before the click: the click does not return while the box is open, and the
    // box's own event loop runs this function. The captured locals outlive it for the same reason.
    QTimer::singleShot(0, this, [&] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        QVERIFY(box != nullptr);
        QCOMPARE(box->text(), QStringLiteral("Den Verlauf leeren? 1 Wurf geht verloren."));
        for (QAbstractButton* button : box->buttons()) {
            buttons << button->text();
        }
        defaultButton = box->defaultButton()->text();
        QTest::keyClick(box, Qt::Key_Return);
    });
    QTest::mouseClick(Control<QPushButton>(history_, "cmdClear"), Qt::LeftButton);
    // The order of the buttons in a message box depends on the platform, so they are sorted before
    // comparing.
    buttons.sort();
    QCOMPARE(buttons, QStringList({QStringLiteral("&Ja"), QStringLiteral("&Nein")}));
    QCOMPARE(defaultButton, QStringLiteral("&Nein"));
    // Enter took "Nein", so the roll is still there.
    QCOMPARE(main_->history().Entries().size(), 1u);
}

void TestHistory::theOldestRollLeavesAFullListWhileItIsShown() {
    // A window of its own over a full history: the next roll comes in at the top and the oldest
    // leaves while the list is on screen, scrolled to its end.
    RollHistory full;
    HistoryEntry entry;
    StampEntry(entry, "2027-01-02 21:00:00");
    entry.input = "1 W6 + 0 Pool, MW 4";
    entry.dice = {4};
    // Fills the history to its limit, so that the next Add() has to drop an entry. Add() gives the
    // numbers itself: the same entry goes in each time, yet the rows count up.
    for (std::size_t n = 0; n < RollHistory::kMaxEntries; ++n) {
        full.Add(entry);
    }
    HistoryWindow window(full, nullptr);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window));
    QListView* rows = Control<QListView>(&window, "lstVerlauf");
    // Brings the oldest roll into view, the very row that is about to go.
    rows->scrollToBottom();
    QCoreApplication::processEvents();
    full.Add(entry);
    // This window stands alone, without a main window to pass the news on, so the test tells it of
    // the change after Add().
    window.historyChanged();
    QCoreApplication::processEvents();
    // One came and one went, so the count stays at the limit, plus one for the heading.
    QCOMPARE(rows->model()->rowCount(), static_cast<int>(RollHistory::kMaxEntries) + 1);
    QVERIFY(rows->model()->index(1, 0).data().toString().startsWith(
        QStringLiteral("Wurf %1, ").arg(RollHistory::kMaxEntries + 1)));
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
    // Notes each question and gives the row's answer, so the test can check that it was asked once
    // and what it said.
    ScopedQuestionHandler questions([&](const QString& text, const QString& title) {
        asked.append({text, title});
        return answer;
    });
    if (byKey) {
        QVERIFY(ActivateAndWait(history_));
        // Sent to the list and not to the button: the access key has to work wherever the focus is
        // in the window.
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
    // After "Ja" the heading comes back with the new roll, 2 rows; after "Nein" it joins the other
    // two, 4 rows.
    QCOMPARE(list()->model()->rowCount(), answer ? 2 : 4);
}

void TestHistory::rollKeepsTheSelectionAndThePlace_data() {
    QTest::addColumn<bool>("scrolled");
    QTest::addColumn<int>("rolls");
    QTest::newRow("at the top") << false << 60;
    QTest::newRow("scrolled down") << true << 60;
    // 10,000 rolls: each new one pushes the oldest out at the end.
    QTest::newRow("scrolled down, the list full") << true << int(RollHistory::kMaxEntries);
}

void TestHistory::rollKeepsTheSelectionAndThePlace() {
    QFETCH(bool, scrolled);
    QFETCH(int, rolls);
    history_->resize(620, 320);
    QVERIFY(QTest::qWaitForWindowExposed(history_));
    auto* w6 = Control<QLineEdit>(main_, "txtAnzW6");
    auto* roll = Control<QPushButton>(main_, "cmdRoll");
    // Clicks the button directly, without the wait for an active window in rollFromTheKeyboard(),
    // as one row of the data rolls thousands of times. Each roll needs dice of its own, one face
    // for one die.
    const auto rollOnce = [&] {
        ScriptedDice dice;
        dice.throws({3});
        w6->setText(QStringLiteral("1"));
        roll->click();
    };
    for (int n = 0; n < rolls; ++n) {
        rollOnce();
    }
    QCOMPARE(int(main_->history().Entries().size()), rolls);
    // Reduces the rows to "Wurf n", the part before the first comma, which stays with a roll
    // wherever its row moves. Sorted, because a selection promises no order.
    const auto numbers = [this](const QModelIndexList& rows) {
        QStringList shown;
        for (const QModelIndex& index : rows) {
            shown << index.data().toString().section(QLatin1Char(','), 0, 0);
        }
        shown.sort();
        return shown;
    };
    QItemSelection picked;
    // After 60 rolls, rows 5 to 7 are Wurf 56, 55 and 54. The next roll moves them to rows 6 to 8,
    // and the selection has to move along.
    picked.select(list()->model()->index(5, 0), list()->model()->index(7, 0));
    list()->selectionModel()->select(picked, QItemSelectionModel::Select);
    const QStringList selected = numbers(list()->selectionModel()->selectedRows());
    QCOMPARE(selected.size(), 3);
    if (scrolled) {
        // Far enough down that a row added above would shift the view. With 60 rolls, row 30 is
        // Wurf 31 and must still be at the top when it has become row 31.
        list()->scrollTo(list()->model()->index(30, 0), QAbstractItemView::PositionAtTop);
    }
    const QString topBefore = list()->indexAt(QPoint(0, 0)).data().toString();

    rollOnce();
    QCOMPARE(numbers(list()->selectionModel()->selectedRows()), selected);
    if (scrolled) {
        QCOMPARE(list()->indexAt(QPoint(0, 0)).data().toString(), topBefore);
    } else {
        // At the top the view does not hold on to the old row but stays at the start, so the new
        // roll is seen at once.
        QCOMPARE(list()->verticalScrollBar()->value(), list()->verticalScrollBar()->minimum());
        QVERIFY(row(1).startsWith(QStringLiteral("Wurf %1, ").arg(rolls + 1)));
    }
}

void TestHistory::karmaAfterLeerenNamesTheRollItRollsAgain() {
    // Roll 5 W6 against MW 9, Leeren, Alt+K: the roll numbers go on, and the Karma entry names
    // the roll it rolled again, although Verlauf no longer lists it.
    Control<QLineEdit>(main_, "txtMW")->setText(QStringLiteral("9"));
    // No die reaches 9 and none is a 6, so five faces do for five dice.
    rollFromTheKeyboard(5, {1, 2, 3, 4, 5});
    ScopedQuestionHandler yes([](const QString&, const QString&) { return true; });
    QTest::mouseClick(Control<QPushButton>(history_, "cmdClear"), Qt::LeftButton);
    QVERIFY(main_->history().Entries().empty());
    ScriptedDice dice;
    // Six faces for five dice: the 6 is thrown on with the 4 and makes 10, then come 2, 2, 3 and
    // 1.
    dice.throws({6, 4, 2, 2, 3, 1});
    QVERIFY(ActivateAndWait(main_));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_K, Qt::AltModifier);
    QTRY_COMPARE(main_->history().Entries().size(), 1u);  // the access key clicks a moment later
    const QString karma = row(1);
    QVERIFY2(karma.startsWith(QLatin1String("Wurf 2, ")), qPrintable(karma));
    QVERIFY2(karma.contains(QLatin1String("zu Wurf 1")), qPrintable(karma));
}

void TestHistory::rowsGetWhatFitsAndScreenReadersMore() {
    {
        // A fixed seed gives the same 200 dice on each run, so the lengths compared below do not
        // vary by chance. It ends with the block, after the roll.
        ScopedDiceSeed seed(18);
        QVERIFY(ActivateAndWait(main_));
        auto* w6 = Control<QLineEdit>(main_, "txtAnzW6");
        w6->setText(QStringLiteral("200"));
        QTest::keyClick(w6, Qt::Key_Return);
    }
    // Hides the method row() in this test. The index stays valid while the window is resized, as
    // no roll is added meanwhile.
    QModelIndex row = list()->model()->index(0, 0);  // under the day's heading, if one is shown
    if (!row.data().toString().startsWith(QLatin1String("Wurf"))) {
        row = list()->model()->index(1, 0);
    }
    // The text of a row depends on the width of the window, so the events must be handled after
    // resizing before it is read again.
    const auto shownAt = [&](int width) {
        history_->resize(width, history_->height());
        QCoreApplication::processEvents();
        return row.data(Qt::DisplayRole).toString();
    };
    const QString spoken = row.data(Qt::AccessibleTextRole).toString();
    // Even the spoken text does not list all the dice: of 200 it leaves out 160 and gives 40.
    QVERIFY2(spoken.contains(QStringLiteral("… und 160 weitere")), qPrintable(spoken));
    QVERIFY(spoken.endsWith(QLatin1String("%")));

    const QString narrow = shownAt(400);
    const QString wide = shownAt(1000);
    // Each shorter text must be the beginning of the longer one, so a narrow row leaves out the
    // end and changes nothing before it.
    QVERIFY(spoken.startsWith(wide) && wide.startsWith(narrow));
    QVERIFY2(
        narrow.size() < wide.size() && wide.size() < spoken.size(),
        qPrintable(
            QStringLiteral("%1 %2 %3").arg(narrow.size()).arg(wide.size()).arg(spoken.size())));
    // Still more than the row can show, so the row ends with "…" where it is cut.
    QVERIFY(list()->fontMetrics().horizontalAdvance(wide) > list()->viewport()->width());
    // The tooltip is the longest of the texts, longer than the spoken one.
    QVERIFY(row.data(Qt::ToolTipRole).toString().size() > spoken.size());
}

QTEST_MAIN(TestHistory)
#include "tst_history.moc"
