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
// With `fillerLines` given, every line holds the value, so that a mix of two contents shows.
std::string FileWith(int value, int fillerLines = 0) {
    std::string content = "; Trevask Dice\r\n";
    for (int i = 0; i < (fillerLines > 0 ? fillerLines : 400); ++i) {
        content += "; filler line " + std::to_string(i) +
                   (fillerLines > 0 ? " of " + std::to_string(value) : std::string()) +
                   " ...........................\r\n";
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
TEST(Faults, FileSizeLimitIsToldAndTheProgramLives) {
    GTEST_SKIP() << "needs fork and RLIMIT_FSIZE";
}
TEST(Faults, InPlaceWriterKilledAtRandomMomentsLeavesOldOrNew) {
    GTEST_SKIP() << "needs fork and SIGKILL";
}
TEST(Faults, NextWriteRemovesWhatKilledWritersLeft) {
    GTEST_SKIP() << "needs fork and SIGKILL; on Windows the test of killed writers checks it";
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
#include <cstdlib>
#include <functional>

#include "journal_place.h"
#include "platform/platform.h"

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

TEST(Faults, FileSizeLimitIsToldAndTheProgramLives) {
    // The signal keeps its default, as in the program: it would end the process.
    TempDir dir;
    JournalPlace journals(dir.File("config"));
    const struct {
        const char* name;
        bool hardLink;
    } cases[] = {{"replaced", false}, {"rewritten in place", true}};
    for (const auto& c : cases) {
        const std::string file = dir.File(std::string("limit-") + (c.hardLink ? "l" : "r"));
        const std::string old = FileWith(1);
        WriteBytes(file, old);
        if (c.hardLink) {
            fs::create_hard_link(file, file + ".other");
        }
        const int status = InChild([&] {
            std::signal(SIGXFSZ, SIG_DFL);
            const rlimit small{1000, 1000};
            ::setrlimit(RLIMIT_FSIZE, &small);
            const WriteResult result = WriteSetting(file, "Initiative", "Reaktion", "2");
            return !result && result.reason ==
                                  "Die Datei würde größer, als das System diesem Programm erlaubt."
                       ? 0
                       : 1;
        });
        EXPECT_EQ(status, 0) << c.name << ": 1 is a wrong answer, " << 128 + SIGXFSZ
                             << " the signal";
        EXPECT_EQ(ReadBytes(file), old) << c.name;
    }
}

// Kills writers of `file` at random moments, `kills` times, each while it writes the values
// first, first + 1, ...; after each kill `read` gives what a reader sees. Counts how often
// that was neither the last finished value nor the one in flight.
struct KillCount {
    int kills = 0;
    long writes = 0;
    int torn = 0;
};

// `write` gives the file the content FileWith(value, fillerLines).
using ValueWriter = std::function<bool(const std::string& file, int value)>;

bool WriteTheSetting(const std::string& file, int value) {
    return WriteSetting(file, "Initiative", "Reaktion", std::to_string(value)).ok;
}

KillCount KillWriters(const std::string& file, int kills, std::uint32_t seed,
                      const std::function<std::string()>& read, int fillerLines = 0,
                      const ValueWriter& write = WriteTheSetting) {
    const auto FileWith = [fillerLines](int value) { return ::FileWith(value, fillerLines); };
    KillCount count;
    WriteBytes(file, FileWith(0));
    const auto start = std::chrono::steady_clock::now();
    for (int i = 5; i >= 0; --i) {
        EXPECT_TRUE(write(file, i));
    }
    const auto perWrite = std::chrono::duration_cast<std::chrono::microseconds>(
                              std::chrono::steady_clock::now() - start) /
                          6;
    std::mt19937 random(seed);
    std::uniform_int_distribution<long> delay(0, 3 * perWrite.count() + 200);  // microseconds
    int next = 1;
    while (count.kills < kills) {
        int pipeFds[2];
        if (::pipe(pipeFds) != 0) {
            ADD_FAILURE() << "no pipe";
            return count;
        }
        const int first = next;
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(pipeFds[0]);
            (void)!::write(pipeFds[1], "r", 1);
            for (int value = first;; ++value) {
                if (!write(file, value)) {
                    ::_exit(1);
                }
                (void)!::write(pipeFds[1], "w", 1);
            }
        }
        ::close(pipeFds[1]);
        char ready = 0;
        (void)!::read(pipeFds[0], &ready, 1);
        ::usleep(static_cast<useconds_t>(delay(random)));
        ::kill(pid, SIGKILL);
        ::waitpid(pid, nullptr, 0);
        ++count.kills;
        long done = 0;
        char bytes[4096];
        for (ssize_t got; (got = ::read(pipeFds[0], bytes, sizeof bytes)) > 0;) {
            done += got;
        }
        ::close(pipeFds[0]);
        count.writes += done;
        const std::string content = read();
        const int finished = first + static_cast<int>(done) - 1;
        const bool inFlight = content == FileWith(finished + 1);
        if (content != FileWith(finished) && !inFlight) {
            ++count.torn;
            WriteBytes(file, FileWith(finished));  // go on from a whole file
        }
        next = (inFlight ? finished + 1 : finished) + 1;
    }
    return count;
}

TEST(Faults, InPlaceWriterKilledAtRandomMomentsLeavesOldOrNew) {
    const struct {
        const char* name;
        bool readOnlyFolder;  // else a second name in another folder
    } cases[] = {{"hard link", false}, {"read-only folder", true}};
    for (const auto& c : cases) {
        if (c.readOnlyFolder && ::geteuid() == 0) {
            std::printf(
                "[ SKIPPED  ] %s: root writes into read-only folders; CI runs this as an "
                "ordinary user\n",
                c.name);
            continue;
        }
        TempDir dir;
        JournalPlace journals(dir.File("config"));
        fs::create_directory(dir.File("a"));
        fs::create_directory(dir.File("b"));
        const std::string file = dir.File("a/trevask_dice.dat");
        const std::string other = dir.File("b/other.dat");
        WriteBytes(file, std::string());
        if (c.readOnlyFolder) {
            ::chmod(dir.File("a").c_str(), 0555);
        } else {
            fs::create_hard_link(file, other);
        }
        // A reader by the other name, or by the same one: what the program would read.
        const std::string& readName = c.readOnlyFolder ? file : other;
        // A whole new content each time, large enough to take several writes to the disk, so
        // that a kill can come between them and a mix of old and new would show.
        constexpr int kLines = 4000;
        const KillCount count = KillWriters(
            file, 300, 20270103,
            [&readName] {
                const auto content = platform::ReadFile(readName, 1 << 20);
                return content ? content->bytes : std::string();
            },
            kLines,
            [](const std::string& path, int value) {
                return platform::ReplaceContent(path, FileWith(value, kLines)) ==
                       platform::Failure::None;
            });
        RecordProperty(std::string("torn, ") + c.name, count.torn);
        std::printf("%s: %d torn in %d kills, %ld writes\n", c.name, count.torn, count.kills,
                    count.writes);
        EXPECT_EQ(count.torn, 0) << c.name << ", in " << count.kills << " kills";
        EXPECT_GT(count.writes, 0) << c.name;
        EXPECT_TRUE(WriteSetting(file, "Initiative", "Reaktion", "9")) << c.name;  // finishes any
        EXPECT_EQ(ReadSetting(file, "Initiative", "Reaktion"), "9") << c.name;
        ::chmod(dir.File("a").c_str(), 0755);
    }
}

TEST(Faults, NextWriteRemovesWhatKilledWritersLeft) {
    const struct {
        const char* name;
        bool hardLink;
    } cases[] = {{"replaced", false}, {"rewritten in place", true}};
    for (const auto& c : cases) {
        TempDir dir;
        JournalPlace journals(dir.File("config"));
        fs::create_directory(dir.File("config"));
        const std::string file = dir.File("trevask_dice.dat");
        WriteBytes(file, FileWith(0));
        if (c.hardLink) {
            fs::create_hard_link(file, dir.File("other.dat"));
        }
        const auto leftovers = [&] {
            int found = 0;
            for (const std::string& folder : {dir.Path(), dir.File("config/trevask-dice")}) {
                std::error_code missing;
                for (const auto& entry : fs::directory_iterator(folder, missing)) {
                    const std::string name = entry.path().filename().string();
                    found += name != "trevask_dice.dat" && name != "other.dat" && name != "config";
                }
            }
            return found;
        };
        int before = 0;
        for (std::uint32_t seed = 1; seed < 30 && before == 0; ++seed) {
            (void)KillWriters(file, 100, seed, [&] { return std::string(); });
            before = leftovers();
        }
        RecordProperty(std::string("left by 100 kills, ") + c.name, before);
        ASSERT_GT(before, 0) << c.name << ": no kill came in the middle of a write";
        ASSERT_TRUE(WriteSetting(file, "Initiative", "Reaktion", "9")) << c.name;
        EXPECT_EQ(leftovers(), 0) << c.name;
        EXPECT_EQ(ReadBytes(file), FileWith(9)) << c.name;
    }
}

TEST(Faults, CleanUpSparesTheNewFileOfAWriterStillAtWork) {
    // A writer that creates the settings file holds no settings lock yet. When another copy
    // makes the file first and writes again, that copy's clean-up must not take the writer's
    // new file for a leftover: the writer's link would then find nothing, and its change fail.
    TempDir dir;
    const std::string file = dir.File("trevask_dice.dat");
    WriteBytes(file, FileWith(0));
    const std::string killed = file + ".tmp-Killed";
    WriteBytes(killed, "[Settings]\n");
    platform::SafeWriter atWork(file);
    atWork.Append(FileWith(7));
    platform::CleanUpAfterKilledWriters(file);
    EXPECT_FALSE(fs::exists(killed));
    EXPECT_EQ(atWork.Commit(), platform::Failure::None);
    EXPECT_EQ(ReadBytes(file), FileWith(7));
}

}  // namespace

#endif
