#include <cwchar>
#include <thread>
#include <utility>
#include <vector>

#include "platform/win32_common.h"

namespace platform {

namespace win32 {

std::wstring Wide(std::string_view utf8) {
    // MultiByteToWideChar treats a length of 0 as an error, so empty text never gets that far.
    if (utf8.empty()) {
        return {};
    }
    // The first call only measures. The length is passed explicitly, so no terminating null is
    // counted: the 7 UTF-8 bytes of "Würfel" give 6 wide characters.
    const int size =
        ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(size), L'\0');
    ::MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(),
                          size);
    return wide;
}

Failure FailureOf(DWORD error) {
    switch (error) {
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return Failure::NoSpace;
        case ERROR_WRITE_PROTECT:
            return Failure::ReadOnly;
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
        // ReplaceFileW reports these three when it cannot swap the files; they are told as a file
        // in use.
        case ERROR_UNABLE_TO_REMOVE_REPLACED:
        case ERROR_UNABLE_TO_MOVE_REPLACEMENT:
        case ERROR_UNABLE_TO_MOVE_REPLACEMENT_2:
            return Failure::Locked;
        case ERROR_ACCESS_DENIED:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_FILE_NOT_FOUND:
            return Failure::FolderNotWritable;
        default:
            return Failure::Other;
    }
}

}  // namespace win32

using win32::FailureOf;
using win32::Wide;

namespace {

std::string Utf8(const std::wstring& wide) {
    if (wide.empty()) {
        return {};
    }
    const int size = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()),
                                           nullptr, 0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), utf8.data(), size,
                          nullptr, nullptr);
    return utf8;
}

class Handle {
public:
    explicit Handle(HANDLE handle) : handle_(handle) {}
    ~Handle() {
        if (valid()) {
            ::CloseHandle(handle_);
        }
    }
    Handle(const Handle&) = delete;
    Handle& operator=(const Handle&) = delete;
    Handle& operator=(Handle&& other) noexcept {
        if (this != &other) {
            if (valid()) {
                ::CloseHandle(handle_);
            }
            handle_ = std::exchange(other.handle_, INVALID_HANDLE_VALUE);
        }
        return *this;
    }
    [[nodiscard]] HANDLE get() const { return handle_; }
    [[nodiscard]] bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    bool Close() { return ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0; }

private:
    HANDLE handle_;
};

// Lets others read, write, rename or delete the file while the handle is open. Without the delete
// share, a mere reader would make another program's replacement of the file fail.
constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

Failure WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        // WriteFile takes a 32-bit count, so the bytes go out in pieces of at most 1 MiB: 2.5 MiB
        // take pieces of 1, 1 and 0.5 MiB. Only what was reported as written is removed, so a
        // short write carries on from where it stopped.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 20));
        DWORD done = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &done, nullptr)) {
            return FailureOf(::GetLastError());
        }
        bytes.remove_prefix(done);
    }
    // Success is told only after the flush, so a caller that goes on to swap files does not put a
    // name on bytes still in the cache.
    return ::FlushFileBuffers(file) ? Failure::None : FailureOf(::GetLastError());
}

// Rewrites the file where it stands, so that all its names stay. The disk space for the new
// size is taken first, so a full disk refuses the write before a byte changes.
Failure RewriteInPlace(const std::wstring& path, std::string_view bytes) {
    // Sharing only for reading keeps other writers out while the content is half old and half new.
    Handle file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        return FailureOf(::GetLastError());
    }
    LARGE_INTEGER oldSize{};
    ::GetFileSizeEx(file.get(), &oldSize);
    LARGE_INTEGER newSize{};
    newSize.QuadPart = static_cast<LONGLONG>(bytes.size());
    // Growing from 100 to 150 bytes moves the end to 150 here. Shrinking from 150 to 100 skips
    // this step, and the tail is cut only after the new bytes are written.
    if (newSize.QuadPart > oldSize.QuadPart &&
        (!::SetFilePointerEx(file.get(), newSize, nullptr, FILE_BEGIN) ||
         !::SetEndOfFile(file.get()))) {
        return FailureOf(::GetLastError());
    }
    LARGE_INTEGER start{};
    ::SetFilePointerEx(file.get(), start, nullptr, FILE_BEGIN);
    const Failure failure = WriteAll(file.get(), bytes);
    if (failure != Failure::None) {
        return failure;
    }
    // Cuts off what is left of a longer old content; for a file that grew, the end is already
    // here.
    if (!::SetFilePointerEx(file.get(), newSize, nullptr, FILE_BEGIN) ||
        !::SetEndOfFile(file.get())) {
        return FailureOf(::GetLastError());
    }
    return file.Close() ? Failure::None : FailureOf(::GetLastError());
}

constexpr wchar_t kTemporaryMark[] = L".trv";

// "trevask_dice.dat.trv1a2b3c4d-0.tmp": the file's own name first, so leftovers are easy to
// tell from everything else in the folder.
std::wstring TemporaryName(const std::wstring& path, unsigned attempt) {
    wchar_t unique[40] = {};
    std::swprintf(unique, 40, L"%lx%lx-%x.tmp", static_cast<unsigned long>(::GetCurrentProcessId()),
                  static_cast<unsigned long>(::GetTickCount()), attempt);
    return path + kTemporaryMark + unique;
}

// Removes what writers that were ended in the middle left beside the file. A writer still at
// work holds its file open without sharing, so its file stays.
void RemoveLeftovers(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"\\/");
    const std::wstring folder = slash == std::wstring::npos ? L"" : path.substr(0, slash + 1);
    WIN32_FIND_DATAW found{};
    HANDLE search = ::FindFirstFileW((path + kTemporaryMark + L"*.tmp").c_str(), &found);
    if (search == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
            Handle leftover(::CreateFileW((folder + found.cFileName).c_str(), DELETE, 0, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_DELETE_ON_CLOSE, nullptr));
        }
    } while (::FindNextFileW(search, &found));
    ::FindClose(search);
}

// The new file keeps the old one's attributes (hidden, say) and access rights.
void KeepLooks(const std::wstring& path, const std::wstring& temporary, DWORD attributes) {
    DWORD size = 0;
    const SECURITY_INFORMATION what = DACL_SECURITY_INFORMATION;
    ::GetFileSecurityW(path.c_str(), what, nullptr, 0, &size);
    if (size > 0) {
        std::vector<char> descriptor(size);
        if (::GetFileSecurityW(path.c_str(), what, descriptor.data(), size, &size)) {
            ::SetFileSecurityW(temporary.c_str(), what, descriptor.data());
        }
    }
    ::SetFileAttributesW(temporary.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
}

}  // namespace

std::optional<FileContent> ReadFile(const std::string& path, std::size_t limit) {
    Handle file(::CreateFileW(Wide(path).c_str(), GENERIC_READ, kShareAll, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
    BY_HANDLE_FILE_INFORMATION info{};
    // GetFileType turns away pipes and consoles, on which a read could wait for input.
    if (!file.valid() || ::GetFileType(file.get()) != FILE_TYPE_DISK ||
        !::GetFileInformationByHandle(file.get(), &info) ||
        (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
        return std::nullopt;
    }
    FileContent content;
    std::vector<char> buffer(64 * 1024);
    while (true) {
        DWORD got = 0;
        // The leading :: matters: without it the name would find the function being defined here.
        if (!::ReadFile(file.get(), buffer.data(), static_cast<DWORD>(buffer.size()), &got,
                        nullptr)) {
            return std::nullopt;
        }
        if (got == 0) {
            return content;
        }
        // The content never exceeds the limit, so the subtraction below cannot wrap. With a limit
        // of 100000 and full reads of 65536, the second read adds only 34464 bytes and marks the
        // content incomplete. A file of exactly the limit is not marked.
        if (content.bytes.size() + got > limit) {
            content.bytes.append(buffer.data(), limit - content.bytes.size());
            content.complete = false;
            return content;
        }
        content.bytes.append(buffer.data(), got);
    }
}

FileKind KindOf(const std::string& path) {
    const DWORD attributes = ::GetFileAttributesW(Wide(path).c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES) {
        const DWORD error = ::GetLastError();
        return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? FileKind::Missing
                                                                              : FileKind::Other;
    }
    return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Other : FileKind::Plain;
}

bool CanCreateFilesIn(const std::string& dir) {
    // Access rights on Windows live in ACLs that no attribute shows; trying is the sure test.
    // The probe vanishes when its handle closes.
    const std::wstring probe =
        Wide(JoinPath(dir, ".trevask-probe-" + std::to_string(::GetCurrentProcessId())));
    // CREATE_NEW fails if the name is taken, so an existing file is never opened and then deleted
    // by the probe. The process id keeps two running copies from colliding.
    Handle file(::CreateFileW(
        probe.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
        FILE_ATTRIBUTE_TEMPORARY | FILE_ATTRIBUTE_HIDDEN | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
    return file.valid();
}

bool MakeDirectories(const std::string& dir) {
    if (dir.empty()) {
        return false;
    }
    const DWORD attributes = ::GetFileAttributesW(Wide(dir).c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
    }
    const std::string parent = DirectoryOf(dir);
    // Works upwards until a folder exists: for "C:\a\b" it asks for "C:\a", then "C:\". A drive
    // root is its own parent and "." is the current folder, so both end the recursion.
    if (parent != dir && parent != "." && !MakeDirectories(parent)) {
        return false;
    }
    // Another program may create the folder between the check above and this call; that counts as
    // success.
    return ::CreateDirectoryW(Wide(dir).c_str(), nullptr) != 0 ||
           ::GetLastError() == ERROR_ALREADY_EXISTS;
}

std::string UserSettingsDir() {
    const wchar_t* appData = ::_wgetenv(L"APPDATA");
    // An empty result tells the caller that there is no settings folder for the user.
    if (appData == nullptr || appData[0] == L'\0') {
        return {};
    }
    return JoinPath(Utf8(appData), "Trevask Dice");
}

namespace {

// Whether another program has the file open in a way that a replacement would break, or holds
// a lock on a part of it, as another copy of the program may.
bool HeldByAnotherProgram(const std::wstring& path) {
    Handle file(::CreateFileW(path.c_str(), GENERIC_READ | DELETE, kShareAll, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        return ::GetLastError() == ERROR_SHARING_VIOLATION;
    }
    OVERLAPPED whole{};
    if (!::LockFileEx(file.get(), LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, MAXDWORD,
                      MAXDWORD, &whole)) {
        return true;
    }
    ::UnlockFileEx(file.get(), 0, MAXDWORD, MAXDWORD, &whole);
    return false;
}

// Windows cannot lock a folder, and every write replaces the file itself, so the copies of the
// program meet on a small hidden file beside it.
class FileLock final : public Lock {
public:
    explicit FileLock(HANDLE handle) : handle_(handle) {}
    // Runs before handle_ is destroyed, so the handle is still open here. The range, one byte at
    // offset 0, must match the one LockFile locks.
    ~FileLock() override {
        OVERLAPPED whole{};
        ::UnlockFileEx(handle_.get(), 0, 1, 0, &whole);
    }

private:
    Handle handle_;
};

}  // namespace

std::unique_ptr<Lock> LockFile(const std::string& path, std::chrono::milliseconds wait) {
    HANDLE handle = ::CreateFileW(Wide(path + ".lock").c_str(), GENERIC_READ | GENERIC_WRITE,
                                  kShareAll, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN, nullptr);
    if (handle == INVALID_HANDLE_VALUE) {
        return nullptr;
    }
    auto lock = std::make_unique<FileLock>(handle);
    const std::wstring file = Wide(path);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    bool ours = false;
    while (true) {
        OVERLAPPED first{};
        ours = ours || ::LockFileEx(handle, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0,
                                    1, 0, &first);
        // Other programs, and copies that lock the file itself, count as holders as well.
        if (ours && !HeldByAnotherProgram(file)) {
            return lock;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            return nullptr;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
}

Failure ReplaceContent(const std::string& file, std::string_view bytes) {
    const std::wstring path = Wide(file);
    WIN32_FILE_ATTRIBUTE_DATA old{};
    const bool exists = ::GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &old) != 0;
    if (exists) {
        if ((old.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
            return Failure::NotAFile;
        }
        if ((old.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0) {
            return Failure::ReadOnly;
        }
        Handle probe(::CreateFileW(path.c_str(), 0, kShareAll, nullptr, OPEN_EXISTING,
                                   FILE_ATTRIBUTE_NORMAL, nullptr));
        BY_HANDLE_FILE_INFORMATION info{};
        if (probe.valid() && ::GetFileInformationByHandle(probe.get(), &info) &&
            info.nNumberOfLinks > 1) {
            probe.Close();
            return RewriteInPlace(path, bytes);
        }
    }

    // A name of our own beside the file, never one that is taken, so nothing left in the folder
    // blocks the write. Its handle stays open until the file has replaced the old one, so that
    // a second writer sweeping up leftovers cannot take it away meanwhile.
    RemoveLeftovers(path);
    std::wstring temporary;
    Handle out(INVALID_HANDLE_VALUE);
    for (unsigned attempt = 0; attempt < 100 && !out.valid(); ++attempt) {
        temporary = TemporaryName(path, attempt);
        out = Handle(::CreateFileW(temporary.c_str(), GENERIC_WRITE | DELETE, FILE_SHARE_DELETE,
                                   nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out.valid() && ::GetLastError() != ERROR_FILE_EXISTS) {
            break;
        }
    }
    if (!out.valid()) {
        const DWORD error = ::GetLastError();
        if (exists && error == ERROR_ACCESS_DENIED) {
            return RewriteInPlace(path, bytes);
        }
        return FailureOf(error);
    }
    const auto discard = [&temporary, &out](Failure failure) {
        out.Close();
        ::DeleteFileW(temporary.c_str());
        return failure;
    };
    if (const Failure failure = WriteAll(out.get(), bytes); failure != Failure::None) {
        return discard(failure);
    }
    if (exists) {
        KeepLooks(path, temporary, old.dwFileAttributes);
        if (HeldByAnotherProgram(path)) {
            return discard(Failure::Locked);
        }
    }
    // One step: the old file stays complete until the new one takes its name.
    if (!::MoveFileExW(temporary.c_str(), path.c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        const DWORD error = ::GetLastError();
        return discard(error == ERROR_ACCESS_DENIED && HeldByAnotherProgram(path)
                           ? Failure::Locked
                           : FailureOf(error));
    }
    return out.Close() ? Failure::None : FailureOf(::GetLastError());
}

std::string DirectoryOf(const std::string& path) {
    const std::size_t slash = path.find_last_of("\\/");
    if (slash == std::string::npos) {
        return ".";
    }
    // The root keeps its slash because "C:" alone means the current folder of that drive:
    // "C:\dice.ini" gives "C:\", while "C:\Games\dice.ini" gives "C:\Games".
    if (slash == 0 || (slash == 2 && path[1] == ':')) {
        return path.substr(0, slash + 1);  // "\" or "C:\"
    }
    return path.substr(0, slash);
}

std::string JoinPath(const std::string& dir, std::string_view name) {
    std::string path = dir;
    while (!path.empty() && (path.back() == '\\' || path.back() == '/')) {
        path.pop_back();  // "C:\Games\" and "C:/Games/" join like "C:\Games"
    }
    path += '\\';
    path.append(name);
    return path;
}

}  // namespace platform

// --- Added for the safe writer; kept small: the content is gathered and handed to
// ReplaceContent, which does the replacing on Windows. ---

namespace platform {

namespace {
void (*beforeCommitHook)(const std::string&) = nullptr;
}  // namespace

struct SafeWriter::State {
    std::string path;
    std::string bytes;
};

SafeWriter::SafeWriter(const std::string& path) : state_(std::make_unique<State>()) {
    state_->path = path;
}

SafeWriter::~SafeWriter() = default;

void SafeWriter::Append(std::string_view bytes) {
    state_->bytes.append(bytes);
}

Failure SafeWriter::Status() const {
    return KindOf(state_->path) == FileKind::Other ? Failure::NotAFile : Failure::None;
}

Failure SafeWriter::Commit(const std::optional<FileStamp>& expected) {
    if (beforeCommitHook != nullptr) {
        beforeCommitHook(state_->path);
    }
    if (expected && expected->exists && KindOf(state_->path) == FileKind::Missing) {
        return Failure::Changed;
    }
    return ReplaceContent(state_->path, state_->bytes);
}

std::optional<FileStamp> StampOf(const std::string& path) {
    (void)path;
    return std::nullopt;  // not told on Windows: a change by another program is not seen
}

void CleanUpAfterKilledWriters(const std::string& path) {
    (void)path;
}

void SetBeforeCommitHook(void (*hook)(const std::string& path)) {
    beforeCommitHook = hook;
}

}  // namespace platform
