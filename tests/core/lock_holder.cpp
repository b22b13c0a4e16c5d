// Holds the settings file's lock for a while, as a copy of the program stopped in the middle
// of a write would hold it:  lock_holder FILE SECONDS [HOW]
// HOW is "copy" (the program's own lock, the default); on Windows also "range" (a lock on the
// file's bytes, as other programs take one) or "unshared" (the file held open without sharing).
// Once it holds the lock it creates FILE.held, so that the test knows when to start.
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <thread>

#include "platform/platform.h"

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#endif

int main(int argc, char* argv[]) {
    if (argc != 3 && argc != 4) {
        return 2;
    }
    const std::string file = argv[1];
    const std::string how = argc == 4 ? argv[3] : "copy";
    std::unique_ptr<platform::Lock> lock;
#ifdef _WIN32
    HANDLE held = INVALID_HANDLE_VALUE;
    if (how == "range" || how == "unshared") {
        const std::wstring wide(file.begin(), file.end());  // test paths are ASCII
        held = ::CreateFileW(wide.c_str(), GENERIC_READ | GENERIC_WRITE,
                             how == "range" ? FILE_SHARE_READ | FILE_SHARE_WRITE : 0, nullptr,
                             OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        OVERLAPPED whole{};
        if (held == INVALID_HANDLE_VALUE ||
            (how == "range" &&
             !::LockFileEx(held, LOCKFILE_EXCLUSIVE_LOCK, 0, MAXDWORD, MAXDWORD, &whole))) {
            return 1;
        }
    } else
#endif
    {
        lock = platform::LockFile(file, std::chrono::seconds(10));
        if (!lock) {
            return 1;
        }
    }
    std::ofstream(file + ".held") << "held";
    std::this_thread::sleep_for(std::chrono::seconds(std::atoi(argv[2])));
    return 0;
}
