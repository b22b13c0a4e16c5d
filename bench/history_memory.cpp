// Memory of the roll history over a long game: 100,000 Roll commands of 5 W6 and 2 pool dice
// through the real command, the resident set size printed every 10,000 rolls. It must stay
// flat once the history holds its 10,000 entries.
//   build/bench/history_memory [rolls]
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "dice/dicetable.h"

namespace {

long ResidentKib() {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmRSS:", 0) == 0) {
            return std::atol(line.c_str() + 6);
        }
    }
    return -1;
}

}  // namespace

int main(int argc, char* argv[]) {
    const long rolls = argc > 1 ? std::atol(argv[1]) : 100000;
    DiceTable table([] { return RollRules{}; }, ',', [](const std::string&, const std::string&) {});
    table.SetClock([] { return std::string("20:15:03"); });
    std::printf("rolls    entries  resident KiB\n");
    for (long roll = 1; roll <= rolls; ++roll) {
        table.fields.txtAnzW6 = "5";
        table.fields.txtPool = "2";
        table.RollCommand();
        if (roll % 10000 == 0) {
            std::printf("%6ld  %7zu  %12ld\n", roll, table.history.Entries().size(), ResidentKib());
        }
    }
    return 0;
}
