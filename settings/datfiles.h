#pragma once

// Single keys of the settings file.

#include <string>
#include <string_view>

// The value of the key, at most 1023 characters; the empty text when the file, the section or
// the key is missing or cannot be read. A UTF-8 or UTF-16 file with a byte-order mark reads too.
[[nodiscard]] std::string ReadSetting(const std::string& file, std::string_view section,
                                      std::string_view key);

struct WriteResult {
    bool ok = false;
    std::string reason;  // why not, in German for the user, when !ok
    explicit operator bool() const { return ok; }
};

// Sets the key and leaves every other byte of the file as it was; creates the file if needed,
// starting from `startContent` (the administrator's defaults). The new content replaces the old
// in one step, so a crash or a full disk leaves the complete old file. Other writers are locked
// out meanwhile, so none loses another's key; a lock held for more than 2 s fails the write.
// Succeeds only when the value reads back afterwards; a failure changes nothing.
[[nodiscard]] WriteResult WriteSetting(const std::string& file, std::string_view section,
                                       std::string_view key, std::string_view value,
                                       std::string_view startContent = {});

// What a settings file may hold at most; a larger one is damaged, read only this far and never
// rewritten, since the rest of it could not be kept.
inline constexpr std::size_t kMaxSettingsFileBytes = 16 * 1024 * 1024;
