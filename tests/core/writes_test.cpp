// How the settings file is written: byte-order marks, UTF-16, leftovers, a lock held by another
// process, hard links, owners, access lists and attributes, changes by other programs, the
// reasons told, and a write that reports success only when the value reads back.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <thread>

#include "child_process.h"
#include "journal_place.h"
#include "patient_write.h"
#include "settings/datfiles.h"
#include "temp_dir.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#endif

#include <vector>

#include "platform/platform.h"

namespace fs = std::filesystem;

namespace {

// Gives each test a settings path in a fresh folder; the file itself is not made, so a test writes
// what it needs.
class WritesTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string file = dir.File("trevask_dice.dat");
#ifndef _WIN32
    TempDir journalDir;  // apart, since some tests take the rights to `dir` away
    // Built from `journalDir`, so it has to stand after it, and it is destroyed before that folder
    // is.
    JournalPlace journals{journalDir.File("config")};
#endif
};

// The byte-order mark U+FEFF as UTF-8 spells it.
const std::string kUtf8Mark = "\xEF\xBB\xBF";

TEST_F(WritesTest, Utf8MarkIsSkippedWhenReadingAndKeptWhenWriting) {
    WriteBytes(file, kUtf8Mark + "[Settings]\r\nSplash=1\r\n");
    // The mark sits right before "[Settings]". Taken as part of that line, it would hide the
    // section and this read would find nothing.
    EXPECT_EQ(ReadSetting(file, "Settings", "Splash"), "1");
    ASSERT_TRUE(WriteSetting(file, "Settings", "Patzer", "1"));
    // The mark stays in front, one time, and the new line ends in CR LF like those already there.
    EXPECT_EQ(ReadBytes(file), kUtf8Mark + "[Settings]\r\nSplash=1\r\nPatzer=1\r\n");
}

TEST_F(WritesTest, Utf16FilesAreReadAndNeverRewritten) {
    const struct {
        const char* name;
        bool bigEndian;
    } cases[] = {{"little-endian", false}, {"big-endian", true}};
    for (const auto& c : cases) {
        // A UTF-16 file starts with U+FEFF too; the order of its two bytes tells which half of
        // each letter comes first.
        std::string bytes = c.bigEndian ? "\xFE\xFF" : "\xFF\xFE";
        for (char ch : std::string("[Settings]\r\nSplash=1\r\n[Initiative]\r\nReaktion=")) {
            // An ASCII letter in UTF-16 is its own byte and a zero byte. "S" is 0x53, so it
            // becomes 00 53 in big-endian and 53 00 in little-endian order.
            bytes += c.bigEndian ? std::string{'\0', ch} : std::string{ch, '\0'};
        }
        // The length is given because the zero byte would end a plain C string. This letter is
        // beyond ASCII, so reading it back as the two bytes C3 A4 shows a real conversion to UTF-8
        // and not just dropped zeros.
        bytes += c.bigEndian ? std::string("\x00\xE4", 2) : std::string("\xE4\x00", 2);  // ä
        WriteBytes(file, bytes);
        EXPECT_EQ(ReadSetting(file, "settings", "splash"), "1") << c.name;
        EXPECT_EQ(ReadSetting(file, "Initiative", "Reaktion"), "\xC3\xA4") << c.name;
        const WriteResult result = WriteSetting(file, "Settings", "Patzer", "1");
        EXPECT_FALSE(result) << c.name;
        EXPECT_EQ(result.reason, "Die Datei ist in UTF-16 gespeichert.");
        // A refusal leaves the file byte for byte as it was.
        EXPECT_EQ(ReadBytes(file), bytes) << c.name;
    }
}

TEST_F(WritesTest, Utf16WithoutAMarkIsReadAsUtf16AndNeverRewritten) {
    // NUL bytes in every other place: the high bytes of the letters.
    const struct {
        const char* name;
        bool bigEndian;
    } cases[] = {{"little-endian", false}, {"big-endian", true}};
    for (const auto& c : cases) {
        // The same text as two-byte letters, this time without a mark, so the zero bytes are the
        // sole hint at the encoding.
        std::string bytes;
        for (char ch : std::string("[Settings]\r\nSplash=1\r\n[Initiative]\r\nReaktion=5\r\n")) {
            bytes += c.bigEndian ? std::string{'\0', ch} : std::string{ch, '\0'};
        }
        WriteBytes(file, bytes);
        EXPECT_EQ(ReadSetting(file, "Settings", "Splash"), "1") << c.name;
        EXPECT_EQ(ReadSetting(file, "initiative", "reaktion"), "5") << c.name;
        const WriteResult result = WriteSetting(file, "Settings", "Patzer", "1");
        EXPECT_FALSE(result) << c.name;
        EXPECT_EQ(result.reason, "Die Datei ist in UTF-16 gespeichert.") << c.name;
        EXPECT_EQ(ReadBytes(file), bytes) << c.name;  // no ASCII line appended to it
    }
    // A file of one byte per letter with a stray NUL is no UTF-16 file.
    WriteBytes(file, std::string("[Settings]\nSplash=1\n\0\n", 21));
    // One zero byte is too little to count as UTF-16. If it did count, the lines before it would
    // be read as pairs of bytes and Splash would not be found.
    EXPECT_EQ(ReadSetting(file, "Settings", "Splash"), "1");
}

TEST_F(WritesTest, SafeWriterTakesTheContentInPiecesAndLeavesNothingWithoutCommit) {
    WriteBytes(file, "old\n");
    std::string expected;
    {
        // The inner block ends the writer's life before the folder is looked at, so that its
        // clean-up is part of what is checked.
        platform::SafeWriter out(file);
        // The pieces are 17 to 21 bytes long and come to about 829,000 bytes.
        for (int i = 0; i < 40000; ++i) {  // more than one buffer's worth
            const std::string line = "Wurf " + std::to_string(i) + ": W6 4 5 6\n";
            out.Append(line);
            expected += line;
        }
        EXPECT_EQ(ReadBytes(file), "old\n");  // nothing changes before Commit
        ASSERT_EQ(out.Commit(), platform::Failure::None);
    }
    EXPECT_EQ(ReadBytes(file), expected);
    {
        // Ends without Commit: its text must not reach the file, and the listing below shows that
        // it leaves no file of its own behind either.
        platform::SafeWriter abandoned(file);
        abandoned.Append("never\n");
    }
    EXPECT_EQ(ReadBytes(file), expected);
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        names.push_back(entry.path().filename().string());
    }
    // Comparing the whole list makes any extra file fail the test and puts its name in the output.
    EXPECT_EQ(names, std::vector<std::string>{"trevask_dice.dat"});  // no temporary file left
}

TEST_F(WritesTest, SafeWriterKeepsTheOrderOfSmallAndLargePiecesOverALargeOldFile) {
    // Small pieces are gathered, large ones go straight out: the bytes keep their order either
    // way, and a large old content (let go of aside) is replaced whole.
    constexpr std::size_t kQuarter = 256 * 1024;
    // Sizes at and around 256 KiB: exactly that, one byte less and one more, small pieces waiting
    // when a large one arrives, and an empty piece. In the last case two halves add up to exactly
    // 256 KiB.
    const std::vector<std::vector<std::size_t>> cases = {
        {kQuarter},
        {kQuarter - 1, 1, kQuarter + 1},
        {10, 3 * kQuarter, 7, 20, kQuarter, 0, 1},
        {kQuarter / 2, kQuarter / 2, kQuarter / 2, 2 * kQuarter},
    };
    for (std::size_t c = 0; c < cases.size(); ++c) {
        // Longer than the new content of each case, of which the largest is 1 MiB and 38 bytes.
        // Old bytes left behind would show up as a tail of "o".
        WriteBytes(file, std::string(3 * 1024 * 1024, 'o'));
        std::string expected;
        {
            platform::SafeWriter out(file);
            for (std::size_t i = 0; i < cases[c].size(); ++i) {
                // Pieces within a case get different letters, so two that changed places would be
                // noticed; in the third case they run from "o" to "u".
                const std::string piece(cases[c][i], static_cast<char>('a' + (c * 7 + i) % 26));
                out.Append(piece);
                expected += piece;
            }
            ASSERT_EQ(out.Commit(), platform::Failure::None) << "case " << c;
        }
        EXPECT_EQ(ReadBytes(file), expected) << "case " << c;
    }
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
        names.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(names, std::vector<std::string>{"trevask_dice.dat"});
}

TEST_F(WritesTest, KeySpellingStaysAndTheLastLineEnds) {
    // A changed line keeps the file's spelling of the key but loses the blanks around "=", so
    // "splash = 0" becomes "splash=1". A new key goes to the end of its own section, not of the
    // file, and a last line without an end gets one even when it belongs to another section.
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
    // Opening a named pipe that nobody has at the other end blocks, so a write that touched this
    // neighbour would hang here.
    ASSERT_EQ(::mkfifo((file + ".fifo").c_str(), 0600), 0);
#endif
    // More than one write, so that whatever a write itself leaves behind is also shown not to stop
    // the next.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(WriteSetting(file, "Initiative", "Reaktion", std::to_string(i)));
    }
    EXPECT_EQ(ReadSetting(file, "Initiative", "Reaktion"), "2");
}

TEST_F(WritesTest, FailuresSayWhy) {
    WriteBytes(file, "[Settings]\nSplash=1\n");
    fs::permissions(file, fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
    const WriteResult readOnly = WriteSetting(file, "Settings", "Splash", "0");
    // Given back at once, so that the refusal of "a\nb" further down has its reason in the value
    // and not in the file's rights.
    fs::permissions(file, fs::perms::owner_read | fs::perms::owner_write);
    // The write does not make the missing folder; it fails and says so.
    const WriteResult missingFolder =
        WriteSetting(dir.File("missing/trevask_dice.dat"), "Settings", "Splash", "0");
    fs::create_directory(dir.File("folder.dat"));
    const WriteResult folder = WriteSetting(dir.File("folder.dat"), "Settings", "Splash", "0");
    // The file holds one setting per line, so a line break in the value would make "b" a line of
    // its own. Such a value is refused before anything is changed.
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
    // The clock is not started until the helper reports the lock, so the time measured below is
    // the write's own wait and not the helper's start.
    while (!fs::exists(file + ".held") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(fs::exists(file + ".held")) << "the helper never took the lock";

    const auto start = std::chrono::steady_clock::now();
    const WriteResult result = WriteSetting(file, "Settings", "Splash", "0");
    const auto waited = std::chrono::steady_clock::now() - start;
    EXPECT_FALSE(result);
    EXPECT_EQ(result.reason, "Die Datei wird gerade von einem anderen Programm benutzt.");
    // The lower limit shows that the write kept trying for its two seconds and did not give up at
    // the first refusal.
    EXPECT_GE(waited, std::chrono::milliseconds(1900));
    EXPECT_LT(waited, std::chrono::seconds(15));  // bounded, never for good
    // Giving up leaves the old content whole.
    EXPECT_EQ(ReadBytes(file), "[Settings]\nSplash=1\n");

    holder.Kill();  // a stopped program that is ended: its lock goes with it
    EXPECT_TRUE(WriteSetting(file, "Settings", "Splash", "0"));
}

#ifdef _WIN32

// Waits until the helper holds the file, as it says by a file beside it.
bool HolderIsReady(const std::string& file) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!fs::exists(file + ".held") && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // Asked again after the loop, which ends both when the file appears and when the time is up.
    return fs::exists(file + ".held");
}

TEST_F(WritesTest, AnotherProgramHoldingTheFileHoldsWritersOffForTwoSeconds) {
    // A lock on the file's bytes, as another copy of the program may take, and the file held
    // open without sharing, as an editor may hold it.
    for (const char* how : {"range", "unshared"}) {
        WriteBytes(file, "[Settings]\r\nSplash=1\r\n");
        // The sign left by the round before has to go, or HolderIsReady would say yes before the
        // new helper holds anything.
        fs::remove(file + ".held");
        ChildProcess holder(HelperProgram("lock_holder"), {file, "30", how});
        ASSERT_TRUE(holder.started());
        ASSERT_TRUE(HolderIsReady(file)) << how << ": the helper never held the file";

        if (std::string(how) == "unshared") {
            // A file that cannot be opened reads as an empty text, not as an error.
            EXPECT_EQ(ReadSetting(file, "Settings", "Splash"), "") << "it cannot be read";
        }
        const auto start = std::chrono::steady_clock::now();
        const WriteResult result = WriteSetting(file, "Settings", "Splash", "0");
        const auto waited = std::chrono::steady_clock::now() - start;
        EXPECT_FALSE(result) << how;
        EXPECT_EQ(result.reason, "Die Datei wird gerade von einem anderen Programm benutzt.")
            << how;
        EXPECT_GE(waited, std::chrono::milliseconds(1900)) << how;
        EXPECT_LT(waited, std::chrono::seconds(15)) << how;

        // The helper must be gone before the file is read back, since in the unshared round nobody
        // else can open it.
        holder.Kill();
        EXPECT_EQ(ReadBytes(file), "[Settings]\r\nSplash=1\r\n") << how << ": nothing written";
        EXPECT_TRUE(WriteSetting(file, "Settings", "Splash", "0")) << how;
        EXPECT_EQ(ReadBytes(file), "[Settings]\r\nSplash=0\r\n") << how;
    }
}

TEST_F(WritesTest, ReadOnlyAttributeRefusesTheWrite) {
    WriteBytes(file, "[Settings]\nSplash=1\n");
    const std::wstring wide(file.begin(), file.end());
    ASSERT_TRUE(::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_READONLY));
    EXPECT_FALSE(WriteSetting(file, "Settings", "Splash", "0"));
    ::SetFileAttributesW(wide.c_str(), FILE_ATTRIBUTE_NORMAL);
    EXPECT_EQ(ReadBytes(file), "[Settings]\nSplash=1\n");
    // The same write goes through once the attribute is off, so the attribute alone was what
    // stopped it.
    EXPECT_TRUE(WriteSetting(file, "Settings", "Splash", "0"));
}

TEST_F(WritesTest, FileHeldOpenByAnotherHandleRefusesTheWrite) {
    WriteBytes(file, "[Settings]\nSplash=1\n");
    const std::wstring wide(file.begin(), file.end());
    // As an editor holds a file it has open, letting others read it but not replace it.
    HANDLE held = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    // The handle shares reading, so settings can still be read; what it does not share is writing
    // or deleting.
    EXPECT_EQ(ReadSetting(file, "Settings", "Splash"), "1");
    const WriteResult result = WriteSetting(file, "Settings", "Splash", "0");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.reason, "Die Datei wird gerade von einem anderen Programm benutzt.");
    ::CloseHandle(held);
    EXPECT_EQ(ReadBytes(file), "[Settings]\nSplash=1\n");
    // Works once the handle is closed, so the refusal came from the handle and left nothing behind
    // that blocks later writes.
    EXPECT_TRUE(WriteSetting(file, "Settings", "Splash", "0"));
}

#else

TEST_F(WritesTest, HardLinkedFileKeepsAllItsNames) {
    WriteBytes(file, "[Settings]\nSplash=1\n");
    const std::string other = dir.File("other-name.dat");
    fs::create_hard_link(file, other);
    // Putting a new file in the old one's place would part the two names and leave `other` with
    // the old content. With more than one name the content has to change within the same file.
    ASSERT_TRUE(WriteSetting(file, "Settings", "Splash", "0"));
    EXPECT_EQ(fs::hard_link_count(file), 2u);
    EXPECT_EQ(ReadBytes(other), "[Settings]\nSplash=0\n");
    ASSERT_TRUE(WriteSetting(other, "Settings", "Patzer", "1"));  // longer than before
    EXPECT_EQ(ReadBytes(file), "[Settings]\nSplash=0\nPatzer=1\n");
    // The new content is one byte shorter, so the file must also be cut to length, or an old byte
    // would remain at the end. An empty value keeps its key, as "Patzer=".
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
    // An unusual mode on purpose: a newly made file would hardly get 0620 by itself, so finding it
    // afterwards means that it was carried over.
    ASSERT_EQ(::chmod(file.c_str(), 0620), 0);
    ASSERT_TRUE(WriteSetting(file, "Settings", "Splash", "0"));
    struct stat status {};
    ASSERT_EQ(::stat(file.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, kNobody);
    EXPECT_EQ(status.st_gid, kNobody);
    // The mask drops the bits for the kind of file and leaves the rights.
    EXPECT_EQ(status.st_mode & 07777, 0620u);
    EXPECT_EQ(ReadBytes(file), "[Settings]\nSplash=0\n");
}

TEST_F(WritesTest, FolderThatTakesNoNewFileStillWritesAWritableFile) {
    if (::geteuid() == 0) {
        GTEST_SKIP() << "root writes into read-only folders; CI runs this as an ordinary user";
    }
    WriteBytes(file, "[Settings]\nSplash=1\n");
    ::chmod(dir.Path().c_str(), 0555);
    // The file's own rights allow this write even though the folder takes no new file beside it.
    // Both results are collected while the folder is read-only and checked after its rights are
    // back.
    const WriteResult inPlace = WriteSetting(file, "Settings", "Splash", "0");
    const WriteResult absent = WriteSetting(dir.File("absent.dat"), "Settings", "Splash", "0");
    ::chmod(dir.Path().c_str(), 0755);
    EXPECT_TRUE(inPlace) << inPlace.reason;
    EXPECT_EQ(ReadBytes(file), "[Settings]\nSplash=0\n");
    EXPECT_FALSE(absent);  // a new file the folder cannot take
    EXPECT_FALSE(fs::exists(dir.File("absent.dat")));
}

// What another program does to the file between our read and our replace.
std::string editedFile;
// Plays the other program. It is passed as a plain function pointer and can capture nothing, so
// the path it waits for is in a variable outside.
void EditorAddsASection(const std::string& path) {
    if (path == editedFile) {
        std::ofstream(path, std::ios::binary | std::ios::app) << "[Editor]\nFont=Mono\n";
        // An empty path matches no later call, so a second attempt by the writer finds the file at
        // rest. Without this each attempt would meet yet another change.
        editedFile.clear();  // once
    }
}

TEST_F(WritesTest, ChangeByAnotherProgramBetweenReadAndReplaceIsKept) {
    WriteBytes(file, "[Settings]\nSplash=1\n");
    // The hook compares paths as text, so links in the path of the temporary folder have to be
    // resolved first.
    editedFile = fs::canonical(file).string();
    platform::SetBeforeCommitHook(&EditorAddsASection);
    const WriteResult result = WriteSetting(file, "Settings", "Patzer", "1");
    // Taken out before the first ASSERT, which may leave the test early and would otherwise leave
    // the hook in place for the tests after it.
    platform::SetBeforeCommitHook(nullptr);
    ASSERT_TRUE(result) << result.reason;
    EXPECT_TRUE(editedFile.empty()) << "the editor never came";
    // Both changes are there: the write worked from the newer content and did not put its earlier
    // reading over the editor's section.
    EXPECT_EQ(ReadBytes(file), "[Settings]\nSplash=1\nPatzer=1\n[Editor]\nFont=Mono\n");
}

// Gives what the command prints on its standard output, or an empty text if it could not be
// started.
std::string CommandOutput(const std::string& command) {
    std::string out;
    if (FILE* pipe = ::popen(command.c_str(), "r")) {
        char buffer[512];
        for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) {
            out.append(buffer, got);
        }
        ::pclose(pipe);
    }
    return out;
}

TEST_F(WritesTest, AccessListAndExtendedAttributesStay) {
    WriteBytes(file, "[Settings]\nSplash=1\n");
    ::chmod(file.c_str(), 0640);
    if (std::system(("setfacl -m u:4242:rw- '" + file + "' 2>/dev/null").c_str()) != 0) {
        GTEST_SKIP() << "setfacl (Debian's acl) is missing, or this file system keeps no ACL";
    }
    // Not every file system takes such attributes. Where this one does not, the check at the end
    // is left out and the access list is still tested.
    const bool attributes = ::setxattr(file.c_str(), "user.trevask", "kept", 4, 0) == 0;
    const std::string acl = CommandOutput("getfacl -cp '" + file + "'");
    ASSERT_NE(acl.find("user:4242:rw-"), std::string::npos) << acl;
    // With an access list, the group bits of the mode show the mask, here rw- because of user
    // 4242, while the group itself has r--. A write that carried over just the mode would give the
    // group the right to write.
    ASSERT_NE(acl.find("group::r--"), std::string::npos) << acl;
    struct stat before {};
    ASSERT_EQ(::stat(file.c_str(), &before), 0);

    ASSERT_TRUE(WriteSetting(file, "Settings", "Splash", "0"));
    EXPECT_EQ(ReadBytes(file), "[Settings]\nSplash=0\n");
    EXPECT_EQ(CommandOutput("getfacl -cp '" + file + "'"), acl);  // group rights did not grow
    struct stat after {};
    ASSERT_EQ(::stat(file.c_str(), &after), 0);
    EXPECT_EQ(after.st_mode, before.st_mode);
    if (attributes) {
        // The attribute is four bytes without an ending zero; the zeros in the buffer end the text
        // for the comparison.
        char value[16] = {};
        EXPECT_EQ(::getxattr(file.c_str(), "user.trevask", value, sizeof value), 4);
        EXPECT_EQ(std::string(value), "kept");
    }
}

TEST_F(WritesTest, RootFollowsNoLinkThatAnotherUserOwns) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root is at risk here, and only root can give a link away";
    }
    // A player's portable folder, with a link planted to a file of root's.
    const std::string target = dir.File("roots-own.conf");
    WriteBytes(target, "[Settings]\nSplash=1\n");
    fs::create_symlink(target, file);
    constexpr uid_t kPlayer = 65534;
    // lchown changes the link itself and leaves the owner of `target` as it was. The owner of the
    // link is what decides here.
    ASSERT_EQ(::lchown(file.c_str(), kPlayer, kPlayer), 0);
    const WriteResult result = WriteSetting(file, "Settings", "Splash", "0");
    EXPECT_FALSE(result);
    EXPECT_EQ(result.reason,
              "Die Datei ist eine Verknüpfung eines anderen Benutzers; der Administrator folgt "
              "ihr nicht.");
    // Read through `target` directly: the refused write must not have reached the file behind the
    // link.
    EXPECT_EQ(ReadBytes(target), "[Settings]\nSplash=1\n");
    // Root's own link is followed as before.
    ASSERT_EQ(::lchown(file.c_str(), 0, 0), 0);
    // Nothing but the link's owner differs from the refused write above, and now the target gets
    // the change.
    EXPECT_TRUE(WriteSetting(file, "Settings", "Splash", "0"));
    EXPECT_EQ(ReadBytes(target), "[Settings]\nSplash=0\n");
}

TEST_F(WritesTest, ReasonsSayWhatHappened) {
    const std::string plain = dir.File("plain");
    WriteBytes(plain, "x");
    const struct {
        const char* name;
        // Run in the loop right before its write, so each row makes its own file or folder under
        // `dir` and hands back the path.
        std::function<std::string()> prepare;  // gives the path to write
        const char* reason;                    // null: the write succeeds
    } cases[] = {
        {"the settings folder's parent is a file",
         [&] { return plain + "/trevask-dice/trevask_dice.dat"; },
         "Im Pfad des Ordners steht eine Datei, wo ein Ordner sein müsste."},
        {"a folder that may be written but not listed",
         [&] {
             // Making a file by name needs the rights to write and to search the folder, not the
             // right to list it, so this row expects success.
             fs::create_directory(dir.File("0333"));
             ::chmod(dir.File("0333").c_str(), 0333);
             return dir.File("0333/trevask_dice.dat");
         },
         nullptr},
        {"a folder under the name of an old lock file",
         [&] {
             fs::create_directories(dir.File("locked/trevask_dice.dat.lock"));
             return dir.File("locked/trevask_dice.dat");
         },
         nullptr},
        {"a link to nothing",
         [&] {
             // The target is not made through the link; the write fails and names the missing
             // target as the reason.
             fs::create_symlink(dir.File("gone.dat"), dir.File("dangling.dat"));
             return dir.File("dangling.dat");
         },
         "Die Datei ist eine Verknüpfung, deren Ziel fehlt."},
        {"a named pipe",
         [&] {
             ::mkfifo(dir.File("pipe.dat").c_str(), 0600);
             // Must be recognised by its kind without waiting on it: opening a pipe with nobody at
             // the other end would block.
             return dir.File("pipe.dat");
         },
         "An ihrer Stelle steht ein Gerät oder eine Pipe, keine Datei."},
        {"a device",
         [&] {
             // Reached by a link, and still the reason is about the device: what counts is what
             // the link leads to.
             fs::create_symlink("/dev/null", dir.File("device.dat"));
             return dir.File("device.dat");
         },
         "An ihrer Stelle steht ein Gerät oder eine Pipe, keine Datei."},
        {"a folder",
         [&] {
             fs::create_directory(dir.File("folder.dat"));
             return dir.File("folder.dat");
         },
         "An ihrer Stelle steht ein Ordner."},
    };
    for (const auto& c : cases) {
        const std::string path = c.prepare();
        const WriteResult result = WriteSetting(path, "Settings", "Splash", "0");
        if (c.reason == nullptr) {
            EXPECT_TRUE(result) << c.name << ": " << result.reason;
            // Success is not taken on the result's word; the value has to be found in the file.
            EXPECT_EQ(ReadSetting(path, "Settings", "Splash"), "0") << c.name;
        } else {
            EXPECT_FALSE(result) << c.name;
            EXPECT_EQ(result.reason, c.reason) << c.name;
        }
    }
    struct stat pipe {};
    ASSERT_EQ(::lstat(dir.File("pipe.dat").c_str(), &pipe), 0);
    EXPECT_TRUE(S_ISFIFO(pipe.st_mode));  // not replaced by a plain file
    ::chmod(dir.File("0333").c_str(), 0755);
}

TEST_F(WritesTest, HardLinkedNamesInTwoFoldersShareOneLock) {
    // Eight copies of the program, each reaching the one file by either of two names.
    fs::create_directory(dir.File("a"));
    fs::create_directory(dir.File("b"));
    // Different folders and different file names for the same file, so a lock that went by the
    // path would let two processes write at the same time.
    const std::string names[] = {dir.File("a/trevask_dice.dat"), dir.File("b/other.dat")};
    WriteBytes(names[0], "[Settings]\nSplash=1\n");
    fs::create_hard_link(names[0], names[1]);
    constexpr int kProcesses = 8;
    constexpr int kKeys = 100;
    std::vector<pid_t> children;
    for (int p = 0; p < kProcesses; ++p) {
        const pid_t pid = ::fork();
        ASSERT_GE(pid, 0);
        // The child ends with _exit and runs neither the rest of the test nor the fixture's
        // destructors, which belong to the parent along with its folder. Its exit code tells
        // whether all its writes succeeded.
        if (pid == 0) {
            bool ok = true;
            for (int k = 0; k < kKeys; ++k) {
                // Neighbouring processes start on different names and each one switches with every
                // key, so both names are in use throughout. The value p * 1000 + k is different
                // for each write: process 3 stores 3042 under K42.
                ok &= WriteSettingPatiently(names[(p + k) % 2], "P" + std::to_string(p),
                                            "K" + std::to_string(k), std::to_string(p * 1000 + k));
            }
            ::_exit(ok ? 0 : 1);
        }
        children.push_back(pid);
    }
    // Each child is waited for before the file is read, so the count below is not taken while
    // writes are still going on. A child ended by a signal also counts as failed.
    for (pid_t pid : children) {
        int status = 0;
        ::waitpid(pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }
    int lost = 0;
    for (int p = 0; p < kProcesses; ++p) {
        for (int k = 0; k < kKeys; ++k) {
            // Adds one for each value that is missing or wrong. A process that wrote back an older
            // reading of the file would wipe out another's keys, and they would be counted here.
            lost += ReadSetting(names[k % 2], "P" + std::to_string(p), "K" + std::to_string(k)) !=
                    std::to_string(p * 1000 + k);
        }
    }
    RecordProperty("lost", lost);
    EXPECT_EQ(lost, 0) << "of " << kProcesses * kKeys;
    // The file is text, so a zero byte would point to a gap, as arises when one process cuts the
    // file short while another goes on writing further along.
    EXPECT_EQ(ReadBytes(names[0]).find('\0'), std::string::npos);
    // After 800 writes both names still lead to the one file.
    EXPECT_EQ(fs::hard_link_count(names[0]), 2u);
}

#endif

}  // namespace
