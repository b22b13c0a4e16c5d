#pragma once

// Single keys of the settings file.

#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

// The value of the key, at most 1023 characters; the empty text when the file, the section or
// the key is missing or cannot be read. A UTF-8 file with a byte-order mark reads too, and so
// does a UTF-16 one, with a mark or without (NUL bytes in every other place).
[[nodiscard]] std::string ReadSetting(const std::string& file, std::string_view section,
                                      std::string_view key);

struct WriteResult {
    bool ok = false;
    std::string reason;  // why not, in German for the user, when !ok
    platform::Failure failure = platform::Failure::None;
    explicit operator bool() const { return ok; }
};

// Sets the key and leaves every other byte of the file as it was; creates the file if needed,
// starting from `startContent` (the administrator's defaults). The new content replaces the old
// in one step (platform::SafeWriter), so a crash or a full disk leaves the complete old file.
// Other copies of the program are locked out meanwhile, by whichever name they reach the file,
// so none loses another's key; a lock held for more than 2 s fails the write. A change another
// program makes between the read and the replace is kept: the file is read again and the key set
// in the new content. Succeeds only when the value reads back afterwards; a failure changes
// nothing.
[[nodiscard]] WriteResult WriteSetting(const std::string& file, std::string_view section,
                                       std::string_view key, std::string_view value,
                                       std::string_view startContent = {});

struct SettingChange {
    std::string section;
    std::string key;
    std::string value;
};

// Several keys in one replace, in order, as WriteSetting sets one. `lockWait` bounds the wait
// for another copy that holds the file.
[[nodiscard]] WriteResult WriteSettings(
    const std::string& file, const std::vector<SettingChange>& changes,
    std::string_view startContent = {},
    std::chrono::milliseconds lockWait = std::chrono::milliseconds(2000));

// What the player is told when a file could not be written, in German: what happened.
[[nodiscard]] const char* FailureReason(platform::Failure failure);

// What a settings file may hold at most; a larger one is damaged, read only this far and never
// rewritten, since the rest of it could not be kept.
inline constexpr std::size_t kMaxSettingsFileBytes = 16 * 1024 * 1024;
