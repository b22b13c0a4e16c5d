#pragma once

// What the settings code needs from the operating system: reading a file, replacing its content
// safely, a lock between copies of the program, whether a folder takes new files, and the
// per-user place for settings. One interface with a POSIX and a Win32 implementation; paths are
// UTF-8 on every system.

#include <chrono>
#include <cstddef>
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
};

struct FileContent {
    std::string bytes;
    bool complete = true;  // false when the file was larger than the limit
};

// The file's bytes, at most `limit` of them. Empty when it cannot be opened or is no plain file.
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
// it cannot freeze this one.
[[nodiscard]] std::unique_ptr<Lock> LockFile(const std::string& path,
                                             std::chrono::milliseconds wait);

// Gives the file `bytes` as its whole content, creating it when missing. The new content is
// written beside it and replaces it in one step, keeping its mode, owner and access rights, so
// a crash or a full disk leaves the complete old file. A file with several names (hard links),
// or one in a folder that takes no new file, is rewritten in place instead, after making sure
// the disk holds the new size.
[[nodiscard]] Failure ReplaceContent(const std::string& path, std::string_view bytes);

// The folder part of a path ("." when it has none) and a path inside a folder.
[[nodiscard]] std::string DirectoryOf(const std::string& path);
[[nodiscard]] std::string JoinPath(const std::string& dir, std::string_view name);

}  // namespace platform
