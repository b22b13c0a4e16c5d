/*
 * Finds a program beside the running test, starts it and ends it, through Win32 calls on Windows
 * and posix_spawn elsewhere. HelperProgram gives the path that a ChildProcess is built from. After
 * that started_ steers everything: it is true while a process is still to be waited for, and Wait
 * or Kill, whichever comes first, clears it and makes later calls do nothing.
 */
#pragma once

// A helper program run beside the tests, as a second copy of Trevask Dice would run: started,
// then ended by force, as a stopped or crashed program ends.

#include <string>
#include <vector>

#ifdef _WIN32
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>
#else
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
extern char** environ;
#endif

// The path of a helper program that the build puts beside the test program.
inline std::string HelperProgram(const std::string& name) {
#ifdef _WIN32
    wchar_t self[MAX_PATH] = {};
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring dir(self);
    dir = dir.substr(0, dir.find_last_of(L"\\/") + 1);
    const std::string narrow(dir.begin(), dir.end());  // build paths are ASCII
    return narrow + name + ".exe";
#else
    char self[PATH_MAX] = {};
    // readlink adds no terminating zero, so the length comes from its result. On failure that is
    // -1, the folder stays empty and the bare name is returned.
    const ssize_t size = ::readlink("/proc/self/exe", self, sizeof self - 1);
    std::string dir(self, size > 0 ? static_cast<std::size_t>(size) : 0);
    return dir.substr(0, dir.rfind('/') + 1) + name;
#endif
}

class ChildProcess {
public:
    ChildProcess(const std::string& program, const std::vector<std::string>& arguments) {
#ifdef _WIN32
        std::wstring line = L"\"" + std::wstring(program.begin(), program.end()) + L"\"";
        for (const std::string& argument : arguments) {
            line += L" \"" + Wide(argument) + L"\"";
        }
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        // CreateProcessW may write into the command line, so it gets the string's own buffer. Of
        // the two handles returned only the process handle is kept, for Wait and Kill.
        started_ = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr,
                                    nullptr, &startup, &process_) != 0;
        if (started_) {
            ::CloseHandle(process_.hThread);
        }
#else
        std::vector<std::string> all{program};
        all.insert(all.end(), arguments.begin(), arguments.end());
        std::vector<char*> argv;
        // The pointers are taken once the vector is complete, since growing it could move the
        // strings.
        for (std::string& argument : all) {
            argv.push_back(argument.data());
        }
        argv.push_back(nullptr);
        started_ =
            ::posix_spawn(&pid_, program.c_str(), nullptr, nullptr, argv.data(), environ) == 0;
#endif
    }
    ~ChildProcess() {
        Kill();
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Also false again after Wait or Kill, not just when the start failed.
    [[nodiscard]] bool started() const {
        return started_;
    }

    // Waits until the program ends by itself; its exit code, or -1.
    int Wait() {
        if (!started_) {
            return -1;
        }
        // Cleared before waiting, so that the destructor's Kill does not touch a closed handle or
        // a process id the system may have given away again.
        started_ = false;
#ifdef _WIN32
        ::WaitForSingleObject(process_.hProcess, INFINITE);
        DWORD code = 0;
        ::GetExitCodeProcess(process_.hProcess, &code);
        ::CloseHandle(process_.hProcess);
        return static_cast<int>(code);
#else
        int status = 0;
        ::waitpid(pid_, &status, 0);
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
#endif
    }

    void Kill() {
        if (!started_) {
            return;
        }
        started_ = false;
#ifdef _WIN32
        ::TerminateProcess(process_.hProcess, 1);
        ::WaitForSingleObject(process_.hProcess, INFINITE);
        ::CloseHandle(process_.hProcess);
#else
        ::kill(pid_, SIGKILL);
        // Waiting after the kill leaves no zombie, and the program is gone when Kill returns.
        int status = 0;
        ::waitpid(pid_, &status, 0);
#endif
    }

private:
#ifdef _WIN32
    static std::wstring Wide(const std::string& utf8) {
        const int size = ::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, nullptr, 0);
        // The length -1 makes the size include the terminating zero: "ab" gives 3 and a string of
        // 2. A failed conversion gives 0 and an empty string.
        std::wstring wide(static_cast<std::size_t>(size > 0 ? size - 1 : 0), L'\0');
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.c_str(), -1, wide.data(), size);
        return wide;
    }
    PROCESS_INFORMATION process_{};
#else
    pid_t pid_ = 0;
#endif
    bool started_ = false;
};
