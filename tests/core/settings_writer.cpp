// Writes the settings file over and over, as a busy copy of the program would, until it is
// ended by force:  settings_writer FILE FIRST
// It sends "r" on its standard output when it starts and "w" after each finished write.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "settings/datfiles.h"

int main(int argc, char* argv[]) {
    if (argc != 3) {
        return 2;
    }
    const std::string file = argv[1];
    std::setvbuf(stdout, nullptr, _IONBF, 0);
    std::fputs("r", stdout);
    for (long value = std::atol(argv[2]);; ++value) {
        if (!WriteSetting(file, "Initiative", "Reaktion", std::to_string(value))) {
            return 1;
        }
        std::fputs("w", stdout);
    }
}
