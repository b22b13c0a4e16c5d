#pragma once

// Single keys of the settings file.

#include <string>
#include <string_view>

// The value of the key, at most 1023 characters; the empty text when the file, the section or
// the key is missing or cannot be read.
[[nodiscard]] std::string ReadSetting(const std::string& file, std::string_view section,
                                      std::string_view key);

// Sets the key and leaves every other byte of the file as it was; creates the file if needed.
// The new content goes to a temporary file beside it that then replaces it in one step, so a
// crash or a full disk leaves the complete old file. Writers in other processes are locked out
// meanwhile, so none loses another's key. Returns false, changing nothing, when the directory
// is missing, the file is read-only or not a plain file, or anything on the way fails.
bool WriteSetting(const std::string& file, std::string_view section, std::string_view key,
                  std::string_view value);
