/*
 * Appends lines to the journal and replaces it whole, by means of flock, write and rename.
 * AppendLine and RewriteJournal both begin with LockJournal, and the lock lasts until the Fd it
 * returns is destroyed. WriteWhole writes the bytes for both, and FailureFrom turns errno into a
 * Failure. The journal may be opened only once the lock is held, since a rewrite puts a different
 * file under the same name.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <thread>
#include <utility>

#include "platform/journal.h"

namespace platform {

namespace {

// Owns one descriptor, with -1 for none. A move leaves -1 behind, so two objects never close the
// same number, which the system may have handed out again by then.
class Fd {
public:
    explicit Fd(int fd) : fd_(fd) {}
    ~Fd() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Fd(const Fd&) = delete;
    Fd& operator=(const Fd&) = delete;
    Fd& operator=(Fd&&) = delete;
    [[nodiscard]] int get() const { return fd_; }
    // Gives up the descriptor before the result is known, so the destructor does not close it
    // again even when close fails. Some file systems report a write error only here, and the
    // destructor would drop it.
    bool Close() { return ::close(std::exchange(fd_, -1)) == 0; }

private:
    int fd_;
};

Failure FailureFrom(int error) {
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

// The lock file beside the journal, held shared by appends and alone by a rewrite; flock ends
// with the descriptor, so a killed copy never leaves it held.
Fd LockJournal(const std::string& path, int how, std::chrono::milliseconds wait) {
    // The lock needs a file of its own: a rename gives the journal a new inode, and a lock on the
    // old one would hold back nobody who opens the new one. Without O_CLOEXEC a child process
    // could inherit the descriptor and keep the lock alive.
    Fd fd(::open((path + ".lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
        return fd;
    }
    const auto deadline = std::chrono::steady_clock::now() + wait;
    // Polls instead of blocking so that the deadline can be kept. The first try comes before the
    // clock is looked at, so a wait of 0 still gets one; a wait of 20 ms gives tries at about 0,
    // 5, 10, 15 and 20 ms.
    while (::flock(fd.get(), how | LOCK_NB) != 0) {
        if ((errno != EWOULDBLOCK && errno != EINTR) ||
            std::chrono::steady_clock::now() >= deadline) {
            errno = EWOULDBLOCK;
            return Fd(-1);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return fd;
}

Failure WriteWhole(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t written = ::write(fd, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return FailureFrom(errno);
        }
        // write may take less than it was given: if 60 of 100 bytes went out, the next pass sends
        // the other 40.
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
    return Failure::None;
}

}  // namespace

Failure AppendLine(const std::string& path, std::string_view line, std::chrono::milliseconds wait,
                   std::uint64_t& sizeAfter) {
    const Fd lock = LockJournal(path, LOCK_SH, wait);
    if (lock.get() < 0) {
        return errno == EWOULDBLOCK ? Failure::Locked : FailureFrom(errno);
    }
    // O_APPEND puts each write at the end as the kernel sees it, so two copies' lines follow
    // each other instead of overwriting; one write per line keeps a line in one piece.
    Fd fd(::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
        return FailureFrom(errno);
    }
    const Failure failure = WriteWhole(fd.get(), line);
    if (failure != Failure::None) {
        return failure;
    }
    struct stat status {};
    // 0 means that the size could not be read, not that the append failed. Returns before this
    // point leave sizeAfter untouched.
    sizeAfter = ::fstat(fd.get(), &status) == 0 ? static_cast<std::uint64_t>(status.st_size) : 0;
    return fd.Close() ? Failure::None : FailureFrom(errno);
}

Failure RewriteJournal(const std::string& path,
                       const std::function<std::optional<std::string>(std::string_view)>& rewrite,
                       std::chrono::milliseconds wait) {
    const Fd lock = LockJournal(path, LOCK_EX, wait);
    if (lock.get() < 0) {
        return errno == EWOULDBLOCK ? Failure::Locked : FailureFrom(errno);
    }
    std::string present;
    if (KindOf(path) == FileKind::Plain) {
        const auto content = ReadFile(path, static_cast<std::size_t>(-1));
        if (!content) {
            return Failure::Other;
        }
        present = content->bytes;
    }
    // Runs with the lock held, so the callback must not append to or rewrite the same journal:
    // flock treats a second open of the lock file as a rival even within one process, and that
    // call would end in Failure::Locked. An empty string empties the journal, while nullopt leaves
    // it as it is.
    const std::optional<std::string> rewritten = rewrite(present);
    if (!rewritten) {
        return Failure::None;
    }
    const std::string& next = *rewritten;
    // A rewrite killed half-way leaves only this file, which the next one truncates.
    const std::string temporary = path + ".neu";
    Fd fd(::open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600));
    if (fd.get() < 0) {
        return FailureFrom(errno);
    }
    Failure failure = WriteWhole(fd.get(), next);
    // The bytes must be on the disk before the rename; otherwise a power cut could leave the
    // journal's name on a file whose content never arrived.
    if (failure == Failure::None && ::fsync(fd.get()) != 0) {
        failure = FailureFrom(errno);
    }
    if (failure == Failure::None && !fd.Close()) {
        failure = FailureFrom(errno);
    }
    if (failure == Failure::None && ::rename(temporary.c_str(), path.c_str()) != 0) {
        failure = FailureFrom(errno);
    }
    if (failure != Failure::None) {
        ::unlink(temporary.c_str());
        return failure;
    }
    // The rename itself reaches the disk with the folder.
    const Fd dir(::open(DirectoryOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (dir.get() >= 0) {
        ::fsync(dir.get());
    }
    return Failure::None;
}

}  // namespace platform
