#include "settings/datfiles.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <optional>

#include "settings/inifile.h"

namespace {

// A settings file holds a few short lines; anything larger is damaged and is read only this far.
// Such a file is never rewritten, since the rest of it could not be kept.
constexpr off_t kMaxFileBytes = 16 * 1024 * 1024;

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    // Close explicitly where the result matters (a write that the close completes).
    bool Close() {
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0;
    }

private:
    int fd_;
};

struct FileContent {
    std::string bytes;
    bool complete = true;  // false when the file was larger than kMaxFileBytes
    mode_t mode = 0;
};

// Empty when the file cannot be opened or is not a plain file.
std::optional<FileContent> ReadWholeFile(const std::string& path) {
    FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    FileContent content;
    content.mode = status.st_mode & 07777;
    char buffer[64 * 1024];
    while (true) {
        const ssize_t got = ::read(fd.get(), buffer, sizeof buffer);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (got == 0) {
            return content;
        }
        if (content.bytes.size() + static_cast<std::size_t>(got) > kMaxFileBytes) {
            content.bytes.append(buffer, kMaxFileBytes - content.bytes.size());
            content.complete = false;
            return content;
        }
        content.bytes.append(buffer, static_cast<std::size_t>(got));
    }
}

bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t done = ::write(fd, bytes.data(), bytes.size());
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
    }
    return true;
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A settings file that is a link is written where the link points, so that the link stays.
std::string ResolvedPath(const std::string& path) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode)) {
        char resolved[PATH_MAX];
        if (::realpath(path.c_str(), resolved) != nullptr) {
            return resolved;
        }
    }
    return path;
}

bool IsWritable(const std::string& path, mode_t mode) {
    // The write bits count for root too, as a read-only attribute does on Windows.
    return (mode & 0222) != 0 && ::access(path.c_str(), W_OK) == 0;
}

bool ReplaceFile(const std::string& path, int directoryFd, std::string_view bytes,
                 std::optional<mode_t> mode) {
    // The lock keeps other writers out, so one fixed name serves; a leftover from a writer that
    // died is simply replaced.
    const std::string temporary = path + ".tmp";
    ::unlink(temporary.c_str());
    FileDescriptor fd(
        ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0666));
    if (!fd.valid()) {
        return false;
    }
    const bool written = WriteAll(fd.get(), bytes) && (!mode || ::fchmod(fd.get(), *mode) == 0) &&
                         ::fsync(fd.get()) == 0;
    if (!fd.Close() || !written || ::rename(temporary.c_str(), path.c_str()) != 0) {
        ::unlink(temporary.c_str());
        return false;
    }
    ::fsync(directoryFd);
    return true;
}

}  // namespace

std::string ReadSetting(const std::string& file, std::string_view section, std::string_view key) {
    const auto content = ReadWholeFile(file);
    return content ? IniLookup(content->bytes, section, key) : std::string();
}

bool WriteSetting(const std::string& file, std::string_view section, std::string_view key,
                  std::string_view value) {
    const std::string path = ResolvedPath(file);
    FileDescriptor directoryFd(
        ::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!directoryFd.valid()) {
        return false;
    }
    // Locking the directory rather than the file: the file itself is replaced by every write.
    while (::flock(directoryFd.get(), LOCK_EX) != 0) {
        if (errno != EINTR) {
            return false;
        }
    }

    std::optional<mode_t> mode;
    std::string old;
    struct stat status {};
    if (::lstat(path.c_str(), &status) == 0) {
        const auto content = ReadWholeFile(path);
        if (!content || !content->complete || !IsWritable(path, content->mode)) {
            return false;
        }
        old = content->bytes;
        mode = content->mode;
    } else if (errno != ENOENT) {
        return false;
    }

    const auto updated = IniReplace(old, section, key, value);
    if (!updated) {
        return false;
    }
    if (mode && *updated == old) {
        return true;
    }
    return ReplaceFile(path, directoryFd.get(), *updated, mode);
}
