// The longest time the window's thread is held by a change of a setting while another copy of
// the program, stopped, holds the settings file:  settings_stall [runs]
// Each run opens Einstellungen and ticks a check box 20 times, one tick every 150 ms, so that
// the changes come before, during and after the writer's 2 s wait for the file; it prints the
// longest and the median time of a change (the click's handler and the events it leaves), and
// of the opening. Then the stopped copy is ended and the program closed, which stores them.
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "ui/enginetext.h"
#include "ui/mainwindow.h"
#include "ui/optionswindow.h"
#include "ui/program.h"
#include "ui/showmessage.h"

namespace {

// A copy of the program that took the file's lock and then stopped, as under a debugger.
pid_t StoppedHolder(const std::string& file) {
    // The child of a process with threads makes only plain system calls: the program's lock is
    // the file's flock.
    const pid_t pid = ::fork();
    if (pid == 0) {
        const int fd = ::open(file.c_str(), O_RDONLY);
        if (fd < 0 || ::flock(fd, LOCK_EX) != 0) {
            ::_exit(1);
        }
        ::raise(SIGSTOP);
        ::_exit(0);
    }
    int status = 0;
    ::waitpid(pid, &status, WUNTRACED);  // returns once it stopped, holding the lock
    if (!WIFSTOPPED(status)) {
        std::fprintf(stderr, "the copy that should hold the file did not stop: %d\n", status);
        std::exit(1);
    }
    return pid;
}

double Milliseconds(const QElapsedTimer& timer) {
    return static_cast<double>(timer.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    QApplication app(argc, argv);
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    int messages = 0;
    ScopedMessageHandler handler([&messages](const QString&, const QString&) { ++messages; });
    double longest = 0;
    double longestOpening = 0;
    std::vector<double> all;
    for (int run = 0; run < runs; ++run) {
        QTemporaryDir dir;
        const std::string file = ToEngine(dir.filePath(QStringLiteral("trevask_dice.dat")));
        std::ofstream(file) << "[Settings]\nSplash=0\n";
        const pid_t holder = StoppedHolder(file);
        {
            Program program(SettingsPlace{file, {}});
            program.start();
            MainWindow* main = program.mainWindow();
            QElapsedTimer opening;
            opening.start();
            main->findChild<QAction*>(QStringLiteral("mnuEinstellungen"))->trigger();
            QApplication::processEvents();
            longestOpening = std::max(longestOpening, Milliseconds(opening));
            auto* box = main->optionsWindow()->findChild<QCheckBox*>(QStringLiteral("chkPatzer"));
            for (int change = 0; change < 20; ++change) {
                QElapsedTimer timer;
                timer.start();
                box->click();
                QApplication::processEvents();
                const double ms = Milliseconds(timer);
                all.push_back(ms);
                longest = std::max(longest, ms);
                QElapsedTimer pause;
                pause.start();
                while (pause.elapsed() < 150) {
                    QApplication::processEvents(QEventLoop::AllEvents, 10);
                }
            }
            ::kill(holder, SIGKILL);
            ::waitpid(holder, nullptr, 0);
        }  // the end of the program: the writer gets the file now and stores the changes
        std::ifstream in(file);
        const std::string stored((std::istreambuf_iterator<char>(in)),
                                 std::istreambuf_iterator<char>());
        if (stored.find("Patzer=0") == std::string::npos) {
            std::fprintf(stderr, "run %d: the last change was not stored at the end:\n%s\n", run,
                         stored.c_str());
            return 1;
        }
    }
    std::sort(all.begin(), all.end());
    std::printf("changes: %zu in %d runs, while a stopped copy held the file\n", all.size(), runs);
    std::printf("longest stall of a change: %.3f ms, median %.3f ms\n", longest,
                all[all.size() / 2]);
    std::printf("longest opening of Einstellungen: %.3f ms\n", longestOpening);
    std::printf("messages shown: %d (one per run expected: the failed write is told once)\n",
                messages);
    return 0;
}
