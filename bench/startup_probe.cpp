// Starts either Trevask Dice (splash off) or a bare Qt Widgets window of the same size, and
// quits as soon as the window has been painted once. bench/startup.sh times many runs of both.
//
//   startup_probe program|bare|bare-label
//                                  start-up only; "bare-label" is the bare window with one
//                                  text label, so that it starts the font system too. Prints
//                                  "first-paint WALL_US CPU_US PEAK_KIB" when the window has
//                                  been painted: the wall time since TREVASK_LAUNCH_US (the
//                                  launcher's clock in microseconds, set just before the
//                                  start), and this process's CPU time and peak memory so far
//   startup_probe roll N           after start-up, N Roll clicks of the largest rolls in both
//                                  views and of 999 free-roll dice, each timed until the
//                                  result panel has been painted; prints the median and the
//                                  slowest in milliseconds
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

#include <sys/resource.h>

#include "ui/enginetext.h"
#include "ui/fonts.h"
#include "ui/mainwindow.h"
#include "ui/program.h"

namespace {

// Calls `then` once `target` has finished handling its next paint event.
class PaintWatch : public QObject {
public:
    PaintWatch(QWidget* target, std::function<void()> then) : then_(std::move(then)) {
        target->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && then_) {
            auto then = std::move(then_);
            then_ = nullptr;
            watched->removeEventFilter(this);
            QTimer::singleShot(0, then);  // after the paint itself
        }
        return false;
    }

private:
    std::function<void()> then_;
};

// Times `rolls` Roll clicks from the click until the result panel has been painted. The panel
// is repainted whole each time, also where the texts it shows happen to come out the same.
void TimeRolls(MainWindow* main, const char* what, int rolls) {
    auto* roll = main->findChild<QPushButton*>(QStringLiteral("cmdRoll"));
    auto* panel =
        main->findChild<QWidget*>(main->isDividedView() ? QStringLiteral("fraResultsBoth")
                                                        : QStringLiteral("fraResultsTotal"));
    std::vector<double> times;
    for (int i = 0; i < rolls; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QElapsedTimer clock;
        clock.start();
        roll->click();
        panel->repaint();
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("%s, click to painted panel: median %.3f ms, slowest %.3f ms over %d rolls\n", what,
                times[times.size() / 2], times.back(), rolls);
}

void SetField(MainWindow* main, const char* name, const char* text) {
    main->findChild<QLineEdit*>(QLatin1String(name))->setText(QLatin1String(text));
}

// The largest rolls the fields and the quick buttons allow, in both views, and a free roll.
void TimeLargestRolls(MainWindow* main, int rolls) {
    SetField(main, "txtAnzW6", "32767");
    SetField(main, "txtPool", "32767");
    main->showView(false);
    TimeRolls(main, "32767 W6 + 32767 pool, combined view", rolls);
    main->showView(true);
    TimeRolls(main, "32767 W6 + 32767 pool, divided view ", rolls);
    SetField(main, "txtAnzW6", "0");
    SetField(main, "txtUDSides", "6");
    SetField(main, "txtUDCount", "999");
    TimeRolls(main, "999 free-roll dice, divided view    ", rolls);
}

// What the window cost up to now; the launcher's clock and ours are the same system clock.
void PrintFirstPaint() {
    const long long now = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::system_clock::now().time_since_epoch())
                              .count();
    const char* launch = std::getenv("TREVASK_LAUNCH_US");
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const auto micros = [](timeval t) { return t.tv_sec * 1000000LL + t.tv_usec; };
    std::printf("first-paint %lld %lld %ld\n", launch != nullptr ? now - std::atoll(launch) : 0LL,
                micros(usage.ru_utime) + micros(usage.ru_stime), usage.ru_maxrss);
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("program");
    const int rolls = argc > 2 ? std::atoi(argv[2]) : 200;

    QTemporaryDir dir;  // no settings file: no splash
    std::unique_ptr<Program> program;
    std::unique_ptr<QWidget> bare;
    QWidget* window = nullptr;
    if (mode.startsWith(QLatin1String("bare"))) {
        bare = std::make_unique<QWidget>();
        bare->setFixedSize(313, 390);
        if (mode == QLatin1String("bare-label")) {
            (new QLabel(QStringLiteral("Trevask Dice"), bare.get()))->move(8, 8);
        }
        bare->show();
        window = bare.get();
    } else {
        ApplyProgramLook();
        program = std::make_unique<Program>(
            SettingsPlace{ToEngine(dir.filePath(QLatin1String(kSettingsFileName))), {}});
        program->start();
        window = program->mainWindow();
    }
    PaintWatch watch(window, [&] {
        PrintFirstPaint();
        if (mode == QLatin1String("roll")) {
            TimeLargestRolls(program->mainWindow(), rolls);
        }
        QCoreApplication::quit();
    });
    return QApplication::exec();
}
