/*
 * Checks ReadSetting and WriteSetting against real files in a temporary folder. Most tests put
 * exact bytes in place, change one key and compare the whole file, so a stray change anywhere else
 * shows up too. The rest cover what must be refused, links, and several processes writing at once.
 */
#include <gtest/gtest.h>

#ifndef _WIN32
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <filesystem>
#include <string>

#include "patient_write.h"
#include "settings/datfiles.h"
#include "temp_dir.h"

namespace fs = std::filesystem;

namespace {

class DatFilesTest : public ::testing::Test {
protected:
    TempDir dir;
    // Declared after dir because its initial value is built from it. The path is only a name at
    // first; no file exists until a test writes one.
    std::string file = dir.File("trevask_dice.dat");
};

TEST_F(DatFilesTest, MissingFileReadsEmptyAndFirstWriteCreatesIt) {
    EXPECT_EQ(ReadSetting(file, "Settings", "Splash"), "");
    ASSERT_TRUE(WriteSetting(file, "Settings", "Splash", "0"));
    // A new file gets CR LF line ends, while an existing one keeps its own, as the tests with
    // plain \n show.
    EXPECT_EQ(ReadBytes(file), "[Settings]\r\nSplash=0\r\n");
    // Section and key are found whatever their case.
    EXPECT_EQ(ReadSetting(file, "settings", "SPLASH"), "0");
}

TEST_F(DatFilesTest, RoundTripsAllFiveKeys) {
    const struct {
        const char *section, *key, *value;
    } keys[] = {{"Settings", "Splash", "1"},
                {"Settings", "Patzer", "0"},
                {"Initiative", "Iniwuerfel", "2"},
                {"Settings", "ResultDivide", "1"},
                {"Initiative", "Reaktion", "-3"}};
    // The sections alternate on purpose: ResultDivide is written when [Initiative] already exists
    // and must still land at the end of [Settings].
    for (const auto& k : keys) {
        ASSERT_TRUE(WriteSetting(file, k.section, k.key, k.value));
    }
    // Writing a key again replaces its value in place, so Splash stays the first line and does not
    // appear twice.
    ASSERT_TRUE(WriteSetting(file, "Settings", "Splash", "0"));
    EXPECT_EQ(ReadBytes(file),
              "[Settings]\r\nSplash=0\r\nPatzer=0\r\nResultDivide=1\r\n"
              "[Initiative]\r\nIniwuerfel=2\r\nReaktion=-3\r\n");
}

TEST_F(DatFilesTest, KeepsEveryOtherByteAndTheFileMode) {
    // The comment, the blank line, the spaces around "=" and the foreign section are all things a
    // rewrite from parsed values would lose.
    const std::string before = "; mine\n[Settings]\nSplash=1\nPatzer=1\n\n[Other]\nx = y\n";
    WriteBytes(file, before);
#ifndef _WIN32
    ::chmod(file.c_str(), 0640);
#endif
    ASSERT_TRUE(WriteSetting(file, "Settings", "Patzer", "0"));
    EXPECT_EQ(ReadBytes(file), "; mine\n[Settings]\nSplash=1\nPatzer=0\n\n[Other]\nx = y\n");
#ifndef _WIN32
    EXPECT_EQ(fs::status(file).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
#endif
    // Nothing but the file itself is left in the folder (on Windows also the lock file, where
    // the copies of the program meet).
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        const std::string name = entry.path().filename().string();
#ifdef _WIN32
        if (name == "trevask_dice.dat.lock") {
            continue;
        }
#endif
        EXPECT_EQ(name, "trevask_dice.dat");
    }
}

TEST_F(DatFilesTest, FailedWritesChangeNothing) {
    EXPECT_FALSE(WriteSetting(dir.File("missing/trevask_dice.dat"), "Settings", "Splash", "1"));
    // A missing folder is not created along the way.
    EXPECT_FALSE(fs::exists(dir.File("missing")));

    WriteBytes(file, "[Settings]\nSplash=1\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    EXPECT_FALSE(WriteSetting(file, "Settings", "Splash", "0"));
    EXPECT_EQ(ReadBytes(file), "[Settings]\nSplash=1\n");
    EXPECT_EQ(ReadSetting(file, "Settings", "Splash"), "1");

    const std::string folder = dir.File("folder.dat");
    fs::create_directory(folder);
    EXPECT_FALSE(WriteSetting(folder, "Settings", "Splash", "0"));
    EXPECT_EQ(ReadSetting(folder, "Settings", "Splash"), "");
    EXPECT_TRUE(fs::is_directory(folder));

    // The file is made writable again first, so that the next refusal can only come from the
    // value: its line break would start a second line in the file.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_FALSE(WriteSetting(file, "Settings", "Splash", "a\nb"));
    EXPECT_EQ(ReadBytes(file), "[Settings]\nSplash=1\n");
}

TEST_F(DatFilesTest, DamagedFilesReadWhatTheyCan) {
    // The length is given because the text starts with a zero byte, at which a plain literal would
    // end.
    std::string damaged = std::string("\0\xff\x80garbage\0\n", 12);
    damaged += std::string(10 * 1024 * 1024, 'z');  // a 10 MB line
    damaged += "\n[Settings]\nPatzer=1\nSplash=\xe4\n";
    WriteBytes(file, damaged);
    EXPECT_EQ(ReadSetting(file, "Settings", "Patzer"), "1");
    // A lone byte that is not valid UTF-8 comes back unchanged.
    EXPECT_EQ(ReadSetting(file, "Settings", "Splash"), "\xe4");
    ASSERT_TRUE(WriteSetting(file, "Settings", "Patzer", "0"));
    std::string expected = damaged;
    // Only these 8 characters may differ; the garbage and the long line have to survive the write
    // byte for byte.
    expected.replace(expected.find("Patzer=1"), 8, "Patzer=0");
    EXPECT_EQ(ReadBytes(file), expected);
}

TEST_F(DatFilesTest, HugeFileIsReadInPartAndNeverRewritten) {
    // Together with the test above this brackets the size limit: a file of about 10 MB is
    // rewritten, one of 17 MB is not. Splash stands at the start, where a partial read still finds
    // it, but writing back a part would cut off the rest.
    std::string huge = "[Settings]\nSplash=1\n" + std::string(17 * 1024 * 1024, '#');
    WriteBytes(file, huge);
    EXPECT_EQ(ReadSetting(file, "Settings", "Splash"), "1");
    EXPECT_FALSE(WriteSetting(file, "Settings", "Splash", "0"));
    EXPECT_EQ(fs::file_size(file), huge.size());
}

TEST_F(DatFilesTest, WritesThroughALink) {
#ifdef _WIN32
    GTEST_SKIP() << "symbolic links need extra rights on Windows";
#else
    const std::string target = dir.File("real.dat");
    WriteBytes(target, "[Settings]\nSplash=1\n");
    fs::create_symlink(target, file);
    ASSERT_TRUE(WriteSetting(file, "Settings", "Splash", "0"));
    // Replacing the path itself would leave a plain file here and the old value in the target.
    EXPECT_TRUE(fs::is_symlink(file));
    EXPECT_EQ(ReadBytes(target), "[Settings]\nSplash=0\n");
#endif
}

TEST_F(DatFilesTest, ConcurrentWritersKeepEachOthersKeys) {
#ifdef _WIN32
    GTEST_SKIP() << "needs fork; the lock between processes is tested with a helper program";
#else
    constexpr int kProcesses = 8;
    constexpr int kKeys = 50;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child writes its keys and leaves through _exit, so neither the fixture's destructors
        // nor the test framework's exit code run a second time in the copy.
        if (pid == 0) {
            bool ok = true;
            for (int k = 0; k < kKeys; ++k) {
                // Each process has its own section and each value occurs once: process 3 writes
                // 3007 under K7. A key lost when two processes rewrite the file at the same time
                // is therefore noticed.
                ok &= WriteSettingPatiently(file, "P" + std::to_string(p), "K" + std::to_string(k),
                                            std::to_string(p * 1000 + k));
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    // All children have to be finished before the count, or keys still being written would be
    // missing.
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int present = 0;
    for (int p = 0; p < kProcesses; ++p) {
        for (int k = 0; k < kKeys; ++k) {
            // The comparison adds 1 for each key with the right value, so 8 processes with 50 keys
            // must reach 400.
            present += ReadSetting(file, "P" + std::to_string(p), "K" + std::to_string(k)) ==
                       std::to_string(p * 1000 + k);
        }
    }
    EXPECT_EQ(present, kProcesses * kKeys);
#endif
}

}  // namespace
