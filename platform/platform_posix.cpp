#include <dirent.h>
#include <fcntl.h>
#include <pwd.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#ifdef __linux__
#include <sys/xattr.h>
#endif

#include <algorithm>
#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <thread>
#include <utility>
#include <vector>

#include "platform/journal.h"
#include "platform/platform.h"

namespace platform {

namespace {

class Descriptor {
public:
    explicit Descriptor(int fd = -1) : fd_(fd) {}
    ~Descriptor() {
        if (fd_ >= 0) {
            ::close(fd_);
        }
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    Descriptor(Descriptor&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
    Descriptor& operator=(Descriptor&& other) noexcept {
        if (this != &other) {
            if (fd_ >= 0) {
                ::close(fd_);
            }
            fd_ = std::exchange(other.fd_, -1);
        }
        return *this;
    }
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
            return Failure::NoSpace;
        case EFBIG:
            return Failure::TooLarge;
        case EROFS:
            return Failure::ReadOnly;
        case EACCES:
        case EPERM:
        case ENOENT:
            return Failure::FolderNotWritable;
        case ENOTDIR:
            return Failure::FolderIsFile;
        case EISDIR:
            return Failure::NotAFile;
        case ENXIO:
        case ENODEV:
            return Failure::Device;
        default:
            return Failure::Other;
    }
}

// Under a file-size limit the write fails with EFBIG, which is told, instead of ending the
// program with a signal. Set before every write, a single call that costs next to nothing.
void IgnoreFileSizeSignal() {
    std::signal(SIGXFSZ, SIG_IGN);
}

void (*beforeCommitHook)(const std::string&) = nullptr;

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

void SyncFolder(const std::string& dir) {
    Descriptor fd(::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (fd.valid()) {
        ::fsync(fd.get());  // a new or removed name reaches the disk too
    }
}

std::string BaseName(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Six letters and digits that no other writer picks at the same moment.
std::string RandomSuffix() {
    static constexpr char kLetters[] =
        "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
    // Seeded again in a forked child, which would otherwise pick the very names its parent
    // picks next.
    thread_local pid_t seededIn = -1;
    thread_local std::mt19937_64 random;
    if (seededIn != ::getpid()) {
        seededIn = ::getpid();
        random.seed(std::random_device{}() ^ static_cast<std::uint64_t>(seededIn) << 32 ^
                    static_cast<std::uint64_t>(
                        std::chrono::steady_clock::now().time_since_epoch().count()));
    }
    std::string suffix(6, 'x');
    for (char& c : suffix) {
        c = kLetters[random() % (sizeof kLetters - 1)];
    }
    return suffix;
}

constexpr std::string_view kTemporaryMark = ".tmp-";
constexpr std::size_t kSuffixLength = 6;

// Creates `prefix` + a random suffix; the mode passes through the umask (and a default ACL),
// as for any new file.
Descriptor CreateUnique(const std::string& prefix, mode_t mode, std::string& name, int& error) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = prefix + RandomSuffix();
        Descriptor fd(::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, mode));
        if (!fd.valid()) {
            if (errno != EEXIST) {
                break;
            }
            continue;
        }
        // The lock tells the next writer's clean-up that this file is no leftover; it lasts
        // until the file has its final name. A clean-up that took the name in the moment before
        // the lock has removed it: then another name.
        // A file system without such locks keeps the file all the same.
        const bool locked = ::flock(fd.get(), LOCK_EX | LOCK_NB) == 0;
        struct stat status {};
        if ((locked || errno != EWOULDBLOCK) && ::fstat(fd.get(), &status) == 0 &&
            status.st_nlink > 0) {
            return fd;
        }
    }
    error = errno;
    name.clear();
    return Descriptor();
}

// Where a settings file that is a link points, so that the link stays. Root follows no link
// that another user owns: it could point at any file of the system.
std::string ResolvedPath(const std::string& path, Failure* failure = nullptr) {
    struct stat status {};
    if (::lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
        return path;
    }
    if (::geteuid() == 0 && status.st_uid != 0) {
        if (failure != nullptr) {
            *failure = Failure::ForeignLink;
        }
        return path;
    }
    char resolved[PATH_MAX];
    if (::realpath(path.c_str(), resolved) != nullptr) {
        return resolved;
    }
    if (failure != nullptr) {
        *failure = errno == ENOENT ? Failure::DanglingLink : FailureOf(errno);
    }
    return path;
}

FileStamp StampFrom(const struct stat& status) {
    FileStamp stamp;
    stamp.exists = true;
    stamp.device = static_cast<std::uint64_t>(status.st_dev);
    stamp.inode = static_cast<std::uint64_t>(status.st_ino);
    stamp.size = static_cast<std::uint64_t>(status.st_size);
#ifdef __APPLE__
    stamp.modified = static_cast<std::int64_t>(status.st_mtimespec.tv_sec) * 1000000000 +
                     status.st_mtimespec.tv_nsec;
#else
    stamp.modified =
        static_cast<std::int64_t>(status.st_mtim.tv_sec) * 1000000000 + status.st_mtim.tv_nsec;
#endif
    return stamp;
}

// --- The journal of a write in place ---
//
// A file that is rewritten where it stands (several names, a folder that takes no new file,
// another user's file) is torn while its bytes change. So the whole new content first goes to a
// journal, named by the file's identity so that every name of the file finds it, and synced;
// it appears under its name only when complete. Then the file is rewritten and synced, and only
// then the journal removed. Whoever finds a journal finishes the write from it.

std::string JournalName(const struct stat& status) {
    return ".trevask-journal-" + std::to_string(static_cast<std::uint64_t>(status.st_dev)) + "-" +
           std::to_string(static_cast<std::uint64_t>(status.st_ino));
}

// The places a journal may be in: the user's own folder first, which takes files even when the
// file's folder does not, then the file's folder, and last the system's folder for temporary
// files, where a journal at least outlives a killed writer.
std::vector<std::string> JournalFolders(const std::string& path) {
    std::vector<std::string> folders;
    const auto add = [&folders](std::string folder) {
        if (!folder.empty() && std::find(folders.begin(), folders.end(), folder) == folders.end()) {
            folders.push_back(std::move(folder));
        }
    };
    add(UserSettingsDir());
    add(DirectoryOf(path));
    const char* temporary = std::getenv("TMPDIR");
    add(temporary != nullptr && temporary[0] == '/' ? temporary : "/tmp");
    return folders;
}

// A journal counts only when its writer could have written the file: ours, or the file's
// owner's; in a shared folder anyone else's file of that name is a plant.
std::string FoundJournal(const std::string& path, const struct stat& status) {
    for (const std::string& folder : JournalFolders(path)) {
        std::string journal = JoinPath(folder, JournalName(status));
        struct stat found {};
        if (::lstat(journal.c_str(), &found) == 0 && S_ISREG(found.st_mode) &&
            (found.st_uid == ::geteuid() || found.st_uid == status.st_uid)) {
            return journal;
        }
    }
    return {};
}

// The disk space for `size` bytes, taken before a byte of the file changes, without changing
// its size; so a full disk refuses the write while the file is still whole.
Failure Reserve(int fd, off_t size) {
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(size) > limit.rlim_cur) {
        return Failure::TooLarge;
    }
#ifdef __linux__
    if (::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS && errno != EINVAL) {
        return FailureOf(errno);
    }
#else
    (void)fd;
#endif
    return Failure::None;
}

struct Applied {
    Failure failure = Failure::None;
    bool touched = false;  // whether the file's bytes may have changed
};

// Copies the journal into the file where it stands and removes the journal.
Applied ApplyJournal(const std::string& path, const std::string& journal) {
    Descriptor in(::open(journal.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
    Descriptor out(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
    struct stat from {};
    struct stat to {};
    if (!in.valid() || ::fstat(in.get(), &from) != 0) {
        return {FailureOf(errno), false};
    }
    if (!out.valid() || ::fstat(out.get(), &to) != 0) {
        return {errno == EACCES ? Failure::ReadOnly : FailureOf(errno), false};
    }
    if (!S_ISREG(to.st_mode) || JournalName(to) != BaseName(journal)) {
        return {Failure::Changed, false};
    }
    if (from.st_size > to.st_size) {
        if (const Failure reserved = Reserve(out.get(), from.st_size); reserved != Failure::None) {
            return {reserved, false};
        }
    }
    std::vector<char> buffer(64 * 1024);
    off_t offset = 0;
    while (true) {
        const ssize_t got = ::pread(in.get(), buffer.data(), buffer.size(), offset);
        if (got < 0 && errno == EINTR) {
            continue;
        }
        if (got < 0) {
            return {FailureOf(errno), true};
        }
        if (got == 0) {
            break;
        }
        if (const Failure failure = WriteAll(
                out.get(), std::string_view(buffer.data(), static_cast<std::size_t>(got)), offset);
            failure != Failure::None) {
            return {failure, true};
        }
        offset += got;
    }
    Failure failure = Failure::None;
    if (::ftruncate(out.get(), offset) != 0) {
        failure = FailureOf(errno);
    }
    failure = SyncAndClose(out, failure);
    if (failure != Failure::None) {
        return {failure, true};
    }
    ::unlink(journal.c_str());
    SyncFolder(DirectoryOf(journal));
    return {Failure::None, true};
}

// Under the file's lock: a journal left by a killed writer is finished.
Failure FinishJournal(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return Failure::None;
    }
    const std::string journal = FoundJournal(path, status);
    return journal.empty() ? Failure::None : ApplyJournal(path, journal).failure;
}

#ifdef __linux__
std::vector<std::string> XattrNames(ssize_t size, const std::vector<char>& list) {
    std::vector<std::string> names;
    for (ssize_t at = 0; at < size;) {
        std::string name(&list[static_cast<std::size_t>(at)]);
        at += static_cast<ssize_t>(name.size()) + 1;
        names.push_back(std::move(name));
    }
    return names;
}

bool ListXattrs(const std::string* path, int fd, std::vector<std::string>& names) {
    for (int attempt = 0; attempt < 4; ++attempt) {
        const ssize_t size = path != nullptr ? ::llistxattr(path->c_str(), nullptr, 0)
                                             : ::flistxattr(fd, nullptr, 0);
        if (size < 0) {
            return errno == ENOTSUP;  // a file system without them has none to keep
        }
        std::vector<char> list(static_cast<std::size_t>(size) + 1);
        const ssize_t got = path != nullptr ? ::llistxattr(path->c_str(), list.data(), list.size())
                                            : ::flistxattr(fd, list.data(), list.size());
        if (got >= 0) {
            names = XattrNames(got, list);
            return true;
        }
        if (errno != ERANGE) {
            return false;
        }
    }
    return false;
}
#endif

// Gives the new file the old one's extended attributes, its access control list among them,
// and takes off those the folder gave it that the old one lacks. False when that cannot be
// done completely; the file is then rewritten in place, which keeps them all.
bool CopyXattrs(const std::string& from, int to) {
#ifdef __linux__
    std::vector<std::string> wanted;
    std::vector<std::string> present;
    if (!ListXattrs(&from, -1, wanted) || !ListXattrs(nullptr, to, present)) {
        return false;
    }
    for (const std::string& name : present) {
        if (std::find(wanted.begin(), wanted.end(), name) == wanted.end() &&
            ::fremovexattr(to, name.c_str()) != 0) {
            return false;
        }
    }
    for (const std::string& name : wanted) {
        const ssize_t size = ::lgetxattr(from.c_str(), name.c_str(), nullptr, 0);
        if (size < 0) {
            return false;
        }
        std::vector<char> value(static_cast<std::size_t>(size) + 1);
        const ssize_t got = ::lgetxattr(from.c_str(), name.c_str(), value.data(), value.size());
        if (got < 0 ||
            ::fsetxattr(to, name.c_str(), value.data(), static_cast<std::size_t>(got), 0) != 0) {
            return false;
        }
    }
#else
    (void)from;
    (void)to;
#endif
    return true;
}

// Makes a new name for `from` at `to` that never replaces a file another writer made
// meanwhile: Changed when one stands there.
Failure LinkWithoutReplacing(const std::string& from, const std::string& to) {
    if (::link(from.c_str(), to.c_str()) == 0) {
        ::unlink(from.c_str());
        return Failure::None;
    }
    const int error = errno;
    if (error == EEXIST) {
        return Failure::Changed;
    }
    if (error == ENOENT) {
        return Failure::Changed;  // removed as a leftover by a writer that found the file
    }
    // A file system without hard links (FAT on a memory stick): the name is checked, then
    // taken, which leaves a moment in between.
    struct stat status {};
    if (::lstat(to.c_str(), &status) == 0) {
        return Failure::Changed;
    }
    return ::rename(from.c_str(), to.c_str()) == 0 ? Failure::None : FailureOf(errno);
}

}  // namespace

// --- SafeWriter ---

struct SafeWriter::State {
    std::string path;  // where the bytes go, links resolved
    Failure failure = Failure::None;
    bool exists = false;
    struct stat old {};
    bool inPlace = false;
    std::string temporary;  // the new file beside the old one, or the journal being written
    std::string journal;    // the journal's final name, for a write in place
    Descriptor fd;
    std::string buffer;
    off_t written = 0;

    void Prepare(const std::string& file);
    void PrepareBeside();
    void PrepareJournal();
    void Write(std::string_view bytes);
    void StartWriteback(off_t from);
    void Flush();
    void Discard() {
        fd = Descriptor();
        if (!temporary.empty()) {
            ::unlink(temporary.c_str());
            temporary.clear();
        }
    }
    Failure CommitBeside(const std::optional<FileStamp>& expected);
    Failure CommitInPlace();
};

void SafeWriter::State::Prepare(const std::string& file) {
    IgnoreFileSizeSignal();
    path = ResolvedPath(file, &failure);
    if (failure != Failure::None) {
        return;
    }
    exists = ::lstat(path.c_str(), &old) == 0;
    if (!exists) {
        if (errno != ENOENT) {
            failure = FailureOf(errno);
            return;
        }
        struct stat folder {};
        if (::stat(DirectoryOf(path).c_str(), &folder) != 0) {
            failure = FailureOf(errno);
            return;
        }
        if (!S_ISDIR(folder.st_mode)) {
            failure = Failure::FolderIsFile;
            return;
        }
    } else {
        if (S_ISDIR(old.st_mode)) {
            failure = Failure::NotAFile;
            return;
        }
        if (!S_ISREG(old.st_mode)) {
            failure = Failure::Device;
            return;
        }
        // The write bits count for root too, as a read-only attribute does on Windows.
        if ((old.st_mode & 0222) == 0 || ::access(path.c_str(), W_OK) != 0) {
            failure = Failure::ReadOnly;
            return;
        }
        inPlace = old.st_nlink > 1;
    }
    if (!inPlace) {
        PrepareBeside();
    }
    if (inPlace && failure == Failure::None) {
        PrepareJournal();
    }
}

void SafeWriter::State::PrepareBeside() {
    int error = 0;
    // A unique name, so that nothing a crash or another program left beside the file blocks it.
    fd = CreateUnique(path + std::string(kTemporaryMark), exists ? 0600 : 0666, temporary, error);
    if (!fd.valid()) {
        if (exists && (error == EACCES || error == EPERM)) {
            inPlace = true;  // a folder that takes no new file
            return;
        }
        failure = FailureOf(error);
        return;
    }
    if (!exists) {
        return;
    }
    // Only root may give a file away; anyone else keeps the owner by writing in place. So a
    // file whose attributes do not all go over to the new one.
    const bool owned = old.st_uid == ::geteuid() && old.st_gid == ::getegid();
    if ((!owned && ::fchown(fd.get(), old.st_uid, old.st_gid) != 0) ||
        !CopyXattrs(path, fd.get())) {
        Discard();
        inPlace = true;
        return;
    }
    // After the access control list: the group bits are its mask, as on the old file.
    if (::fchmod(fd.get(), old.st_mode & 07777) != 0) {
        failure = FailureOf(errno);
    }
}

void SafeWriter::State::PrepareJournal() {
    const std::string name = JournalName(old);
    int error = EACCES;
    for (const std::string& folder : JournalFolders(path)) {
        if (folder == UserSettingsDir()) {
            (void)MakeDirectories(folder);
        }
        fd = CreateUnique(JoinPath(folder, name) + ".new-", 0600, temporary, error);
        if (fd.valid()) {
            journal = JoinPath(folder, name);
            return;
        }
    }
    failure = FailureOf(error);
}

void SafeWriter::State::Write(std::string_view bytes) {
    if (failure == Failure::None && !bytes.empty()) {
        failure = WriteAll(fd.get(), bytes, written);
        written += static_cast<off_t>(bytes.size());
    }
}

void SafeWriter::State::StartWriteback(off_t from) {
#ifdef __linux__
    // The disk starts on what is written while the next pieces are made, so that Commit's sync
    // waits only for the last of them. A system that cannot start it early syncs it all there.
    if (failure == Failure::None && written > from &&
        ::sync_file_range(fd.get(), from, written - from, SYNC_FILE_RANGE_WRITE) != 0 &&
        errno != ENOSYS && errno != EINVAL && errno != EOPNOTSUPP && errno != ESPIPE) {
        failure = FailureOf(errno);
    }
#else
    (void)from;
#endif
}

void SafeWriter::State::Flush() {
    Write(buffer);
    buffer.clear();
}

Failure SafeWriter::State::CommitBeside(const std::optional<FileStamp>& expected) {
    if (!exists || (expected && !expected->exists)) {
        const Failure linked = LinkWithoutReplacing(temporary, path);
        if (linked != Failure::None) {
            Discard();
            return linked;
        }
    } else {
        // Freeing a large old content costs the file system milliseconds per ten megabytes,
        // paid by whoever lets go of it last: that is done aside, so Commit need not wait.
        constexpr off_t kLargeOld = 1024 * 1024;
        Descriptor oldContent(old.st_size >= kLargeOld
                                  ? ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW)
                                  : -1);
        if (::rename(temporary.c_str(), path.c_str()) != 0) {
            const Failure renamed = FailureOf(errno);
            Discard();
            return renamed;
        }
        if (oldContent.valid()) {
            std::thread([held = std::move(oldContent)] {}).detach();
        }
    }
    temporary.clear();
    SyncFolder(DirectoryOf(path));
    return Failure::None;
}

Failure SafeWriter::State::CommitInPlace() {
    if (::rename(temporary.c_str(), journal.c_str()) != 0) {
        const Failure renamed = FailureOf(errno);
        Discard();
        return renamed;
    }
    temporary.clear();
    SyncFolder(DirectoryOf(journal));
    const Applied applied = ApplyJournal(path, journal);
    if (applied.failure != Failure::None && !applied.touched) {
        // The file is whole and old: the journal must not finish this write later.
        ::unlink(journal.c_str());
    }
    return applied.failure;
}

SafeWriter::SafeWriter(const std::string& path) : state_(std::make_unique<State>()) {
    state_->Prepare(path);
}

SafeWriter::~SafeWriter() {
    state_->Discard();
}

void SafeWriter::Append(std::string_view bytes) {
    if (state_->failure != Failure::None) {
        return;
    }
    // Small pieces are gathered into writes of a quarter of a megabyte; a piece that large by
    // itself goes out as it is, without a copy.
    constexpr std::size_t kPiece = 256 * 1024;
    State& s = *state_;
    if (s.buffer.size() + bytes.size() < kPiece) {
        s.buffer.append(bytes);
        return;
    }
    const off_t from = s.written;
    s.Flush();
    if (bytes.size() >= kPiece) {
        s.Write(bytes);
    } else {
        s.buffer.append(bytes);
    }
    s.StartWriteback(from);
}

Failure SafeWriter::Status() const {
    return state_->failure;
}

Failure SafeWriter::Commit(const std::optional<FileStamp>& expected) {
    State& s = *state_;
    s.Flush();
    // Synced but still open: its lock keeps the clean-up of other writers off it until it has
    // its final name.
    if (s.failure == Failure::None && ::fsync(s.fd.get()) != 0) {
        s.failure = FailureOf(errno);
    }
    if (s.failure != Failure::None) {
        s.Discard();
        return s.failure;
    }
    if (beforeCommitHook != nullptr) {
        beforeCommitHook(s.path);
    }
    if (expected) {
        const std::optional<FileStamp> now = StampOf(s.path);
        if (now && *now != *expected) {
            s.Discard();
            return Failure::Changed;
        }
    }
    s.failure = s.inPlace ? s.CommitInPlace() : s.CommitBeside(expected);
    s.fd = Descriptor();
    return s.failure;
}

void SetBeforeCommitHook(void (*hook)(const std::string& path)) {
    beforeCommitHook = hook;
}

Failure ReplaceContent(const std::string& file, std::string_view bytes) {
    SafeWriter out(file);
    out.Append(bytes);
    return out.Commit();
}

std::optional<FileStamp> StampOf(const std::string& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0) {
        if (errno == ENOENT) {
            return FileStamp{};
        }
        return std::nullopt;
    }
    return StampFrom(status);
}

void CleanUpAfterKilledWriters(const std::string& file) {
    const std::string path = ResolvedPath(file);
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return;  // nothing locked: a writer creating the file may still need its new copy
    }
    (void)FinishJournal(path);
    const auto removeStarting = [](const std::string& folder, const std::string& prefix) {
        DIR* dir = ::opendir(folder.c_str());
        if (dir == nullptr) {
            return;
        }
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name.size() != prefix.size() + kSuffixLength ||
                name.compare(0, prefix.size(), prefix) != 0) {
                continue;
            }
            const std::string leftover = JoinPath(folder, name);
            struct stat found {};
            if (::lstat(leftover.c_str(), &found) != 0 || !S_ISREG(found.st_mode) ||
                found.st_uid != ::geteuid()) {
                continue;
            }
            // A writer still at work holds its file's lock, also one that writes a file that
            // does not exist yet, without the settings lock.
            const Descriptor held(
                ::open(leftover.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW | O_NONBLOCK));
            if (held.valid() && ::flock(held.get(), LOCK_EX | LOCK_NB) == 0) {
                ::unlink(leftover.c_str());
            }
        }
        ::closedir(dir);
    };
    removeStarting(DirectoryOf(path), BaseName(path) + std::string(kTemporaryMark));
    for (const std::string& folder : JournalFolders(path)) {
        removeStarting(folder, JournalName(status) + ".new-");
    }
}

std::optional<FileContent> ReadFile(const std::string& path, std::size_t limit) {
    Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
    struct stat status {};
    if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return std::nullopt;
    }
    if (const std::string journal = FoundJournal(path, status); !journal.empty()) {
        // A write in place is under way, or was cut off: finish it, or while its writer still
        // holds the file, read what it is writing.
        const auto lock = LockFile(path, std::chrono::milliseconds(0));
        if (lock == nullptr || ApplyJournal(path, journal).failure != Failure::None) {
            fd = Descriptor(::open(journal.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW));
            if (!fd.valid()) {
                fd = Descriptor(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK));
            }
        }
        if (!fd.valid() || ::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode)) {
            return std::nullopt;
        }
    }
    FileContent content;
    std::vector<char> buffer(64 * 1024);
    off_t offset = 0;
    while (true) {
        const ssize_t got = ::pread(fd.get(), buffer.data(), buffer.size(), offset);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return std::nullopt;
        }
        if (got == 0) {
            return content;
        }
        offset += got;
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

namespace {

// The program's folder under a base directory of the user's: $XDG_CONFIG_HOME for settings,
// $XDG_DATA_HOME for what it keeps, each with its default below the home directory; on macOS
// both are Application Support.
std::string UserDir(const char* variable, const char* underHome) {
    const char* home = std::getenv("HOME");
    std::string homeDir = home != nullptr ? home : "";
    if (homeDir.empty()) {
        if (const passwd* user = ::getpwuid(::getuid())) {
            homeDir = user->pw_dir != nullptr ? user->pw_dir : "";
        }
    }
#ifdef __APPLE__
    (void)variable;
    (void)underHome;
    return homeDir.empty() ? std::string() : homeDir + "/Library/Application Support/Trevask Dice";
#else
    // A relative base directory is invalid and ignored, as the base directory rules say.
    const char* base = std::getenv(variable);
    if (base != nullptr && base[0] == '/') {
        return JoinPath(base, "trevask-dice");
    }
    return homeDir.empty() ? std::string() : homeDir + underHome + "/trevask-dice";
#endif
}

}  // namespace

std::string UserSettingsDir() {
    return UserDir("XDG_CONFIG_HOME", "/.config");
}

std::string UserDataDir() {
    return UserDir("XDG_DATA_HOME", "/.local/share");
}

namespace {

// The lock is on the file itself, so that all its names share it.
class FileLock final : public Lock {
public:
    explicit FileLock(Descriptor fd) : fd_(std::move(fd)) {}

private:
    Descriptor fd_;  // closing it releases the lock; none when there is no file to lock
};

}  // namespace

std::unique_ptr<Lock> LockFile(const std::string& file, std::chrono::milliseconds wait) {
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (true) {
        const std::string path = ResolvedPath(file);
        struct stat before {};
        if (::stat(path.c_str(), &before) != 0 || !S_ISREG(before.st_mode)) {
            return std::make_unique<FileLock>(Descriptor());  // the write tells what stands there
        }
        Descriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        if (!fd.valid()) {
            fd = Descriptor(::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK | O_NOCTTY));
        }
        if (!fd.valid()) {
            return std::make_unique<FileLock>(Descriptor());  // not ours to open: the write says so
        }
        while (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
            if ((errno != EWOULDBLOCK && errno != EINTR) ||
                std::chrono::steady_clock::now() >= deadline) {
                return nullptr;
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        // A writer that held the lock may have replaced the file by a new one meanwhile.
        struct stat locked {};
        struct stat now {};
        if (::fstat(fd.get(), &locked) == 0 && ::stat(path.c_str(), &now) == 0 &&
            locked.st_dev == now.st_dev && locked.st_ino == now.st_ino) {
            return std::make_unique<FileLock>(std::move(fd));
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return nullptr;
        }
    }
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
