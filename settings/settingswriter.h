#pragma once

// Stores single settings the moment they change, without making the windows wait for the disk:
// a change is handed to one writer thread, which writes the changes in order, the newest value
// of a key winning, and drops none. A setting that cannot be stored still applies until the
// program ends; the player is told once per run, so a read-only place does not lose every change
// in silence, nor bury the player in messages. Changes still unwritten when the program ends are
// named once more then.

#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "settings/datfiles.h"
#include "settings/programsettings.h"
#include "text/messages.h"

class SettingsWriter {
public:
    // Runs a function on the thread of the windows, later; the messages are shown through it.
    // Without one they are shown on the writer's thread.
    using Post = std::function<void(std::function<void()>)>;

    SettingsWriter(const ProgramSettings& settings, MessageSink showMessage, Post post = {});
    ~SettingsWriter();
    SettingsWriter(const SettingsWriter&) = delete;
    SettingsWriter& operator=(const SettingsWriter&) = delete;

    // Hands the key to the writer and returns at once. A name or a value that the file cannot
    // hold is refused (and told) here; false then.
    bool Write(std::string_view section, std::string_view key, std::string_view value);
    bool Write(Setting setting, std::string_view value) {
        return Write(KeyOf(setting).section, KeyOf(setting).key, value);
    }

    // The value as stored, or as it will be once the writer gets to it.
    [[nodiscard]] std::string Stored(std::string_view section, std::string_view key) const;

    // Waits at most `wait` until the writer has tried every change handed to it; true when
    // each of them is stored.
    bool WaitUntilWritten(std::chrono::milliseconds wait);

    // The end of the program: waits at most 2 s for the writer, then tells what was not stored.
    // Later changes are not stored.
    void Finish();

private:
    void Run();
    void Tell(std::string text);
    WriteResult WriteBatch(const std::vector<SettingChange>& batch);

    const ProgramSettings& settings_;
    MessageSink showMessage_;
    Post post_;

    mutable std::mutex mutex_;
    std::condition_variable changed_;  // a new change, or the end
    std::condition_variable idle_;     // the writer has tried all it has
    std::vector<SettingChange> pending_;
    bool fresh_ = false;     // changes came since the last try
    bool busy_ = false;      // the writer is writing
    bool stopping_ = false;  // the program ends: no more waiting for the lock
    bool finished_ = false;
    bool told_ = false;
    std::string lastReason_;
    std::chrono::steady_clock::time_point finishBy_{};
    std::thread thread_;
};
