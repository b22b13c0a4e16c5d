// Appends entries to a history file as a running copy of Trevask Dice does, for the tests of a
// killed copy and of two copies at once:  history_writer FILE TAG COUNT LONG
// Entry n's input reads "TAG n"; COUNT 0 appends until killed. Every LONG-th entry (none for 0)
// holds 3,000 different results, a line of several pages, so that a kill can land in the middle
// of its write. Once the first entry is written it creates FILE.TAG.started.
#include <cstdlib>
#include <fstream>
#include <string>

#include "dice/historyfile.h"

int main(int argc, char* argv[]) {
    if (argc != 5) {
        return 2;
    }
    const std::string file = argv[1];
    const std::string tag = argv[2];
    const long count = std::atol(argv[3]);
    const long longEvery = std::atol(argv[4]);
    bool failed = false;
    HistoryFile store(file, [&failed](const std::string&, const std::string&) { failed = true; });
    RollHistory history;
    history.AttachStore(&store);
    for (long n = 1; count == 0 || n <= count; ++n) {
        HistoryEntry entry;
        StampEntry(entry, "2027-01-02 21:00:00");
        entry.mw = 4;
        entry.input = tag + " " + std::to_string(n);
        const int dice = longEvery > 0 && n % longEvery == 0 ? 3000 : 5;
        for (int i = dice; i > 0; --i) {
            entry.dice.push_back(static_cast<std::int16_t>(i));
        }
        entry.successes = 3;
        entry.ones = 1;
        history.Add(std::move(entry));
        if (n == 1) {
            std::ofstream(file + "." + tag + ".started") << "started";
        }
    }
    return failed ? 1 : 0;
}
