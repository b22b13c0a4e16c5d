// Faults injected while the settings file is written: a write that fails part-way, a full or
// read-only disk, and writers killed at random moments. Afterwards the file holds the complete
// old or the complete new content, byte for byte, and a failed write said so.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <random>
#include <string>

#include "settings/datfiles.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

// A settings file with some bulk, so that a write takes long enough to be interrupted.
std::string FileWith(int value) {
    std::string content = "; Trevask Dice\r\n";
    for (int i = 0; i < 400; ++i) {
        content += "; filler line " + std::to_string(i) + " ...........................\r\n";
    }
    return content + "[Settings]\r\nSplash=1\r\n[Initiative]\r\nReaktion=" + std::to_string(value) +
           "\r\n";
}

// Microseconds within about three writes' time, however fast this build writes: the moments
// at which the tests of killed writers end a writer. Leaves the file with the value 0.
std::uniform_int_distribution<long> KillDelays(const std::string& file) {
    const auto start = std::chrono::steady_clock::now();
    for (int i = 20; i >= 0; --i) {
        EXPECT_TRUE(WriteSetting(file, "Initiative", "Reaktion", std::to_string(i)));
    }
    const auto perWrite = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - start) /
                          21;
    return std::uniform_int_distribution<long>(0, 3 * static_cast<long>(perWrite.count()) + 200);
}

}  // namespace

#ifdef _WIN32

#include "child_process.h"

// Each of these needs a means that only POSIX systems have.
TEST(Faults, WriteThatFailsPartWayLeavesTheOldFile) {
    GTEST_SKIP() << "needs fork and RLIMIT_FSIZE to cut a write short";
}
TEST(Faults, FullDiskLeavesTheOldFile) {
    GTEST_SKIP() << "needs a small tmpfs mounted as root";
}
TEST(Faults, ReadOnlyDiskRefusesTheWrite) {
    GTEST_SKIP() << "needs a read-only tmpfs mounted as root";
}

namespace {

// A copy of the program writing the settings file over and over, ended by force at a random
// moment. It sends "r" when it starts and "w" after each finished write.
class KilledWriter {
public:
    KilledWriter(const std::string& file, int first) {
        SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
        HANDLE writeEnd = nullptr;
        if (!::CreatePipe(&read_, &writeEnd, &inherit, 0)) {
            return;
        }
        ::SetHandleInformation(read_, HANDLE_FLAG_INHERIT, 0);
        const std::string program = HelperProgram("settings_writer");
        std::wstring line = L"\"" + std::wstring(program.begin(), program.end()) + L"\" \"" +
                            std::wstring(file.begin(), file.end()) + L"\" " +
                            std::to_wstring(first);
        STARTUPINFOW startup{};
        startup.cb = sizeof startup;
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdOutput = writeEnd;
        started_ = ::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr,
                                    nullptr, &startup, &process_) != 0;
        ::CloseHandle(writeEnd);
        if (started_) {
            ::CloseHandle(process_.hThread);
        }
    }
    ~KilledWriter() {
        if (started_) {
            ::TerminateProcess(process_.hProcess, 1);
            ::WaitForSingleObject(process_.hProcess, INFINITE);
            ::CloseHandle(process_.hProcess);
        }
        if (read_ != nullptr) {
            ::CloseHandle(read_);
        }
    }
    KilledWriter(const KilledWriter&) = delete;
    KilledWriter& operator=(const KilledWriter&) = delete;

    bool WaitUntilStarted() {
        char ready = 0;
        DWORD got = 0;
        return started_ && ::ReadFile(read_, &ready, 1, &got, nullptr) && got == 1;
    }
    // Ends it by force and returns how many writes it finished.
    long Kill() {
        ::TerminateProcess(process_.hProcess, 1);
        ::WaitForSingleObject(process_.hProcess, INFINITE);
        long done = 0;
        char bytes[4096];
        DWORD got = 0;
        while (::ReadFile(read_, bytes, sizeof bytes, &got, nullptr) && got > 0) {
            done += static_cast<long>(got);
        }
        return done;
    }

private:
    HANDLE read_ = nullptr;
    PROCESS_INFORMATION process_{};
    bool started_ = false;
};

}  // namespace

TEST(Faults, WriterKilledAtRandomMomentsNeverLeavesAPartFile) {
    TempDir dir;
    const std::string file = dir.File("trevask_dice.dat");
    WriteBytes(file, FileWith(0));
    auto delay = KillDelays(file);
    std::mt19937 random(20261222);
    int missing = 0;
    int torn = 0;
    long writes = 0;
    int next = 1;
    constexpr int kKills = 100;
    for (int kill = 0; kill < kKills; ++kill) {
        const int first = next;
        KilledWriter writer(file, first);
        ASSERT_TRUE(writer.WaitUntilStarted());
        // Busy waiting: Sleep() cannot wait less than a timer tick.
        const auto until =
            std::chrono::steady_clock::now() + std::chrono::microseconds(delay(random));
        while (std::chrono::steady_clock::now() < until) {
        }
        const long done = writer.Kill();
        writes += done;
        // The file holds the last finished value, or the one being written when the kill came.
        const int finished = first + static_cast<int>(done) - 1;
        const std::string content = ReadBytes(file);
        const bool inFlight = content == FileWith(finished + 1);
        if (!fs::exists(file)) {
            ++missing;
        } else if (content != FileWith(finished) && !inFlight) {
            ++torn;
        }
        if (content != FileWith(finished) && !inFlight) {
            WriteBytes(file, FileWith(finished));  // counted; the next round starts whole again
        }
        next = (inFlight ? finished + 1 : finished) + 1;
    }
    std::printf("[  KILLS   ] %d kills, %ld writes: %d missing, %d torn\n", kKills, writes, missing,
                torn);
    RecordProperty("kills", kKills);
    RecordProperty("writes", static_cast<int>(writes));
    EXPECT_EQ(missing, 0);
    EXPECT_EQ(torn, 0);
    EXPECT_GT(writes, 0);

    // The next write sweeps up what the ended writers left beside the file.
    EXPECT_TRUE(WriteSetting(file, "Initiative", "Reaktion", "9"));
    EXPECT_EQ(ReadBytes(file), FileWith(9));
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
        EXPECT_TRUE(name == "trevask_dice.dat" || name == "trevask_dice.dat.lock") << name;
    }
}

#else

#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

namespace {

// Runs `body` in a child process and returns its exit status (or the signal that ended it).
template <typename Body>
int InChild(Body body) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::_exit(body());
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

// A small tmpfs of our own; only root may mount one.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& path, const char* options) : path_(path) {
        fs::create_directories(path_);
        mounted_ = ::mount("tmpfs", path_.c_str(), "tmpfs", 0, options) == 0;
    }
    ~SmallDisk() {
        if (mounted_) {
            ::umount2(path_.c_str(), MNT_DETACH);
        }
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    [[nodiscard]] bool mounted() const { return mounted_; }
    bool RemountReadOnly() {
        return ::mount("tmpfs", path_.c_str(), "tmpfs", MS_REMOUNT | MS_RDONLY, nullptr) == 0;
    }

private:
    std::string path_;
    bool mounted_ = false;
};

TEST(Faults, WriteThatFailsPartWayLeavesTheOldFile) {
    // A file-size limit makes write() fail after `limit` bytes, as a full disk would.
    TempDir dir;
    const std::string file = dir.File("trevask_dice.dat");
    const std::string old = FileWith(1);
    int injected = 0;
    for (const rlim_t limit :
         {rlim_t{0}, rlim_t{1}, rlim_t{100}, rlim_t{old.size() / 2}, rlim_t{old.size() - 1}}) {
        WriteBytes(file, old);
        const int status = InChild([&] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit small{limit, limit};
            ::setrlimit(RLIMIT_FSIZE, &small);
            return WriteSetting(file, "Initiative", "Reaktion", "2") ? 1 : 0;
        });
        ++injected;
        EXPECT_EQ(status, 0) << "the write reported success with a limit of " << limit;
        EXPECT_EQ(ReadBytes(file), old) << limit;
    }
    RecordProperty("faults_injected", injected);
}

TEST(Faults, FullDiskLeavesTheOldFile) {
    TempDir dir;
    SmallDisk disk(dir.File("disk"), "size=64k");
    if (!disk.mounted()) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (not root)";
    }
    const std::string file = dir.File("disk/trevask_dice.dat");
    const std::string old = FileWith(1);
    WriteBytes(file, old);
    // Fill what is left so that the new copy cannot be written whole.
    WriteBytes(dir.File("disk/filler"), std::string(64 * 1024, 'x'));
    EXPECT_FALSE(WriteSetting(file, "Initiative", "Reaktion", "2"));
    EXPECT_EQ(ReadBytes(file), old);
    EXPECT_FALSE(fs::exists(file + ".tmp"));
    fs::remove(dir.File("disk/filler"));
    EXPECT_TRUE(WriteSetting(file, "Initiative", "Reaktion", "2"));
    EXPECT_EQ(ReadBytes(file), FileWith(2));
}

TEST(Faults, ReadOnlyDiskRefusesTheWrite) {
    TempDir dir;
    SmallDisk disk(dir.File("disk"), "size=64k");
    if (!disk.mounted()) {
        GTEST_SKIP() << "cannot mount a small tmpfs here (not root)";
    }
    const std::string file = dir.File("disk/trevask_dice.dat");
    WriteBytes(file, FileWith(1));
    ASSERT_TRUE(disk.RemountReadOnly());
    EXPECT_FALSE(WriteSetting(file, "Initiative", "Reaktion", "2"));
    EXPECT_FALSE(WriteSetting(dir.File("disk/new.dat"), "Settings", "Splash", "0"));
    EXPECT_EQ(ReadBytes(file), FileWith(1));
    EXPECT_EQ(ReadSetting(file, "Initiative", "Reaktion"), "1");
}

TEST(Faults, WriterKilledAtRandomMomentsNeverLeavesAPartFile) {
    TempDir dir;
    const std::string file = dir.File("trevask_dice.dat");
    WriteBytes(file, FileWith(0));
    auto delay = KillDelays(file);
    std::mt19937 random(20261222);
    int kills = 0;
    long writes = 0;
    int next = 1;
    while (writes < 600 && kills < 20000) {
        int pipeFds[2];
        ASSERT_EQ(::pipe(pipeFds), 0);
        const int first = next;
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        if (pid == 0) {
            ::close(pipeFds[0]);
            (void)!::write(pipeFds[1], "r", 1);  // ready: the kill timer starts now
            for (int value = first;; ++value) {
                if (!WriteSetting(file, "Initiative", "Reaktion", std::to_string(value))) {
                    ::_exit(1);
                }
                (void)!::write(pipeFds[1], "w", 1);  // one byte per finished write
            }
        }
        ::close(pipeFds[1]);
        char ready = 0;
        ASSERT_EQ(::read(pipeFds[0], &ready, 1), 1);
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ++kills;
        long done = 0;
        char bytes[4096];
        for (ssize_t got; (got = ::read(pipeFds[0], bytes, sizeof bytes)) > 0;) {
            done += got;
        }
        ::close(pipeFds[0]);
        writes += done;
        // The file holds the last finished value, or the one being written when the kill came.
        const std::string content = ReadBytes(file);
        const int finished = first + static_cast<int>(done) - 1;
        const bool old = content == FileWith(finished);
        const bool inFlight = content == FileWith(finished + 1);
        ASSERT_TRUE(old || inFlight) << "after " << writes << " writes and " << kills << " kills";
        next = (inFlight ? finished + 1 : finished) + 1;
    }
    EXPECT_GE(writes, 600);
    RecordProperty("kills", kills);
    RecordProperty("writes", static_cast<int>(writes));
    EXPECT_TRUE(WriteSetting(file, "Initiative", "Reaktion", "9"));  // a leftover .tmp is harmless
    EXPECT_EQ(ReadBytes(file), FileWith(9));
}

}  // namespace

#endif
