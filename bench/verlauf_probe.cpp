// Verlauf at the history's largest: the program rolls until its history is full, then every
// interaction with Verlauf is timed, each from the key, click or menu item until the windows
// it changes have been painted. Prints for each the median and the slowest in milliseconds;
// for Save also how far the peak memory rose above what the program held before, beside the
// file's size.
//
//   verlauf_probe [w6 pool rolls repeats]    defaults: 210 209 10000 30
//
// Run it under a real X server (bench/verlauf.sh does) or with QT_QPA_PLATFORM=offscreen.
#include <malloc.h>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "ui/enginetext.h"
#include "ui/filechooser.h"
#include "ui/fonts.h"
#include "ui/historywindow.h"
#include "ui/mainwindow.h"
#include "ui/program.h"

namespace {

// A line of /proc/self/status in KiB: "VmRSS:" or "VmHWM:" (the peak).
long StatusKib(const char* key) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind(key, 0) == 0) {
            return std::atol(line.c_str() + std::char_traits<char>::length(key));
        }
    }
    return -1;
}

// Lets the peak start again from what the process holds now.
void ResetPeak() {
    std::ofstream("/proc/self/clear_refs") << "5";
}

// Times `action` `repeats` times, each followed by `paint`, and prints median and slowest.
void Time(const char* what, int repeats, const std::function<void()>& action,
          const std::function<void()>& paint) {
    std::vector<double> times;
    for (int i = 0; i < repeats; ++i) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
        QElapsedTimer clock;
        clock.start();
        action();
        paint();
        times.push_back(static_cast<double>(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(times.begin(), times.end());
    std::printf("  %-34s median %7.2f ms, slowest %7.2f ms over %d\n", what,
                times[times.size() / 2], times.back(), repeats);
    std::fflush(stdout);
}

void SetField(MainWindow* main, const char* name, const std::string& text) {
    main->findChild<QLineEdit*>(QLatin1String(name))->setText(FromEngine(text));
}

void Press(QWidget* target, int key) {
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier);
    QCoreApplication::sendEvent(target, &release);
}

void Fill(MainWindow* main, const std::string& w6, const std::string& pool, int rolls) {
    SetField(main, "txtAnzW6", w6);
    SetField(main, "txtPool", pool);
    auto* roll = main->findChild<QPushButton*>(QStringLiteral("cmdRoll"));
    for (int i = 0; i < rolls; ++i) {
        roll->click();
    }
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

// Tells when the list has painted rows.
class RowsPainted : public QObject {
public:
    explicit RowsPainted(QListView* list) : list_(list) {
        list->viewport()->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint && list_->indexAt(QPoint(1, 1)).isValid()) {
            painted = true;
        }
        return QObject::eventFilter(watched, event);
    }
    bool painted = false;

private:
    QListView* list_;
};

// From the menu item until the window is on the screen with its rows painted.
HistoryWindow* OpenVerlauf(MainWindow* main) {
    main->findChild<QAction*>(QStringLiteral("mnuVerlauf"))->trigger();
    HistoryWindow* history = main->historyWindow();
    RowsPainted rows(history->findChild<QListView*>(QStringLiteral("lstVerlauf")));
    QElapsedTimer waited;
    waited.start();
    while (!rows.painted && waited.elapsed() < 2000) {
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
    return history;
}

void CloseVerlauf(MainWindow* main) {
    HistoryWindow* history = main->historyWindow();
    history->close();
    delete history;  // closing deletes it only once the event loop runs
}

// Opening, paging, End and Home, and a roll while it is open.
void TimeViewing(MainWindow* main, int repeats) {
    Time(
        "open Verlauf", repeats, [main] { OpenVerlauf(main); },
        [main] { CloseVerlauf(main); });  // closing is left out of the time below
    HistoryWindow* history = OpenVerlauf(main);
    auto* list = history->findChild<QListView*>(QStringLiteral("lstVerlauf"));
    list->setFocus();
    const auto paintList = [list] { list->viewport()->repaint(); };
    Time(
        "PageDown", repeats, [list] { Press(list, Qt::Key_PageDown); }, paintList);
    bool end = true;
    Time(
        "End / Home", repeats,
        [list, &end] {
            Press(list, end ? Qt::Key_End : Qt::Key_Home);
            end = !end;
        },
        paintList);
    auto* roll = main->findChild<QPushButton*>(QStringLiteral("cmdRoll"));
    Time(
        "a roll with Verlauf open", repeats, [roll] { roll->click(); },
        [main, list] {
            main->repaint();
            list->viewport()->repaint();
        });
}

void TimeCopyAndSave(MainWindow* main, int repeats) {
    HistoryWindow* history = main->historyWindow();
    auto* list = history->findChild<QListView*>(QStringLiteral("lstVerlauf"));
    list->clearSelection();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("Verlauf.txt"));
    ScopedFileChooser chooser([&path] { return path; });
    auto* save = history->findChild<QPushButton*>(QStringLiteral("cmdSave"));
    Time(
        "Save", repeats, [save] { save->click(); }, [] {});
    QCoreApplication::processEvents(QEventLoop::AllEvents);
    malloc_trim(0);  // what was freed goes back, so that new allocations raise the peak
    const long before = StatusKib("VmRSS:");
    ResetPeak();
    save->click();
    const long rise = StatusKib("VmHWM:") - before;
    std::printf("  Save: peak memory %ld KiB above the %ld KiB held before, for a %lld KiB file\n",
                rise, before, static_cast<long long>(QFileInfo(path).size() / 1024));
    auto* copy = history->findChild<QPushButton*>(QStringLiteral("cmdCopy"));
    Time(
        "Copy all", repeats, [copy] { copy->click(); }, [] {});
    Time(
        "  of which the text", repeats, [history] { static_cast<void>(history->copiedUtf8()); },
        [] {});
}

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    const std::string w6 = argc > 1 ? argv[1] : "210";
    const std::string pool = argc > 2 ? argv[2] : "209";
    const int rolls = argc > 3 ? std::atoi(argv[3]) : 10000;
    const int repeats = argc > 4 ? std::atoi(argv[4]) : 30;

    QTemporaryDir dir;  // no settings file: no splash
    ApplyProgramLook();
    Program program(SettingsPlace{ToEngine(dir.filePath(QLatin1String(kSettingsFileName))), {}});
    program.start();
    MainWindow* main = program.mainWindow();
    main->repaint();

    Fill(main, w6, pool, rolls);
    std::printf("%s + %s dice, %d rolls, the history holding %zu of them\n", w6.c_str(),
                pool.c_str(), rolls, main->history().Entries().size());
    TimeViewing(main, repeats);
    TimeCopyAndSave(main, repeats);
    return 0;
}
