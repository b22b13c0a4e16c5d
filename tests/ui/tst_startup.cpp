// Start-up through the splash window, loading the settings, and shutdown.
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QtTest>

#include "ui/aboutwindow.h"
#include "ui/optionswindow.h"
#include "ui/qttexts.h"
#include "ui/splashwindow.h"
#include "uitest.h"

// Start-up tests run the real program on a settings file whose bytes each test chooses, in a
// directory of its own. init() makes the directory, startWith() writes the file and starts the
// program, and cleanup() takes both down again. Tests then send key presses, clicks or menu
// actions to the windows. Windows expected to go away are held in QPointer, which turns null on
// deletion, so the tests can tell a deleted window from a hidden one.
class TestStartup : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PrepareUiTests(); }
    void init() { dir_ = std::make_unique<ProgramDir>(); }
    // QtTest calls this after each test function and each data row, also after a failed check. The
    // program goes first, while the directory holding its settings file still exists.
    void cleanup() {
        program_.reset();
        dir_.reset();
    }

    void noSettingsFileSkipsTheSplash();
    void qtsOwnTextsAreGerman();
    void onlyTheTextOneShowsTheSplash_data();
    void onlyTheTextOneShowsTheSplash();
    void splashClosesOnTypedKeys_data();
    void splashClosesOnTypedKeys();
    void splashIgnoresFunctionKeysAndTheLabel();
    void splashClosesOnAClickOnThePicture();
    void splashClosesOnTheThirdTick();
    void mainWindowAppliesStoredSettings();
    void closingTheMainWindowClosesEveryWindow_data();
    void closingTheMainWindowClosesEveryWindow();

private:
    QString settingsFile() const { return dir_->settingsFile(); }
    // A null array, as `{}` gives, starts the program without a settings file.
    void startWith(const QByteArray& settings) { program_ = dir_->start(settings); }
    SplashWindow* shownSplash();

    // Declared before program_, so that the directory outlives the program by member order as
    // well.
    std::unique_ptr<ProgramDir> dir_;
    std::unique_ptr<Program> program_;
};

// Null means either that there is no splash window or that it never became active, so one check in
// the caller covers both.
SplashWindow* TestStartup::shownSplash() {
    SplashWindow* splash = program_->splashWindow();
    if (splash != nullptr) {
        if (!ActivateAndWait(splash)) {
            return nullptr;
        }
    }
    return splash;
}

void TestStartup::noSettingsFileSkipsTheSplash() {
    startWith({});
    QVERIFY(program_->splashWindow() == nullptr);
    QVERIFY(program_->mainWindow() != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(program_->mainWindow()));
    QVERIFY(!QFile::exists(settingsFile()));  // nothing is written at start
}

void TestStartup::onlyTheTextOneShowsTheSplash_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<bool>("shown");
    QTest::newRow("1") << QByteArray("[Settings]\r\nSplash=1\r\n") << true;
    // Section and key match in any case, blanks around the equals sign are dropped, and a bare
    // line feed ends a line as well as CR LF does.
    QTest::newRow("other case") << QByteArray("[SETTINGS]\nsplash = 1\n") << true;
    QTest::newRow("0") << QByteArray("[Settings]\nSplash=0\n") << false;
    QTest::newRow("yes") << QByteArray("[Settings]\nSplash=yes\n") << false;
    QTest::newRow("empty") << QByteArray("[Settings]\nSplash=\n") << false;
    // The length of 6 is spelled out because the data starts with a zero byte; without it the
    // array would come out empty.
    QTest::newRow("damaged") << QByteArray("\0\xff[Set", 6) << false;
}

void TestStartup::onlyTheTextOneShowsTheSplash() {
    QFETCH(QByteArray, file);
    QFETCH(bool, shown);
    startWith(file);
    // Right after the start exactly one of the two windows exists: the main window is not created
    // until the splash is gone.
    QCOMPARE(program_->splashWindow() != nullptr, shown);
    QCOMPARE(program_->mainWindow() == nullptr, shown);
    // Any value but 1, and a file that cannot be parsed, ends up as 0.
    QCOMPARE(program_->settings().SplashOption, shown ? 1 : 0);
    // Starting leaves the file as it was, byte for byte, even a damaged one.
    QCOMPARE(ReadFile(settingsFile()), file);
    if (shown) {
        SplashWindow* splash = program_->splashWindow();
        // The window is one pixel taller than its picture, 214 against 213.
        QCOMPARE(splash->size(), QSize(400, 214));
        QVERIFY(splash->windowFlags() & Qt::FramelessWindowHint);
        QCOMPARE(Control<QLabel>(splash, "Label1")->text(),
                 QStringLiteral("Sometimes it is only the roll of a dice that keeps you alive. "));
        QCOMPARE(Control(splash, "imgLogo")->geometry(), QRect(0, 0, 400, 213));
    }
}

void TestStartup::splashClosesOnTypedKeys_data() {
    QTest::addColumn<int>("key");
    QTest::newRow("Space") << int(Qt::Key_Space);
    QTest::newRow("Enter") << int(Qt::Key_Return);
    QTest::newRow("Escape") << int(Qt::Key_Escape);
    QTest::newRow("Backspace") << int(Qt::Key_Backspace);
    QTest::newRow("letter") << int(Qt::Key_A);
}

void TestStartup::splashClosesOnTypedKeys() {
    QFETCH(int, key);
    startWith("[Settings]\nSplash=1\n");
    QPointer<SplashWindow> splash = shownSplash();
    QVERIFY(splash != nullptr);
    QTest::keyClick(splash, static_cast<Qt::Key>(key));
    // Polls while running the event loop, since the window need not be deleted by the time
    // keyClick returns. A plain pointer would dangle here.
    QTRY_VERIFY(splash == nullptr);
    QVERIFY(program_->mainWindow() != nullptr);
    QVERIFY(QTest::qWaitForWindowExposed(program_->mainWindow()));
}

void TestStartup::splashIgnoresFunctionKeysAndTheLabel() {
    startWith("[Settings]\nSplash=1\n");
    QPointer<SplashWindow> splash = shownSplash();
    QVERIFY(splash != nullptr);
    // Neither key types a character, unlike the keys in the closing test.
    QTest::keyClick(splash, Qt::Key_F5);
    QTest::keyClick(splash, Qt::Key_Shift);
    QTest::mouseClick(Control(splash, "Label1"), Qt::LeftButton);
    // Runs what the input has queued, so that a main window opened with a delay would still be
    // caught below.
    QCoreApplication::processEvents();
    QVERIFY(splash != nullptr);
    QVERIFY(program_->mainWindow() == nullptr);
}

void TestStartup::splashClosesOnAClickOnThePicture() {
    startWith("[Settings]\nSplash=1\n");
    QPointer<SplashWindow> splash = shownSplash();
    QVERIFY(splash != nullptr);
    // The point is relative to the picture, which is 400 by 213, so it lies well inside.
    QTest::mouseClick(Control(splash, "imgLogo"), Qt::LeftButton, {}, QPoint(200, 150));
    QTRY_VERIFY(splash == nullptr);
    QVERIFY(program_->mainWindow() != nullptr);
}

void TestStartup::splashClosesOnTheThirdTick() {
    // From before the start: the splash's timer runs from its creation, and showing the window
    // may take a while on a busy machine.
    QElapsedTimer clock;
    clock.start();
    startWith("[Settings]\nSplash=1\n");
    QPointer<SplashWindow> splash = program_->splashWindow();
    QVERIFY(splash != nullptr);
    // With a tick each second, 2500 ms falls between the second tick and the third. A late timer
    // may have managed just one by then, hence the range in the check below.
    QTest::qWait(2500);
    QVERIFY(splash != nullptr);  // still there after two ticks
    QVERIFY(splash->splashTicks() >= 1 && splash->splashTicks() <= 2);
    QTRY_VERIFY_WITH_TIMEOUT(splash == nullptr, 3000);
    // The clock started before the splash did, so a slow machine can only raise this figure; a low
    // one means the window closed early. The 100 ms below three seconds leave room for timer
    // inaccuracy.
    QVERIFY(clock.elapsed() >= 2900);
    QVERIFY(program_->mainWindow() != nullptr);
}

void TestStartup::mainWindowAppliesStoredSettings() {
    // There is no Splash entry, so the main window comes up at once.
    const QByteArray file =
        "[Settings]\r\nPatzer=1\r\nResultDivide=1\r\n[Initiative]\r\nReaktion=5\r\nIniwuerfel="
        "2\r\n";
    startWith(file);
    MainWindow* main = program_->mainWindow();
    QVERIFY(main != nullptr);
    QVERIFY(QTest::qWaitForWindowActive(main));
    QCOMPARE(program_->settings().PatzerOption, 1);
    QCOMPARE(program_->settings().Reaktion, 5);
    QCOMPARE(program_->settings().Iniwuerfel, 2);
    QVERIFY(main->isDividedView());
    QVERIFY(Control(main, "fraResultsBoth")->isVisible());
    QVERIFY(!Control(main, "fraResultsTotal")->isVisible());

    ScriptedDice dice;
    // Iniwuerfel=2 asks for two dice, and Reaktion=5 is added to them: 1 + 2 + 5 = 8.
    dice.throws({1, 2});
    QTest::mouseClick(Control<QPushButton>(main, "cmdRollIni"), Qt::LeftButton);
    QCOMPARE(Control<QLabel>(main, "lblResultsDice")->text(), QStringLiteral("8"));
    QVERIFY(dice.usedUpExactly());
    QCOMPARE(ReadFile(settingsFile()), file);
}

void TestStartup::closingTheMainWindowClosesEveryWindow_data() {
    QTest::addColumn<bool>("throughMenu");
    QTest::newRow("title bar") << false;
    QTest::newRow("Beenden") << true;
}

void TestStartup::closingTheMainWindowClosesEveryWindow() {
    QFETCH(bool, throughMenu);
    startWith({});
    MainWindow* main = program_->mainWindow();
    QVERIFY(QTest::qWaitForWindowExposed(main));
    main->findChild<QAction*>(QStringLiteral("mnuEinstellungen"))->trigger();
    main->findChild<QAction*>(QStringLiteral("mnuAbout"))->trigger();
    // Fetched before closing, while both windows still exist; afterwards only the QPointers may be
    // asked about them.
    QPointer<OptionsWindow> options = main->optionsWindow();
    QPointer<AboutWindow> about = main->aboutWindow();
    QVERIFY(options != nullptr && options->isVisible());
    QVERIFY(about != nullptr && about->isVisible());

    if (throughMenu) {
        main->findChild<QAction*>(QStringLiteral("mnuBeenden"))->trigger();
    } else {
        main->close();
    }
    QTRY_VERIFY(options == nullptr && about == nullptr);
    // The main window is hidden but not deleted by closing, so this plain pointer still holds
    // until cleanup().
    QVERIFY(!main->isVisible());
    // Catches windows that the two pointers do not watch; a failure prints the object name of the
    // one left open.
    for (QWidget* window : QApplication::topLevelWidgets()) {
        QVERIFY2(!window->isVisible(), qPrintable(window->objectName()));
    }
}

// The context menu of a line edit is built by Qt itself, so its captions show whether Qt's own
// translation is loaded. No program is started for this.
void TestStartup::qtsOwnTextsAreGerman() {
    LoadGermanQtTexts(*QCoreApplication::instance());
    QLineEdit field;
    // The caller owns the menu that createStandardContextMenu() returns.
    std::unique_ptr<QMenu> menu(field.createStandardContextMenu());
    QStringList captions;
    for (QAction* action : menu->actions()) {
        captions << action->text().section(QLatin1Char('\t'), 0, 0);  // without the shortcut
    }
    QVERIFY2(captions.contains(QStringLiteral("&Rückgängig")), qPrintable(captions.join('|')));
    QVERIFY(!captions.contains(QStringLiteral("&Undo")));
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
