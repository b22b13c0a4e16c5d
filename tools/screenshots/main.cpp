// Takes the screenshots of the real windows that docs/ and the metainfo show, and that a
// reviewer looks at with a dark palette or a scale of 2:
//   screenshots OUTPUT_DIR [--dark]      (QT_SCALE_FACTOR=2 for the large ones)
// Run it under Xvfb, so that the windows are drawn by a real X server.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPalette>
#include <QPushButton>
#include <QStyleFactory>
#include <QTemporaryDir>
#include <QTest>
#include <chrono>
#include <cstdio>

#include "dice/odds.h"
#include "dice/wuerfel.h"
#include "ui/aboutwindow.h"
#include "ui/historywindow.h"
#include "ui/kampfrundewindow.h"
#include "ui/probenwindow.h"
#include "ui/statswindow.h"
#include "ui/enginetext.h"
#include "ui/fonts.h"
#include "ui/mainwindow.h"
#include "ui/optionswindow.h"
#include "ui/program.h"

namespace {

// The colours are set by role, and a role left out here keeps the default QPalette's colour. A
// caller has to set the palette on the application before it takes effect.
QPalette DarkPalette() {
    QPalette dark;
    dark.setColor(QPalette::Window, QColor(45, 45, 48));
    dark.setColor(QPalette::WindowText, QColor(230, 230, 230));
    dark.setColor(QPalette::Base, QColor(30, 30, 30));
    dark.setColor(QPalette::AlternateBase, QColor(53, 53, 56));
    dark.setColor(QPalette::Text, QColor(230, 230, 230));
    dark.setColor(QPalette::Button, QColor(60, 60, 64));
    dark.setColor(QPalette::ButtonText, QColor(230, 230, 230));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::black);
    dark.setColor(QPalette::Link, QColor(110, 170, 255));
    dark.setColor(QPalette::ToolTipBase, QColor(60, 60, 64));
    dark.setColor(QPalette::ToolTipText, QColor(230, 230, 230));
    // A setColor() without a group covers all groups, the disabled one too, so these two lines
    // must stay below the ones for ButtonText and WindowText or their grey would be overwritten.
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(120, 120, 120));
    dark.setColor(QPalette::Disabled, QPalette::WindowText, QColor(120, 120, 120));
    return dark;
}

// The wait runs the event loop for 200 ms, so that pending shows, layouts and repaints are done
// before grab() draws the window. The picture has the window's device pixels, twice as many each
// way at a scale of 2. A failed write is reported on stderr and the run goes on.
void Save(QWidget* window, const QDir& out, const QString& name) {
    QTest::qWait(200);
    const QString path = out.filePath(name + QStringLiteral(".png"));
    if (!window->grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
}

// An earlier evening in the history file, so that Verlauf shows it under its date.
void StoreEarlierEvening(const QString& path) {
    // The counts are typed in by hand and have to agree with the dice. In the first row 11, 5, 4
    // and the pool's 5 reach MW 4, which makes 4 successes, and one 1 in each list makes 2 ones.
    struct Roll {
        int w6, pool, mw;
        DiceList dice, pool_;
        int successes, ones;
    };
    const Roll rolls[] = {
        {6, 2, 4, {11, 5, 4, 3, 2, 1}, {5, 1}, 4, 2},
        {4, 0, 5, {9, 5, 2, 1}, {}, 2, 1},
        {8, 3, 6, {13, 8, 5, 4, 4, 3, 2, 1}, {7, 3, 1}, 3, 2},
    };
    std::string journal;
    int number = 0;
    for (const Roll& roll : rolls) {
        HistoryEntry entry;
        entry.number = ++number;
        // The number is also the last digit of the minute, so the rows are stamped 20:41:17,
        // 20:42:17 and 20:43:17. This scheme holds for up to nine rows.
        StampEntry(entry, "2027-01-02 20:4" + std::to_string(number) + ":17");
        entry.mw = roll.mw;
        entry.input = std::to_string(roll.w6) + " W6 + " + std::to_string(roll.pool) +
                      " Pool, MW " + std::to_string(roll.mw);
        entry.dice = roll.dice;
        entry.pool = roll.pool_;
        entry.successes = roll.successes;
        entry.ones = roll.ones;
        // Pool dice count like the W6 here: the first row asks about 4 successes with 6 + 2 = 8
        // dice against MW 4.
        entry.luck = SuccessesAtLeast(static_cast<std::int16_t>(roll.mw), roll.w6 + roll.pool,
                                      roll.successes);
        journal += JournalLine(entry, "earlier");
    }
    // The file closes when the function returns, so the journal is complete on disk before main
    // starts the program.
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(journal.data(), static_cast<qint64>(journal.size())) < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
    }
}

}  // namespace

int main(int argc, char* argv[]) {
    // QApplication takes Qt's own options such as -platform out of argc and argv, so it must come
    // before the arguments are counted and read.
    QApplication app(argc, argv);
    if (argc < 2) {
        std::fprintf(stderr, "usage: screenshots OUTPUT_DIR [--dark]\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    // The option counts only as the second argument. The palette is set before any window exists,
    // so that the windows are built with it.
    if (argc > 2 && QByteArray(argv[2]) == "--dark") {
        QApplication::setPalette(DarkPalette());
    }
    ApplyProgramLook();

    // Settings and history both lie in this folder. It is declared before the program and so is
    // destroyed after it, which keeps the files in place for as long as the program runs.
    QTemporaryDir dir;
    StoreEarlierEvening(dir.filePath(QLatin1String(kHistoryFileName)));
    Program program(SettingsPlace{ToEngine(dir.filePath(QStringLiteral("trevask_dice.dat"))), {}});
    program.start();
    MainWindow* main = program.mainWindow();
    (void)QTest::qWaitForWindowExposed(main);

    // A typical roll: 7 W6 and 3 pool dice against MW 5, fixed so the pictures stay the same.
    ScopedDiceSeed seed(1996);
    // The names must match the object names the windows give their controls, since findChild()
    // returns null for a name it does not find.
    main->findChild<QLineEdit*>(QStringLiteral("txtAnzW6"))->setText(QStringLiteral("7"));
    main->findChild<QLineEdit*>(QStringLiteral("txtPool"))->setText(QStringLiteral("3"));
    main->findChild<QLineEdit*>(QStringLiteral("txtMW"))->setText(QStringLiteral("5"));
    main->findChild<QPushButton*>(QStringLiteral("cmdRoll"))->click();
    Save(main, out, QStringLiteral("main-combined"));
    main->showView(true);
    Save(main, out, QStringLiteral("main-divided"));
    // Back to the first view, so that the later steps run in it.
    main->showView(false);

    // This relies on trigger() returning with the window still open. An action that ran its dialog
    // with exec() would hold the run here until somebody closed it.
    main->findChild<QAction*>(QStringLiteral("mnuEinstellungen"))->trigger();
    Save(main->optionsWindow(), out, QStringLiteral("options"));
    main->optionsWindow()->close();
    main->findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
    Save(main->aboutWindow(), out, QStringLiteral("about"));
    // The About window deletes itself on closing, so its pointer must not be used after this.
    main->aboutWindow()->close();

    // A few more rolls for the history: a Karma roll, initiative, a free roll.
    main->findChild<QPushButton*>(QStringLiteral("cmdRollKarma"))->click();
    // These rolls follow on from the one seed above, so adding, dropping or moving a roll changes
    // the dice in the pictures after it.
    main->findChild<QPushButton*>(QStringLiteral("cmdRollIni"))->click();
    // With no W6, the button of the first roll makes the free roll instead: 3 dice with 20 sides.
    main->findChild<QLineEdit*>(QStringLiteral("txtAnzW6"))->setText(QStringLiteral("0"));
    main->findChild<QLineEdit*>(QStringLiteral("txtUDSides"))->setText(QStringLiteral("20"));
    main->findChild<QLineEdit*>(QStringLiteral("txtUDCount"))->setText(QStringLiteral("3"));
    main->findChild<QPushButton*>(QStringLiteral("cmdRoll"))->click();
    main->findChild<QAction*>(QStringLiteral("mnuVerlauf"))->trigger();
    main->historyWindow()->resize(760, 400);
    Save(main->historyWindow(), out, QStringLiteral("history"));
    main->findChild<QAction*>(QStringLiteral("mnuStatistiken"))->trigger();
    Save(main->statsWindow(), out, QStringLiteral("stats"));

    // Saved tests and a table of four combatants, as a player would have stored them.
    (void)program.settingsWriter().WaitUntilWritten(std::chrono::seconds(10));
    QFile settings(dir.filePath(QStringLiteral("trevask_dice.dat")));
    // Append keeps what the program has written. Each Anzahl gives the number of numbered lines
    // after it: 4 tests, then 3 combatants, with Jack under Charakter as the fourth.
    if (!settings.open(QIODevice::Append) ||
        settings.write("[Proben]\nAnzahl=4\nProbe1=6;3;4;Pistole (Kampfpool)\n"
                       "Probe2=4;0;5;Wahrnehmung\nProbe3=5;2;6;Ausweichen\n"
                       "Probe4=3;0;4;Erste Hilfe; Magie\n[Kampfrunde]\nCharakter=Jack\n"
                       "Anzahl=3\nKaempfer1=4;2;Ork-Ganger\nKaempfer2=6;1;Magierin\n"
                       "Kaempfer3=3;3;Troll\n") < 0) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(settings.fileName()));
    }
    // Closing flushes the buffered text, which has to be in the file before the next two windows
    // are opened.
    settings.close();
    // These two values are set in the running program, not in the file.
    program.settings().Reaktion = 5;
    program.settings().Iniwuerfel = 2;
    main->findChild<QAction*>(QStringLiteral("mnuProben"))->trigger();
    Save(main->probenWindow(), out, QStringLiteral("proben"));
    main->findChild<QAction*>(QStringLiteral("mnuKampfrunde"))->trigger();
    // Both clicks come before the picture, which therefore shows the table after them and not as
    // it was loaded.
    main->kampfrundeWindow()->findChild<QPushButton*>(QStringLiteral("cmdWuerfeln"))->click();
    main->kampfrundeWindow()->findChild<QPushButton*>(QStringLiteral("cmdNaechste"))->click();
    Save(main->kampfrundeWindow(), out, QStringLiteral("kampfrunde"));
    return 0;
}
