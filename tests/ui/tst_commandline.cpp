// The command line and the start without a display: the program's own answers, read from the
// real program's output and exit code.
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>
#include <map>

#include "ui/commandline.h"

// Checks the start of the program from the inside out: how ReadCommandLine() sorts the words into
// an action, how CheckDisplay() decides from the option, the environment and a socket probe
// whether there is a display, and what the built program then prints and returns. The first two
// are called directly with made-up input, while the last runs as a separate process with a
// controlled environment. Each test takes its rows from the _data method of the same name, and the
// column names there must match its QFETCH names.
class TestCommandLine : public QObject {
    Q_OBJECT

private slots:
    void readsItsOptionsAndPassesQtsOn_data();
    void readsItsOptionsAndPassesQtsOn();
    void findsTheDisplayOfThePlatform_data();
    void findsTheDisplayOfThePlatform();
    void programAnswersAndEnds_data();
    void programAnswersAndEnds();

private:
    QTemporaryDir runtime_;  // an XDG_RUNTIME_DIR without a Wayland socket
};

void TestCommandLine::readsItsOptionsAndPassesQtsOn_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("named");  // in the refusal, or the -platform value
    using A = CommandLine::Action;
    QTest::newRow("nothing") << QStringList{} << int(A::Run) << "";
    QTest::newRow("--help") << QStringList{"--help"} << int(A::Help) << "";
    QTest::newRow("-h") << QStringList{"-h"} << int(A::Help) << "";
    QTest::newRow("--version") << QStringList{"--version"} << int(A::Version) << "";
    // The value "fusion" must be consumed together with -style; taken as a word of its own it
    // would be refused like "roll" below.
    QTest::newRow("Qt's option first")
        << QStringList{"-style", "fusion", "--version"} << int(A::Version) << "";
    QTest::newRow("unknown") << QStringList{"--verbose"} << int(A::Refuse) << "„--verbose“";
    // The good option before it is passed over, and the refusal names the word that is at fault.
    QTest::newRow("unknown after a good one")
        << QStringList{"-reverse", "-x"} << int(A::Refuse) << "„-x“";
    QTest::newRow("a word") << QStringList{"roll"} << int(A::Refuse) << "„roll“";
    QTest::newRow("a lone dash") << QStringList{"-"} << int(A::Refuse) << "„-“";
    // Nothing follows that could be the value, so the option itself is named.
    QTest::newRow("no value") << QStringList{"-platform"} << int(A::Refuse) << "„-platform“";
    // -reverse takes no value; the refusal quotes the whole word, including "=1".
    QTest::newRow("a flag with a value")
        << QStringList{"-reverse=1"} << int(A::Refuse) << "„-reverse=1“";
    QTest::newRow("-platform") << QStringList{"-platform", "offscreen"} << int(A::Run)
                               << "offscreen";
    // Two dashes and the joined form with "=" must give the same platform value as the separate
    // words in the row above.
    QTest::newRow("--platform=") << QStringList{"--platform=wayland"} << int(A::Run) << "wayland";
    QTest::newRow("Qt's flags") << QStringList{"-reverse", "--sync", "-nograb"} << int(A::Run)
                                << "";
}

void TestCommandLine::readsItsOptionsAndPassesQtsOn() {
    QFETCH(QStringList, args);
    QFETCH(int, action);
    QFETCH(QString, named);
    // Holds only the arguments; the program's own name is not among them.
    std::vector<std::string> words;
    for (const QString& arg : args) {
        words.push_back(arg.toStdString());
    }
    const CommandLine line = ReadCommandLine(words);
    QCOMPARE(int(line.action), action);
    // The column "named" changes its meaning here. In every row that is not refused it is the
    // exact platform, so an empty string demands that none was read, also for --help and
    // --version.
    if (line.action == CommandLine::Action::Refuse) {
        const QString refusal = QString::fromStdString(line.refusal);
        QVERIFY2(refusal.startsWith(QLatin1String("trevask-dice: ")), qPrintable(refusal));
        QVERIFY2(refusal.contains(named), qPrintable(refusal));
        // The text carries no line end of its own; programAnswersAndEnds() expects exactly one on
        // stderr, so it is added on printing.
        QVERIFY(!refusal.contains(QLatin1Char('\n')));
    } else {
        QCOMPARE(QString::fromStdString(line.platform), named);
    }
}

void TestCommandLine::findsTheDisplayOfThePlatform_data() {
    QTest::addColumn<QString>("option");    // -platform
    QTest::addColumn<QString>("platform");  // QT_QPA_PLATFORM
    QTest::addColumn<QString>("display");
    QTest::addColumn<QString>("wayland");  // WAYLAND_DISPLAY
    QTest::addColumn<bool>("socket");      // the runtime folder holds wayland-0
    QTest::addColumn<bool>("found");
    // True only in rows where no platform is named, DISPLAY is empty and the socket exists.
    QTest::addColumn<bool>("useWayland");
    QTest::newRow("nothing at all") << ""
                                    << ""
                                    << ""
                                    << "" << false << false << false;
    QTest::newRow("X") << ""
                       << ""
                       << ":0"
                       << "" << false << true << false;
    QTest::newRow("Wayland only: asked for") << ""
                                             << ""
                                             << ""
                                             << "wayland-0" << true << true << true;
    // With WAYLAND_DISPLAY empty, the name wayland-0 is still tried in the runtime folder.
    QTest::newRow("Wayland's default socket") << ""
                                              << ""
                                              << ""
                                              << "" << true << true << true;
    // The variable alone proves nothing: without the socket there is no display.
    QTest::newRow("Wayland named, socket gone") << ""
                                                << ""
                                                << ""
                                                << "wayland-0" << false << false << false;
    QTest::newRow("both: Qt chooses") << ""
                                      << ""
                                      << ":0"
                                      << "wayland-0" << true << true << false;
    // A named platform is checked by its own display only, so the Wayland socket that is there
    // does not help xcb.
    QTest::newRow("xcb without X") << ""
                                   << "xcb"
                                   << ""
                                   << "wayland-0" << true << false << false;
    QTest::newRow("wayland without it") << ""
                                        << "wayland"
                                        << ":0"
                                        << "" << false << false << false;
    // One usable entry is enough: wayland has no socket, but xcb has :0. The choice among the list
    // stays with Qt, so useWayland is false.
    QTest::newRow("a list, the second there") << ""
                                              << "wayland;xcb"
                                              << ":0"
                                              << "" << false << true << false;
    QTest::newRow("offscreen needs none") << ""
                                          << "offscreen"
                                          << ""
                                          << "" << false << true << false;
    // The values are picked so that the order shows: offscreen would be found without any display,
    // xcb with an empty DISPLAY is not.
    QTest::newRow("the option before the variable") << "xcb"
                                                    << "offscreen"
                                                    << ""
                                                    << "" << false << false << false;
    // What follows the colon belongs to the platform and must not keep its name from being
    // recognised.
    QTest::newRow("a platform's own option") << ""
                                             << "vnc:size=800x600"
                                             << ""
                                             << "" << false << true << false;
}

void TestCommandLine::findsTheDisplayOfThePlatform() {
    QFETCH(QString, option);
    QFETCH(QString, platform);
    QFETCH(QString, display);
    QFETCH(QString, wayland);
    QFETCH(bool, socket);
    QFETCH(bool, found);
    QFETCH(bool, useWayland);
    const std::map<std::string, std::string> env = {{"QT_QPA_PLATFORM", platform.toStdString()},
                                                    {"DISPLAY", display.toStdString()},
                                                    {"WAYLAND_DISPLAY", wayland.toStdString()},
                                                    {"XDG_RUNTIME_DIR", "/run/user/1000"}};
    // The environment and the file check are passed in as functions, so a row can describe a
    // machine without touching the real one. The probe knows a single path,
    // /run/user/1000/wayland-0, so the check succeeds only if the runtime folder and the socket
    // name are joined correctly.
    const DisplayCheck check = CheckDisplay(
        option.toStdString(),
        [&env](const char* name) {
            // A variable that is not in the map reads as empty, just like one a row leaves blank.
            const auto it = env.find(name);
            return it == env.end() ? std::string() : it->second;
        },
        [socket](const std::string& path) { return socket && path == "/run/user/1000/wayland-0"; });
    QCOMPARE(check.found, found);
    QCOMPARE(check.useWayland, useWayland);
}

void TestCommandLine::programAnswersAndEnds_data() {
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("display");  // DISPLAY; none of the other display variables
    // 0 for an answered request, 1 for a missing display, 2 for a refused command line.
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("out");  // stdout starts with it; nothing there when empty
    QTest::addColumn<QString>("err");  // the one line on stderr holds it
    // No display is set in this row and the next, so both questions must be answered without
    // needing one.
    QTest::newRow("--help") << QStringList{"--help"} << "" << 0 << "Aufruf: trevask-dice"
                            << "";
    QTest::newRow("--version") << QStringList{"--version"} << "" << 0 << "Trevask Dice 1.5.0\n"
                               << "";
    QTest::newRow("unknown option") << QStringList{"--wuerfeln"} << "" << 2 << ""
                                    << "„--wuerfeln“";
    QTest::newRow("no display") << QStringList{} << "" << 1 << ""
                                << "keine Anzeige gefunden";
    // Told to use X, with an X display nobody answers: Qt's abort becomes our line.
    QTest::newRow("a display nobody answers")
        << QStringList{"-platform", "xcb"} << ":229" << 1 << ""
        << "keine Anzeige gefunden";
}

void TestCommandLine::programAnswersAndEnds() {
    QFETCH(QStringList, args);
    QFETCH(QString, display);
    QFETCH(int, exitCode);
    QFETCH(QString, out);
    QFETCH(QString, err);
#ifdef Q_OS_WIN
    // The program would keep running with its window open, and the wait for its end below would
    // run out.
    if (QByteArray(QTest::currentDataTag()) == "no display") {
        QSKIP("Windows always has a display: the program starts and shows its window");
    }
#endif
    // Starts from the real environment so that the program still finds what it needs to run, then
    // takes out the variables that could lead it to the tester's own display.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"}) {
        env.remove(QLatin1String(name));
    }
    // Without this the default socket of the running session could be found even though
    // WAYLAND_DISPLAY is removed.
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime_.path());
    if (!display.isEmpty()) {
        env.insert(QStringLiteral("DISPLAY"), display);
    }
    QProcess program;
    program.setProcessEnvironment(env);
    program.start(QStringLiteral(TREVASK_PROGRAM), args);
    // Also false when the program could not be started at all.
    QVERIFY(program.waitForFinished(60000));
    // Windows ends the lines of a console program with CR LF.
    const QString stdOut = QString::fromUtf8(program.readAllStandardOutput())
                               .replace(QLatin1String("\r\n"), QLatin1String("\n"));
    const QString stdErr = QString::fromUtf8(program.readAllStandardError());
    // Comes before the exit code, which means nothing after a crash.
    QCOMPARE(program.exitStatus(), QProcess::NormalExit);  // no abort
    QCOMPARE(program.exitCode(), exitCode);
    // Every string starts with the empty one, so an empty expectation needs its own check that
    // nothing was printed.
    QVERIFY2(out.isEmpty() ? stdOut.isEmpty() : stdOut.startsWith(out), qPrintable(stdOut));
    if (err.isEmpty()) {
        QCOMPARE(stdErr, QString());
    } else {
        // Exactly one line, and it is complete. A CR LF ending passes too, since only the LF is
        // looked at, so stderr is not converted like stdout.
        QVERIFY2(stdErr.endsWith(QLatin1Char('\n')) && stdErr.count(QLatin1Char('\n')) == 1,
                 qPrintable(stdErr));
        QVERIFY2(stdErr.startsWith(QLatin1String("trevask-dice: ")) && stdErr.contains(err),
                 qPrintable(stdErr));
    }
}

// Runs without a GUI application, so the test itself needs no display either.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
