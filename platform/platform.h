#pragma once

// What the settings code needs from the operating system: reading a file, replacing its content
// safely, a lock between copies of the program, whether a folder takes new files, and the
// per-user place for settings. One interface with a POSIX and a Win32 implementation; paths are
// UTF-8 on every system.

#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace platform {

// Why a change to a file did not happen.
enum class Failure {
    None,
    Locked,             // another copy of the program, or another program, holds the file
    ReadOnly,           // the file or the disk is write-protected
    NotAFile,           // a folder or a device stands where the file should be
    FolderNotWritable,  // the folder takes no new file, or does not exist
    NoSpace,            // the disk or the user's quota is full
    Other,
    TooLarge,      // the file would outgrow the size this process may write
    Device,        // a device node, a pipe or a socket stands where the file should be
    FolderIsFile,  // a part of the folder's path is a file
    DanglingLink,  // the file is a symbolic link to nothing
    ForeignLink,   // root met a symbolic link that another user owns
    Changed,       // the file changed since it was read; read it again and retry
};

struct FileContent {
    std::string bytes;
    bool complete = true;  // false when the file was larger than the limit
};

// The file's bytes, at most `limit` of them. Empty when it cannot be opened or is no plain file.
// A write that a killed writer left half done is finished first; while a live writer is in the
// middle of one, the content it is writing comes back.
[[nodiscard]] std::optional<FileContent> ReadFile(const std::string& path, std::size_t limit);

enum class FileKind { Missing, Plain, Other };

// What stands at `path`, links followed.
[[nodiscard]] FileKind KindOf(const std::string& path);

// Whether the folder exists and takes new files for this user.
[[nodiscard]] bool CanCreateFilesIn(const std::string& dir);

// Makes the folder and any missing parents, readable only by the user where the system has
// such modes. True when the folder exists afterwards.
[[nodiscard]] bool MakeDirectories(const std::string& dir);

// The user's own folder for this program's settings, not yet made; empty when the system names
// none (no home directory).
[[nodiscard]] std::string UserSettingsDir();

// Keeps the other copies of the program from writing `path` while it lives.
class Lock {
public:
    virtual ~Lock() = default;
};

// Waits at most `wait` for the lock; empty after that, so a writer that stopped while holding
// it cannot freeze this one. The lock belongs to the file itself, whatever name it is reached
// by; a file that does not exist yet needs none, since creating it never replaces one that
// another writer made meanwhile (SafeWriter::Commit with a missing stamp).
[[nodiscard]] std::unique_ptr<Lock> LockFile(const std::string& path,
                                             std::chrono::milliseconds wait);

// Gives the file `bytes` as its whole content, creating it when missing, as a SafeWriter does.
[[nodiscard]] Failure ReplaceContent(const std::string& path, std::string_view bytes);

// What tells one state of a file from another: its identity, size and time of change.
struct FileStamp {
    bool exists = false;
    std::uint64_t device = 0;
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0;  // nanoseconds
    friend bool operator==(const FileStamp& a, const FileStamp& b) {
        return a.exists == b.exists && a.device == b.device && a.inode == b.inode &&
               a.size == b.size && a.modified == b.modified;
    }
    friend bool operator!=(const FileStamp& a, const FileStamp& b) { return !(a == b); }
};

// The file's stamp, links followed; empty when the system cannot tell one.
[[nodiscard]] std::optional<FileStamp> StampOf(const std::string& path);

// A new content for a file, given in pieces, that replaces the old one in one step.
//
//   platform::SafeWriter out(path);
//   out.Append(line1); out.Append(line2);
//   if (out.Commit() != platform::Failure::None) ...
//
// Until Commit the old file stays as it is. Commit brings every byte to the disk, checking each
// step, before the new content takes the old one's place; a crash, a kill or a full disk at any
// moment leaves the complete old or the complete new content. The file keeps its owner, mode,
// access control lists, extended attributes and all its names; a device, a pipe or a folder in
// its place is refused. A writer that is destroyed without Commit leaves nothing behind.
class SafeWriter {
public:
    explicit SafeWriter(const std::string& path);
    ~SafeWriter();
    SafeWriter(const SafeWriter&) = delete;
    SafeWriter& operator=(const SafeWriter&) = delete;

    // Adds bytes to the new content. The first failure is kept and told by Commit.
    void Append(std::string_view bytes);

    // The first failure so far, that of finding what stands at the path included.
    [[nodiscard]] Failure Status() const;

    // Replaces the old content. With `expected`, only while the file still has that stamp
    // (a missing one: while it is still missing); Failure::Changed otherwise, and nothing changed.
    [[nodiscard]] Failure Commit(const std::optional<FileStamp>& expected = std::nullopt);

    struct State;

private:
    std::unique_ptr<State> state_;
};

// Under the file's lock: finishes a write that a killed writer left half done, and removes the
// temporary files that killed writers of this file left beside it.
void CleanUpAfterKilledWriters(const std::string& path);

// Called just before Commit compares the file's stamp, so that a test can change the file
// there, as another program might. Empty in the program.
void SetBeforeCommitHook(void (*hook)(const std::string& path));

// The folder part of a path ("." when it has none) and a path inside a folder.
[[nodiscard]] std::string DirectoryOf(const std::string& path);
[[nodiscard]] std::string JoinPath(const std::string& dir, std::string_view name);

}  // namespace platform
