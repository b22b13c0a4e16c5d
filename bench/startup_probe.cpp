// Starts either Trevask Dice (splash off) or a bare Qt Widgets window of the same size, and
// quits as soon as the window has been painted once. bench/startup.sh times many runs of both.
//
//   startup_probe program|bare|bare-label
//                                  start-up only; "bare-label" is the bare window with one
//                                  text label, so that it starts the font system too
//   startup_probe roll N           after start-up, N Roll clicks of 999 free-roll dice, each
//                                  timed until the result panel has been painted; prints
//                                  the median and the slowest in milliseconds
#include <QApplication>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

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

void TimeRolls(MainWindow* main, int rolls) {
    main->findChild<QLineEdit*>(QStringLiteral("txtUDSides"))->setText(QStringLiteral("6"));
    main->findChild<QLineEdit*>(QStringLiteral("txtAnzW6"))->setText(QStringLiteral("0"));
    main->findChild<QLineEdit*>(QStringLiteral("txtUDCount"))->setText(QStringLiteral("999"));
    auto* roll = main->findChild<QPushButton*>(QStringLiteral("cmdRoll"));
    auto* total = main->findChild<QLabel*>(QStringLiteral("lblResultsTotal"));
    std::vector<double> times;
    for (int i = 0; i < rolls; ++i) {
        QElapsedTimer clock;
        bool painted = false;
        PaintWatch watch(total, [&] { painted = true; });
        clock.start();
        roll->click();
        while (!painted) {
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("roll 999 dice to painted panel: median %.3f ms, slowest %.3f ms over %d rolls\n",
                times[times.size() / 2], times.back(), rolls);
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
        if (mode == QLatin1String("roll")) {
            TimeRolls(program->mainWindow(), rolls);
        }
        QCoreApplication::quit();
    });
    return QApplication::exec();
}
