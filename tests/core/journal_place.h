#pragma once

// The journals of writes in place go to the user's settings folder; while it lives, that is a
// folder of the test's own, so that no test leaves anything in the real one.

#ifndef _WIN32
#include <cstdlib>
#include <string>

class JournalPlace {
public:
    explicit JournalPlace(const std::string& dir) {
        const char* old = std::getenv("XDG_CONFIG_HOME");
        had_ = old != nullptr;
        old_ = had_ ? old : "";
        ::setenv("XDG_CONFIG_HOME", dir.c_str(), 1);
    }
    ~JournalPlace() {
        if (had_) {
            ::setenv("XDG_CONFIG_HOME", old_.c_str(), 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
    }
    JournalPlace(const JournalPlace&) = delete;
    JournalPlace& operator=(const JournalPlace&) = delete;

private:
    bool had_ = false;
    std::string old_;
};

#endif
