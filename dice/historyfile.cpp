/*
 * Keeps each roll as one line in a journal file that several running copies may share, and reads
 * back the lines of other runs. Append writes the line first and then decides, from counters and
 * the file's size, whether CheckBounds should compact the file. The run id made at construction
 * marks this run's lines, so ReadEarlier can leave them out. Failed writes go through one reporter
 * that speaks once per object.
 */
#include "dice/historyfile.h"

#include <chrono>
#include <random>
#include <utility>

#include "platform/journal.h"
#include "settings/datfiles.h"

namespace {

constexpr auto kLockWait = std::chrono::milliseconds(2000);
// Far beyond what 10,000 entries and 4 M dice take; a larger file is read this far.
constexpr std::size_t kMaxHistoryFileBytes = 256u * 1024 * 1024;

std::string NewRunId() {
    // Two copies started in the same second still differ.
    std::random_device device;
    const auto now = std::chrono::system_clock::now().time_since_epoch().count();
    return std::to_string(now) + "-" + std::to_string(device());
}

}  // namespace

// Empty place.defaults selects the settings file's folder; otherwise the user data folder is used,
// with the settings folder as fallback when that comes back empty.
std::string HistoryFilePath(const SettingsPlace& place) {
    const std::string beside = platform::DirectoryOf(place.file);
    std::string dir = place.defaults.empty() ? beside : platform::UserDataDir();
    return platform::JoinPath(dir.empty() ? beside : dir, kHistoryFileName);
}

HistoryFile::HistoryFile(std::string path, MessageSink tell)
    : path_(std::move(path)), tell_(std::move(tell)), run_(NewRunId()) {}

void HistoryFile::Failed(platform::Failure failure) {
    if (!told_ && tell_) {
        told_ = true;
        tell_(
            std::string(kHistoryFileFailedMessage) + "\n\n" + path_ + "\n" + FailureReason(failure),
            kHistoryTitle);
    }
}

void HistoryFile::Append(const HistoryEntry& entry) {
    // Folders are made until the first check has run, so a failure here is tried again with the
    // next entry.
    if (!checked_ && !platform::MakeDirectories(platform::DirectoryOf(path_))) {
        Failed(platform::Failure::FolderNotWritable);
        return;
    }
    std::uint64_t size = 0;
    if (const platform::Failure failure =
            platform::AppendLine(path_, JournalLine(entry, run_), kLockWait, size);
        failure != platform::Failure::None) {
        Failed(failure);
        return;
    }
    // With 1,000,000 bytes at the last check, growth alone brings the next one above 1,165,536: a
    // tenth more plus 65,536.
    ++appendedSinceCheck_;
    diceSinceCheck_ += entry.dice.size() + entry.pool.size();
    // Other copies append too: a file grown well past what this one added is checked as well.
    if (!checked_ || appendedSinceCheck_ >= kCheckEvery ||
        diceSinceCheck_ >= RollHistory::kMaxDice / 10 ||
        size > sizeAtCheck_ + sizeAtCheck_ / 10 + 64 * 1024) {
        CheckBounds();
    }
}

void HistoryFile::CheckBounds() {
    // Starts from the last known size, which stays in force if the callback below never runs.
    std::uint64_t size = sizeAtCheck_;
    const platform::Failure failure = platform::RewriteJournal(
        path_,
        [&size](std::string_view present) {
            std::optional<std::string> compacted = CompactedJournal(present);
            size = compacted ? compacted->size() : present.size();
            return compacted;
        },
        kLockWait);
    // Another copy compacting just now is no failure: the next check comes soon enough.
    if (failure != platform::Failure::None && failure != platform::Failure::Locked) {
        Failed(failure);
    }
    checked_ = true;
    appendedSinceCheck_ = 0;
    diceSinceCheck_ = 0;
    sizeAtCheck_ = size;
}

std::vector<HistoryEntry> HistoryFile::ReadEarlier() const {
    std::vector<HistoryEntry> earlier;
    const auto content = platform::ReadFile(path_, kMaxHistoryFileBytes);
    if (!content) {
        return earlier;
    }
    // Each StoredEntry's line points into content->bytes, so content must outlive this vector.
    std::vector<StoredEntry> stored = ReadJournal(content->bytes);
    // The journal is oldest first; walking it backwards gives the newest-first order HistoryStore
    // promises.
    for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
        if (it->run != run_) {
            earlier.push_back(std::move(it->entry));
        }
    }
    return earlier;
}

void HistoryFile::Clear() {
    // The optional holds an empty text rather than being nullopt, which CompactedJournal uses for
    // a file that needs no change.
    const platform::Failure failure = platform::RewriteJournal(
        path_, [](std::string_view) { return std::optional<std::string>(std::string()); },
        kLockWait);
    if (failure != platform::Failure::None) {
        Failed(failure);
    }
    sizeAtCheck_ = 0;
}
