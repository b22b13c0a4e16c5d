#pragma once

// The history file: every entry of Verlauf also kept on the disk for later evenings, in the
// journal format of dice/history.h. Each copy of the program appends whole lines; from time to
// time one of them cuts the file back to the bounds of RollHistory, under a lock.

#include <cstdint>
#include <string>
#include <vector>

#include "dice/history.h"
#include "platform/platform.h"
#include "settings/programsettings.h"
#include "text/messages.h"

// Where the history file is: beside the settings file of a portable copy, otherwise in the
// user's data folder (beside the settings when the system names none).
[[nodiscard]] std::string HistoryFilePath(const SettingsPlace& place);

// This run's side of the history file. A file that cannot be written is told once, through
// `tell`, with its path and the reason, as for the settings file; the rolls go on, and later
// entries are tried again.
class HistoryFile final : public HistoryStore {
public:
    HistoryFile(std::string path, MessageSink tell);

    void Append(const HistoryEntry& entry) override;
    [[nodiscard]] std::vector<HistoryEntry> ReadEarlier() const override;
    void Clear() override;

    [[nodiscard]] const std::string& path() const { return path_; }
    [[nodiscard]] const std::string& run() const { return run_; }

    // Entries this copy appends before it checks the file against the bounds again: the
    // most by which the file can outgrow them.
    static constexpr std::size_t kCheckEvery = 1000;

private:
    void Failed(platform::Failure failure);
    void CheckBounds();

    std::string path_;
    MessageSink tell_;
    std::string run_;
    bool told_ = false;
    bool checked_ = false;
    std::size_t appendedSinceCheck_ = 0;
    std::size_t diceSinceCheck_ = 0;
    std::uint64_t sizeAtCheck_ = 0;
};
