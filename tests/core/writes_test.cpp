// How the settings file is written: byte-order marks, UTF-16, leftovers, a lock held by another
// process, hard links, owners, and a write that reports success only when the value reads back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "child_process.h"
#include "settings/datfiles.h"
#include "temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace fs = std::filesystem;

namespace {

class WritesTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string file = dir.File("trevask_dice.dat");
};

const std::string kUtf8Mark = "\xEF\xBB\xBF";

TEST_F(WritesTest, Utf8MarkIsSkippedWhenReadingAndKeptWhenWriting) {
    WriteBytes(file, kUtf8Mark + "[Settings]\r\nSplash=1\r\n");
    EXPECT_EQ(ReadSetting(file, "Settings", "Splash"), "1");
    ASSERT_TRUE(WriteSetting(file, "Settings", "Patzer", "1"));
    EXPECT_EQ(ReadBytes(file), kUtf8Mark + "[Settings]\r\nSplash=1\r\nPatzer=1\r\n");
}

TEST_F(WritesTest, Utf16FilesAreReadAndNeverRewritten) {
    const struct {
        const char* name;
        bool bigEndian;
    } cases[] = {{"little-endian", false}, {"big-endian", true}};
    for (const auto& c : cases) {
        std::string bytes = c.bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char ch : std::string("[Settings]\r\nSplash=1\r\n[Initiative]\r\nReaktion=")) {
            bytes += c.bigEndian ? std::string{'\0', ch} : std::string{ch, '\0'};
        }
        bytes += c.bigEndian ? std::string("\x00\xE4", 2) : std::string("\xE4\x00", 2);  // ä
        WriteBytes(file, bytes);
        EXPECT_EQ(ReadSetting(file, "settings", "splash"), "1") << c.name;
        EXPECT_EQ(ReadSetting(file, "Initiative", "Reaktion"), "\xC3\xA4") << c.name;
        const WriteResult result = WriteSetting(file, "Settings", "Patzer", "1");
        EXPECT_FALSE(result) << c.name;
        EXPECT_EQ(result.reason, "Die Datei ist in UTF-16 gespeichert.");
        EXPECT_EQ(ReadBytes(file), bytes) << c.name;
    }
}

TEST_F(WritesTest, KeySpellingStaysAndTheLastLineEnds) {
    const struct {
        const char *before, *key, *value, *after;
    } cases[] = {
        {"[SETTINGS]\nPATZER=0", "Patzer", "1", "[SETTINGS]\nPATZER=1\n"},
        {"[Settings]\r\nsplash = 0\r\n", "Splash", "1", "[Settings]\r\nsplash=1\r\n"},
        {"[Settings]\nSplash=1\n[Other]\nx=1", "Patzer", "1",
         "[Settings]\nSplash=1\nPatzer=1\n[Other]\nx=1\n"},
    };
    for (const auto& c : cases) {
        WriteBytes(file, c.before);
        ASSERT_TRUE(WriteSetting(file, "Settings", c.key, c.value)) << c.before;
        EXPECT_EQ(ReadBytes(file), c.after) << c.before;
    }
}

TEST_F(WritesTest, LeftoversBesideTheFileDoNotBlockWrites) {
    // What a writer that died, or another program, may leave: the old fixed temporary name as a
    // folder, and names like the unique ones.
    fs::create_directory(file + ".tmp");
    fs::create_directory(file + ".XXXXXX");
    WriteBytes(file + ".123456", "junk");
#ifndef _WIN32
    ASSERT_EQ(::mkfifo((file + ".fifo").c_str(), 0600), 0);
#endif
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(WriteSetting(file, "Initiative", "Reaktion", std::to_string(i)));
    }
    EXPECT_EQ(ReadSetting(file, "Initiative", "Reaktion"), "2");
}

TEST_F(WritesTest, FailuresSayWhy) {
    WriteBytes(file, "[Settings]\nSplash=1\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const WriteResult readOnly = WriteSetting(file, "Settings", "Splash", "0");
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    const WriteResult missingFolder =
        WriteSetting(dir.File("missing/trevask_dice.dat"), "Settings", "Splash", "0");
    fs::create_directory(dir.File("folder.dat"));
    const WriteResult folder = WriteSetting(dir.File("folder.dat"), "Settings", "Splash", "0");
    const WriteResult unwritable = WriteSetting(file, "Settings", "Splash", "a\nb");
    EXPECT_EQ(readOnly.reason, "Die Datei ist schreibgeschützt.");
    EXPECT_EQ(missingFolder.reason, "Der Ordner fehlt oder nimmt keine neue Datei auf.");
    EXPECT_EQ(folder.reason, "An ihrer Stelle steht ein Ordner.");
    EXPECT_EQ(unwritable.reason, "Der Name oder der Wert lässt sich so nicht speichern.");
    for (const WriteResult* result : {&readOnly, &missingFolder, &folder, &unwritable}) {
        EXPECT_FALSE(*result);
    }
    EXPECT_EQ(ReadBytes(file), "[Settings]\nSplash=1\n");
}

TEST_F(WritesTest, LockHeldByAnotherProcessFailsTheWriteAfterTwoSeconds) {
    WriteBytes(file, "[Settings]\nSplash=1\n");
    ChildProcess holder(HelperProgram("lock_holder"), {file, "30"});
    ASSERT_TRUE(holder.started());
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(file + ".held") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(fs::exists(file + ".held")) << "the helper never took the lock";

    const auto start = std::chrono::steady_clock::now();
    const WriteResult result = WriteSetting(file, "Settings", "Splash", "0");
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(result);
    EXPECT_EQ(result.reason, "Die Datei wird gerade von einem anderen Programm benutzt.");
    EXPECT_GE(waited, std::chrono::milliseconds(1900));
    EXPECT_LT(waited, std::chrono::seconds(15));  // bounded, never for good
    EXPECT_EQ(ReadBytes(file), "[Settings]\nSplash=1\n");

    holder.Kill();  // a stopped program that is ended: its lock goes with it
    EXPECT_TRUE(WriteSetting(file, "Settings", "Splash", "0"));
}

#ifdef _WIN32

TEST_F(WritesTest, ReadOnlyAttributeRefusesTheWrite) {
    WriteBytes(file, "[Settings]\nSplash=1\n");
    const std::wstring wide(file.begin(), file.end());
    ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(WriteSetting(file, "Settings", "Splash", "0"));
    ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(file), "[Settings]\nSplash=1\n");
    EXPECT_TRUE(WriteSetting(file, "Settings", "Splash", "0"));
}

TEST_F(WritesTest, FileHeldOpenByAnotherHandleRefusesTheWrite) {
    WriteBytes(file, "[Settings]\nSplash=1\n");
    const std::wstring wide(file.begin(), file.end());
    // As an editor holds a file it has open, letting others read it but not replace it.
    HANDLE held = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    EXPECT_EQ(ReadSetting(file, "Settings", "Splash"), "1");
    EXPECT_FALSE(WriteSetting(file, "Settings", "Splash", "0"));
    ::CloseHandle(held);
    EXPECT_EQ(ReadBytes(file), "[Settings]\nSplash=1\n");
    EXPECT_TRUE(WriteSetting(file, "Settings", "Splash", "0"));
}

#else

TEST_F(WritesTest, HardLinkedFileKeepsAllItsNames) {
    WriteBytes(file, "[Settings]\nSplash=1\n");
    const std::string other = dir.File("other-name.dat");
    fs::create_hard_link(file, other);
    ASSERT_TRUE(WriteSetting(file, "Settings", "Splash", "0"));
    EXPECT_EQ(fs::hard_link_count(file), 2u);
    EXPECT_EQ(ReadBytes(other), "[Settings]\nSplash=0\n");
    ASSERT_TRUE(WriteSetting(other, "Settings", "Patzer", "1"));  // longer than before
    EXPECT_EQ(ReadBytes(file), "[Settings]\nSplash=0\nPatzer=1\n");
    ASSERT_TRUE(WriteSetting(file, "Settings", "Patzer", ""));  // shorter than before
    EXPECT_EQ(ReadBytes(other), "[Settings]\nSplash=0\nPatzer=\n");
}

TEST_F(WritesTest, OwnerGroupAndModeStayWhenRootWrites) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root can give a file to another user";
    }
    WriteBytes(file, "[Settings]\nSplash=1\n");
    constexpr uid_t kNobody = 65534;
    ASSERT_EQ(::chown(file.c_str(), kNobody, kNobody), 0);
    ASSERT_EQ(::chmod(file.c_str(), 0620), 0);
    ASSERT_TRUE(WriteSetting(file, "Settings", "Splash", "0"));
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kNobody);
    EXPECT_EQ(status.st_gid, kNobody);
    EXPECT_EQ(status.st_mode & 07777, 0620u);
    EXPECT_EQ(ReadBytes(file), "[Settings]\nSplash=0\n");
}

TEST_F(WritesTest, FolderThatTakesNoNewFileStillWritesAWritableFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders; CI runs this as an ordinary user";
    }
    WriteBytes(file, "[Settings]\nSplash=1\n");
    ::chmod(dir.Path().c_str(), 0555);
    const WriteResult inPlace = WriteSetting(file, "Settings", "Splash", "0");
    const WriteResult absent = WriteSetting(dir.File("absent.dat"), "Settings", "Splash", "0");
    ::chmod(dir.Path().c_str(), 0755);
    EXPECT_TRUE(inPlace) << inPlace.reason;
    EXPECT_EQ(ReadBytes(file), "[Settings]\nSplash=0\n");
    EXPECT_FALSE(absent);  // a new file the folder cannot take
    EXPECT_FALSE(fs::exists(dir.File("absent.dat")));
}

#endif

}  // namespace
