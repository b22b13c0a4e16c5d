/*
 * Queues setting changes from the windows and writes them on a thread of its own. Write puts a
 * change into pending_ and sets fresh_; Run copies the queue, writes the copy without holding the
 * mutex and then removes what got stored. A failed change stays queued until another change or
 * Finish sets fresh_ again. The mutex guards the queue, the flags, lastReason_ and finishBy_, and
 * is released before file work and messages. The thread has to be joined before the object goes,
 * so the destructor runs Finish.
 */
#include "settings/settingswriter.h"

#include <algorithm>
#include <utility>

#include "platform/platform.h"
#include "settings/inifile.h"

namespace {

// The lock is tried in short turns, so that the end of the program is not held up by a copy
// that stopped while holding the file.
constexpr std::chrono::milliseconds kLockTurn{200};
constexpr std::chrono::milliseconds kLockWait{2000};
constexpr std::chrono::milliseconds kFinishWait{2000};

bool SameKey(const SettingChange& change, std::string_view section, std::string_view key) {
    return change.section == section && change.key == key;
}

}  // namespace

SettingsWriter::SettingsWriter(const ProgramSettings& settings, MessageSink showMessage, Post post)
    : settings_(settings), showMessage_(std::move(showMessage)), post_(std::move(post)) {
    thread_ = std::thread([this] { Run(); });
}

SettingsWriter::~SettingsWriter() {
    Finish();
}

bool SettingsWriter::Write(std::string_view section, std::string_view key, std::string_view value) {
    // A trial replacement in an empty text shows whether the section, key and value can be stored
    // at all, before anything is queued.
    if (!IniReplace({}, section, key, value)) {
        std::string text = std::string(kSaveFailedMessage) + "\n\n" + settings_.SettingsFile +
                           "\nDer Name oder der Wert lässt sich so nicht speichern.";
        bool tell = false;
        {
            std::lock_guard<std::mutex> lock(mutex_);
            tell = !std::exchange(told_, true);
        }
        if (tell) {
            showMessage_(text, kSaveFailedTitle);  // on the caller's thread, the windows' one
        }
        return false;
    }
    std::lock_guard<std::mutex> lock(mutex_);
    if (finished_) {
        return false;
    }
    const auto same = std::find_if(pending_.begin(), pending_.end(), [&](const SettingChange& c) {
        return SameKey(c, section, key);
    });
    // A queued key gets its new value in place: typing 12 quickly queues 1, then turns that entry
    // into 12, and one write may do for both.
    if (same != pending_.end()) {
        same->value = std::string(value);
    } else {
        pending_.push_back({std::string(section), std::string(key), std::string(value)});
    }
    fresh_ = true;
    changed_.notify_one();
    return true;
}

std::string SettingsWriter::Stored(std::string_view section, std::string_view key) const {
    {
        std::lock_guard<std::mutex> lock(mutex_);
        // The queue is asked first: a change stays in it until its write has succeeded, so a value
        // is not missed between queue and file.
        for (const SettingChange& change : pending_) {
            if (SameKey(change, section, key)) {
                return change.value;
            }
        }
    }
    return ReadStoredSetting(settings_, section, key);
}

bool SettingsWriter::WaitUntilWritten(std::chrono::milliseconds wait) {
    std::unique_lock<std::mutex> lock(mutex_);
    idle_.wait_for(lock, wait, [this] { return !busy_ && !fresh_; });
    // Having tried is not having stored: a failed write leaves its changes in pending_, and the
    // answer is then false.
    return pending_.empty() && !busy_;
}

WriteResult SettingsWriter::WriteBatch(const std::vector<SettingChange>& batch) {
    std::string startContent;
    if (!settings_.DefaultsFile.empty()) {
        // The user's own folder is made by the first write, never at start.
        (void)platform::MakeDirectories(platform::DirectoryOf(settings_.SettingsFile));
        if (platform::KindOf(settings_.SettingsFile) == platform::FileKind::Missing) {
            if (const auto defaults =
                    platform::ReadFile(settings_.DefaultsFile, kMaxSettingsFileBytes);
                defaults && defaults->complete) {
                startContent = defaults->bytes;
            }
        }
    }
    const auto start = std::chrono::steady_clock::now();
    while (true) {
        WriteResult result = WriteSettings(settings_.SettingsFile, batch, startContent, kLockTurn);
        if (result || result.failure != platform::Failure::Locked) {
            return result;
        }
        std::lock_guard<std::mutex> lock(mutex_);
        const auto now = std::chrono::steady_clock::now();
        // With turns of 200 ms, a locked file is given up after about 2 s, or at the first turn
        // that ends past finishBy_ once the program is ending. Other failures have returned above
        // at once.
        if (now - start >= kLockWait || (stopping_ && now >= finishBy_)) {
            return result;
        }
    }
}

void SettingsWriter::Run() {
    std::unique_lock<std::mutex> lock(mutex_);
    while (true) {
        changed_.wait(lock, [this] { return fresh_ || stopping_; });
        if (!fresh_) {
            return;  // the end, and nothing new to try
        }
        // Cleared under the same lock that covers the copy below: a Write during the disk work
        // sets it again and so causes another round.
        fresh_ = false;
        busy_ = true;
        const std::vector<SettingChange> batch = pending_;
        lock.unlock();
        const WriteResult result = WriteBatch(batch);
        lock.lock();
        if (result) {
            // What was written leaves the queue; a newer value that came meanwhile stays.
            pending_.erase(
                std::remove_if(
                    pending_.begin(), pending_.end(),
                    [&](const SettingChange& c) {
                        return std::any_of(batch.begin(), batch.end(), [&](const SettingChange& w) {
                            return SameKey(c, w.section, w.key) && c.value == w.value;
                        });
                    }),
                pending_.end());
        } else {
            // Kept for the next change or the end, which try again.
            lastReason_ = result.reason;
            if (!told_) {
                told_ = true;
                lock.unlock();
                Tell(std::string(kSaveFailedMessage) + "\n\n" + settings_.SettingsFile + "\n" +
                     result.reason);
                lock.lock();
            }
        }
        busy_ = false;
        idle_.notify_all();
    }
}

void SettingsWriter::Tell(std::string text) {
    if (post_) {
        // The posted function owns copies of the sink and the text, so it can run after this
        // object is gone.
        post_([sink = showMessage_, text = std::move(text)] { sink(text, kSaveFailedTitle); });
    } else {
        showMessage_(text, kSaveFailedTitle);
    }
}

void SettingsWriter::Finish() {
    std::unique_lock<std::mutex> lock(mutex_);
    if (finished_) {
        return;
    }
    // From here Write queues nothing more, and a second call, such as the destructor's after an
    // explicit Finish, returns above.
    finished_ = true;
    // Ends one lock turn early: 2000 - 200 = 1800 ms of waiting, plus a last turn of up to 200 ms,
    // comes to about 2 s.
    finishBy_ = std::chrono::steady_clock::now() + kFinishWait - kLockTurn;
    if (!pending_.empty()) {
        fresh_ = true;  // one more try for what failed before
    }
    stopping_ = true;
    changed_.notify_one();
    idle_.wait_until(lock, finishBy_, [this] { return !busy_ && !fresh_; });
    const std::vector<SettingChange> lost = pending_;
    const std::string reason = lastReason_;
    lock.unlock();
    thread_.join();  // at most one turn of the lock more
    if (lost.empty()) {
        return;
    }
    std::string text = kNotSavedAtEndMessage;
    for (const SettingChange& change : lost) {
        text += "\n[" + change.section + "] " + change.key + "=" + change.value;
    }
    text += "\n\n" + settings_.SettingsFile;
    if (!reason.empty()) {
        text += "\n" + reason;
    }
    showMessage_(text, kSaveFailedTitle);
}
