// Starts either Trevask Dice (splash off) or a bare Qt Widgets window of the same size, and
// quits as soon as the window has been painted once. bench/startup.sh times many runs of both.
//
//   startup_probe program|bare|bare-label|plain-widgets
//                                  start-up only; "bare-label" is the bare window with one
//                                  text label, so that it starts the font system too;
//                                  "plain-widgets" is a main window with the kinds and numbers
//                                  of Qt widgets Trevask Dice shows, and none of its code. Prints
//                                  "first-paint WALL_US CPU_US PEAK_KIB" when the window has
//                                  been painted: the wall time since TREVASK_LAUNCH_US (the
//                                  launcher's clock in microseconds, set just before the
//                                  start), and this process's CPU time and peak memory so far
//   startup_probe stored DIR       "program" with its settings and history file in DIR
//   startup_probe make-history DIR writes a history file of 10,000 entries (4 W6 + 2 Pool
//                                  each) into DIR for "stored", and quits
//   startup_probe roll N           after start-up, N Roll clicks of the largest rolls in both
//                                  views and of 999 free-roll dice, each timed until the
//                                  result panel has been painted; prints the median and the
//                                  slowest in milliseconds
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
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

// What Qt itself costs for the visible controls of the main window: a menu bar with three menus,
// the result frame, and five entry frames of a field and six buttons each, with the program's
// font and size, built and painted by plain Qt.
std::unique_ptr<QMainWindow> PlainWidgetsWindow() {
    auto window = std::make_unique<QMainWindow>();
    auto* client = new QWidget(window.get());
    client->setFixedSize(313, 368);
    window->setCentralWidget(client);
    for (const char* title : {"&Allgemein", "&Würfel", "&Hilfe"}) {
        QMenu* menu = window->menuBar()->addMenu(QString::fromUtf8(title));
        for (int item = 0; item < 10; ++item) {
            menu->addAction(QStringLiteral("Eintrag %1").arg(item))->setShortcut(Qt::Key_F1 + item);
        }
    }
    auto* results = new QGroupBox(QStringLiteral("Ergebnis"), client);
    results->setGeometry(8, 8, 297, 113);
    for (int column = 0; column < 3; ++column) {
        (new QLabel(QStringLiteral("Erfolge"), results))->setGeometry(8 + 80 * column, 16, 40, 17);
    }
    auto* list = new QLabel(QStringLiteral("16, 10, 9, 5, 3, 2, 2, 1, 1, 1"), results);
    list->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    list->setGeometry(8, 56, 281, 49);
    auto* rollTypes = new QGroupBox(QStringLiteral("Würfelvarianten"), client);
    rollTypes->setGeometry(8, 128, 297, 233);
    QGroupBox* families[] = {new QGroupBox(QStringLiteral("Shadowrun"), rollTypes),
                             new QGroupBox(QStringLiteral("Sonstige"), rollTypes)};
    families[0]->setGeometry(8, 16, 137, 209);
    families[1]->setGeometry(152, 16, 137, 145);
    for (int entry = 0; entry < 5; ++entry) {
        auto* frame = new QGroupBox(QStringLiteral("Pool"), families[entry / 3]);
        frame->setGeometry(8, 16 + 64 * (entry % 3), 121, 57);
        (new QLineEdit(QStringLiteral("0"), frame))->setGeometry(88, 24, 25, 19);
        for (int index = 0; index < 6; ++index) {
            (new QPushButton(QStringLiteral("+%1").arg(index), frame))
                ->setGeometry(8 + 24 * (index % 3), 16 + 16 * (index / 3), 25, 17);
        }
    }
    (new QPushButton(QStringLiteral("Würfeln"), rollTypes))->setGeometry(152, 168, 137, 33);
    (new QPushButton(QStringLiteral("Initiative"), rollTypes))->setGeometry(152, 208, 65, 17);
    (new QPushButton(QStringLiteral("Karma"), rollTypes))->setGeometry(224, 208, 65, 17);
    return window;
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const QString mode = argc > 1 ? QString::fromLatin1(argv[1]) : QStringLiteral("program");
    const int rolls = argc > 2 ? std::atoi(argv[2]) : 200;

    if (mode == QLatin1String("make-history") && argc > 2) {
        std::string journal;
        for (int n = 1; n <= static_cast<int>(RollHistory::kMaxEntries); ++n) {
            HistoryEntry entry;
            entry.number = n;
            StampEntry(entry, "2027-01-02 21:00:00");
            entry.mw = 4;
            entry.input = "4 W6 + 2 Pool, MW 4";
            entry.dice = {11, 5, 3, 1};
            entry.pool = {4, 2};
            entry.successes = 3;
            entry.ones = 1;
            entry.luck = 0.65625;
            journal += JournalLine(entry, "bench");
        }
        QFile file(QDir(QString::fromLocal8Bit(argv[2])).filePath(QLatin1String(kHistoryFileName)));
        return file.open(QIODevice::WriteOnly) &&
                       file.write(journal.data(), static_cast<qint64>(journal.size())) ==
                           static_cast<qint64>(journal.size())
                   ? 0
                   : 1;
    }
    QTemporaryDir temporary;  // no settings file: no splash
    const QDir dir(mode == QLatin1String("stored") && argc > 2 ? QString::fromLocal8Bit(argv[2])
                                                               : temporary.path());
    std::unique_ptr<Program> program;
    std::unique_ptr<QWidget> bare;
    QWidget* window = nullptr;
    if (mode == QLatin1String("plain-widgets")) {
        ApplyProgramLook();
        bare = PlainWidgetsWindow();
        bare->show();
        window = bare.get();
    } else if (mode.startsWith(QLatin1String("bare"))) {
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
