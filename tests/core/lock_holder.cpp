// Holds the settings file's lock for a while, as a copy of the program stopped in the middle
// of a write would hold it:  lock_holder FILE SECONDS
// Once it holds the lock it creates FILE.held, so that the test knows when to start.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

#include "platform/platform.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        return 2;
    }
    const std::string file = argv[1];
    const auto lock = platform::LockFile(file, std::chrono::seconds(10));
    if (!lock) {
        return 1;
    }
    std::ofstream(file + ".held") << "held";
    std::this_thread::sleep_for(std::chrono::seconds(std::atoi(argv[2])));
    return 0;
}
