/*
 * Appends lines to the journal and replaces it whole through the Win32 file calls. AppendLine and
 * RewriteJournal both hold the lock from LockJournal, taken alone, until they return; the handle
 * is declared first and so is released last, after the file they write is closed. A rewrite fills
 * a second file and moves it over the journal, so the journal is opened only under the lock.
 * Failures come from GetLastError by way of FailureOf.
 */
#include <algorithm>
#include <cwchar>
#include <thread>
#include <utility>

#include "platform/journal.h"
#include "platform/win32_common.h"

namespace platform {

using win32::FailureOf;
using win32::Wide;

namespace {

// Opening never shuts another copy out; the exclusion comes from LockFileEx alone. Without these
// flags a second copy would fail at CreateFileW instead of waiting for its turn.
constexpr DWORD kShareEverything = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

class OwnedHandle {
public:
    explicit OwnedHandle(HANDLE handle) : handle_(handle) {}
    OwnedHandle(OwnedHandle&& other) noexcept
        : handle_(std::exchange(other.handle_, INVALID_HANDLE_VALUE)) {}
    ~OwnedHandle() {
        if (valid()) {
            ::CloseHandle(handle_);
        }
    }
    OwnedHandle(const OwnedHandle&) = delete;
    OwnedHandle& operator=(const OwnedHandle&) = delete;
    OwnedHandle& operator=(OwnedHandle&&) = delete;
    [[nodiscard]] HANDLE get() const { return handle_; }
    // CreateFileW reports failure with INVALID_HANDLE_VALUE, not null, so this is the one value
    // that counts as empty. A handle from a call that fails with null would pass as valid here.
    [[nodiscard]] bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
    // The member is emptied first, so the destructor does not close the handle a second time,
    // whatever CloseHandle returns.
    bool Close() { return ::CloseHandle(std::exchange(handle_, INVALID_HANDLE_VALUE)) != 0; }

private:
    HANDLE handle_;
};

// The lock file beside the journal. Windows drops a lock with its handle, also when the
// process is killed.
OwnedHandle LockJournal(const std::string& path, bool alone, std::chrono::milliseconds wait,
                        Failure& failure) {
    OwnedHandle handle(::CreateFileW(Wide(path + ".lock").c_str(), GENERIC_READ | GENERIC_WRITE,
                                     kShareEverything, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_HIDDEN,
                                     nullptr));
    if (!handle.valid()) {
        failure = FailureOf(::GetLastError());
        return handle;
    }
    // Failing at once instead of blocking in the system is what lets the loop below keep to its
    // deadline.
    const DWORD flags = LOCKFILE_FAIL_IMMEDIATELY | (alone ? LOCKFILE_EXCLUSIVE_LOCK : 0);
    const auto deadline = std::chrono::steady_clock::now() + wait;
    while (true) {
        OVERLAPPED first{};
        // Locks a single byte at offset 0. Windows allows a lock past the end of a file, so the
        // lock file can stay empty. The lock is tried before the clock is read, so a wait of 0
        // still gets one try.
        if (::LockFileEx(handle.get(), flags, 0, 1, 0, &first)) {
            failure = Failure::None;
            return handle;
        }
        if (std::chrono::steady_clock::now() >= deadline) {
            failure = Failure::Locked;
            return OwnedHandle(INVALID_HANDLE_VALUE);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
}

Failure WriteWhole(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD written = 0;
        // WriteFile takes a 32-bit length, so larger content goes out in pieces of at most 1 GiB:
        // 2.5 GiB becomes writes of 1, 1 and 0.5 GiB. Casting the full size instead would cut it
        // off at 32 bits.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
            return FailureOf(::GetLastError());
        }
        bytes.remove_prefix(written);
    }
    return Failure::None;
}

}  // namespace

std::string UserDataDir() {
    return UserSettingsDir();  // %APPDATA%\\Trevask Dice keeps both
}

Failure AppendLine(const std::string& path, std::string_view line, std::chrono::milliseconds wait,
                   std::uint64_t& sizeAfter) {
    Failure failure = Failure::None;
    const OwnedHandle lock = LockJournal(path, true, wait, failure);
    if (!lock.valid()) {
        return failure;
    }
    // With only the right to append, every write goes to the end of the file. The lock is
    // taken alone all the same: Wine, and so perhaps other layers, seek and write in two steps,
    // and two copies appending at once then overwrote each other's lines. One roll's line
    // holds it for a moment only.
    OwnedHandle file(
        ::CreateFileW(Wide(path).c_str(), FILE_APPEND_DATA | FILE_READ_ATTRIBUTES | SYNCHRONIZE,
                      kShareEverything, nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file.valid()) {
        return FailureOf(::GetLastError());
    }
    failure = WriteWhole(file.get(), line);
    if (failure != Failure::None) {
        return failure;
    }
    LARGE_INTEGER size{};
    // A size that cannot be read is given as 0 and does not turn the append into a failure, since
    // the line is already written.
    sizeAfter = ::GetFileSizeEx(file.get(), &size) ? static_cast<std::uint64_t>(size.QuadPart) : 0;
    return file.Close() ? Failure::None : FailureOf(::GetLastError());
}

Failure RewriteJournal(const std::string& path,
                       const std::function<std::optional<std::string>(std::string_view)>& rewrite,
                       std::chrono::milliseconds wait) {
    Failure failure = Failure::None;
    const OwnedHandle lock = LockJournal(path, true, wait, failure);
    if (!lock.valid()) {
        return failure;
    }
    std::string present;
    // A journal that does not exist yet counts as empty, so the callback still runs and can create
    // it. One that exists but cannot be read ends the rewrite here, before its lines could be
    // replaced by content made without them.
    if (KindOf(path) == FileKind::Plain) {
        const auto content = ReadFile(path, static_cast<std::size_t>(-1));
        if (!content) {
            return Failure::Other;
        }
        present = content->bytes;
    }
    // The lock is still held here, so a callback that appends to this journal would wait for its
    // own caller and get Failure::Locked. nullopt ends the call with the journal untouched and no
    // second file made.
    const std::optional<std::string> rewritten = rewrite(present);
    if (!rewritten) {
        return Failure::None;
    }
    const std::string& next = *rewritten;
    // A rewrite killed half-way leaves only this file, which the next one truncates.
    const std::wstring temporary = Wide(path + ".neu");
    {
        // Share mode 0 keeps everyone else from opening the file while it is written. It also
        // means that the handle must be closed before the move or the delete below can work, which
        // the enclosing block ensures on the failure paths too.
        OwnedHandle out(::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                      FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!out.valid()) {
            return FailureOf(::GetLastError());
        }
        failure = WriteWhole(out.get(), next);
        // Flushed before the move, so that the journal's name never passes to content that is
        // still only in the cache.
        if (failure == Failure::None && !::FlushFileBuffers(out.get())) {
            failure = FailureOf(::GetLastError());
        }
        if (failure == Failure::None && !out.Close()) {
            failure = FailureOf(::GetLastError());
        }
    }
    // Write-through makes the call return only once the move has reached the disk, so no separate
    // step for the folder follows.
    if (failure == Failure::None &&
        !::MoveFileExW(temporary.c_str(), Wide(path).c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        failure = FailureOf(::GetLastError());
    }
    if (failure != Failure::None) {
        ::DeleteFileW(temporary.c_str());
    }
    return failure;
}

}  // namespace platform
