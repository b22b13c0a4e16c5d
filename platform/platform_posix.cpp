#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <thread>
#include <utility>
#include <vector>

#include "platform/platform.h"

namespace platform {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    // Closing can report the last write's failure, so a write closes explicitly.
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

Failure FailureOf(int error) {
    switch (error) {
        case ENOSPC:
        case EDQUOT:
        case EFBIG:
            return Failure::NoSpace;
        case EROFS:
            return Failure::ReadOnly;
        case EACCES:
        case EPERM:
        case ENOENT:
        case ENOTDIR:
            return Failure::FolderNotWritable;
        case EISDIR:
            return Failure::NotAFile;
        default:
            return Failure::Other;
    }
}

Failure WriteAll(int fd, std::string_view bytes, off_t offset) {
    while (!bytes.empty()) {
        const ssize_t done = ::pwrite(fd, bytes.data(), bytes.size(), offset);
        if (done < 0) {
            if (errno == EINTR) {
                continue;
            }
            return FailureOf(errno);
        }
        bytes.remove_prefix(static_cast<std::size_t>(done));
        offset += done;
    }
    return Failure::None;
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

// Ends a write: the bytes reach the disk and the file is closed. The first failure, the one
// passed in included, is the one told.
Failure SyncAndClose(Descriptor& fd, Failure failure) {
    if (failure == Failure::None && ::fsync(fd.get()) != 0) {
        failure = FailureOf(errno);
    }
    if (!fd.Close() && failure == Failure::None) {
        failure = FailureOf(errno);
    }
    return failure;
}

mode_t NewFileMode() {
    const mode_t mask = ::umask(0);  // reading the mask means setting it; one thread only
    ::umask(mask);
    return 0666 & ~mask;
}

// Rewrites the file where it stands: its names, owner and mode all stay. The disk space for
// the new size is taken first, so a full disk refuses the write before a byte changes.
Failure RewriteInPlace(const std::string& path, std::string_view bytes, off_t oldSize) {
    Descriptor fd(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    if (!fd.valid()) {
        return errno == EACCES ? Failure::ReadOnly : FailureOf(errno);
    }
    const auto newSize = static_cast<off_t>(bytes.size());
    if (newSize > oldSize) {
        const int error = ::posix_fallocate(fd.get(), 0, newSize);
        if (error != 0 && error != EOPNOTSUPP && error != EINVAL) {
            // Give back what an allocation that failed part-way took; the bytes are untouched.
            if (::ftruncate(fd.get(), oldSize) != 0) {
                return FailureOf(errno);
            }
            return FailureOf(error);
        }
    }
    Failure failure = WriteAll(fd.get(), bytes, 0);
    if (failure == Failure::None && ::ftruncate(fd.get(), newSize) != 0) {
        failure = FailureOf(errno);
    }
    return SyncAndClose(fd, failure);
}

}  // namespace

std::optional<FileContent> ReadFile(const std::string& path, std::size_t limit) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
    struct stat status {};
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    FileContent content;
    std::vector<char> buffer(64 * 1024);
    while (true) {
        const ssize_t got = ::read(fd.get(), buffer.data(), buffer.size());
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (got == 0) {
            return content;
        }
        const auto size = static_cast<std::size_t>(got);
        if (content.bytes.size() + size > limit) {
            content.bytes.append(buffer.data(), limit - content.bytes.size());
            content.complete = false;
            return content;
        }
        content.bytes.append(buffer.data(), size);
    }
}

FileKind KindOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        return errno == ENOENT ? FileKind::Missing : FileKind::Other;
    }
    return S_ISREG(status.st_mode) ? FileKind::Plain : FileKind::Other;
}

bool CanCreateFilesIn(const std::string& dir) {
    struct stat status {};
    return ::stat(dir.c_str(), &status) == 0 && S_ISDIR(status.st_mode) &&
           ::access(dir.c_str(), W_OK | X_OK) == 0;
}

bool MakeDirectories(const std::string& dir) {
    struct stat status {};
    if (dir.empty() || ::stat(dir.c_str(), &status) == 0) {
        return !dir.empty() && S_ISDIR(status.st_mode);
    }
    const std::string parent = DirectoryOf(dir);
    if (parent != dir && !MakeDirectories(parent)) {
        return false;
    }
    return ::mkdir(dir.c_str(), 0700) == 0 || errno == EEXIST;
}

std::string UserSettingsDir() {
    const char* home = std::getenv("HOME");
    std::string homeDir = home != nullptr ? home : "";
    if (homeDir.empty()) {
        if (const passwd* user = ::getpwuid(::getuid())) {
            homeDir = user->pw_dir != nullptr ? user->pw_dir : "";
        }
    }
#ifdef __APPLE__
    return homeDir.empty() ? std::string() : homeDir + "/Library/Application Support/Trevask Dice";
#else
    // A relative XDG_CONFIG_HOME is invalid and ignored, as the base directory rules say.
    const char* config = std::getenv("XDG_CONFIG_HOME");
    if (config != nullptr && config[0] == '/') {
        return JoinPath(config, "trevask-dice");
    }
    return homeDir.empty() ? std::string() : homeDir + "/.config/trevask-dice";
#endif
}

namespace {

// The lock is on the folder rather than the file, since every write replaces the file.
class DirectoryLock final : public Lock {
public:
    explicit DirectoryLock(int fd) : fd_(fd) {}

private:
    Descriptor fd_;  // closing it releases the lock
};

}  // namespace

std::unique_ptr<Lock> LockFile(const std::string& path, std::chrono::milliseconds wait) {
    const int fd =
        ::open(DirectoryOf(ResolvedPath(path)).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return nullptr;
    }
    auto lock = std::make_unique<DirectoryLock>(fd);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) ||
            std::chrono::steady_clock::now() >= deadline) {
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return lock;
}

Failure ReplaceContent(const std::string& file, std::string_view bytes) {
    const std::string path = ResolvedPath(file);
    struct stat old {};
    const bool exists = ::lstat(path.c_str(), &old) == 0;
    if (!exists && errno != ENOENT) {
        return FailureOf(errno);
    }
    if (exists) {
        if (!S_ISREG(old.st_mode)) {
            return Failure::NotAFile;
        }
        // The write bits count for root too, as a read-only attribute does on Windows.
        if ((old.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) {
            return Failure::ReadOnly;
        }
        if (old.st_nlink > 1) {
            return RewriteInPlace(path, bytes, old.st_size);
        }
    }

    // A unique name, so that nothing a crash or another program left beside the file blocks it.
    std::string temporary = path + ".XXXXXX";
    Descriptor fd(::mkstemp(temporary.data()));
    if (!fd.valid()) {
        const int error = errno;
        if (exists && (error == EACCES || error == EPERM)) {
            return RewriteInPlace(path, bytes, old.st_size);
        }
        return FailureOf(error);
    }
    const auto discard = [&temporary](Failure failure) {
        ::unlink(temporary.c_str());
        return failure;
    };
    if (exists && (old.st_uid != ::geteuid() || old.st_gid != ::getegid()) &&
        ::fchown(fd.get(), old.st_uid, old.st_gid) != 0) {
        // Only root may give a file away; anyone else keeps the owner by writing in place.
        fd.Close();
        discard(Failure::None);
        return RewriteInPlace(path, bytes, old.st_size);
    }
    const mode_t mode = exists ? (old.st_mode & 07777) : NewFileMode();
    Failure failure = WriteAll(fd.get(), bytes, 0);
    if (failure == Failure::None && ::fchmod(fd.get(), mode) != 0) {
        failure = FailureOf(errno);
    }
    failure = SyncAndClose(fd, failure);
    if (failure != Failure::None) {
        return discard(failure);
    }
    if (::rename(temporary.c_str(), path.c_str()) != 0) {
        return discard(FailureOf(errno));
    }
    Descriptor dir(::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.valid()) {
        ::fsync(dir.get());  // the new name reaches the disk too
    }
    return Failure::None;
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string JoinPath(const std::string& dir, std::string_view name) {
    std::string path = dir;
    if (!path.empty() && path.back() != '/') {
        path += '/';
    }
    path.append(name);
    return path;
}

}  // namespace platform
