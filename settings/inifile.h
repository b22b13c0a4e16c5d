#pragma once

// The INI text of the settings file, read and changed the way the Windows profile functions
// do it. Pure functions on the file's bytes, so that the file code around them stays small.
//
// Reading: "[Section]" lines open sections, "key=value" lines hold values; names match without
// regard to ASCII letter case; names and values are trimmed of spaces and tabs; one pair of
// matching outer quotes is taken off a value; ";" starts a comment line; the first of duplicate
// sections or keys wins; CR LF, LF and a bare CR all end a line.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// At most this many characters of a value come back, as from a 1024-character buffer.
inline constexpr std::size_t kMaxValueLength = 1023;

// The value, or the empty text when the section or key is missing. Cut at the first NUL.
[[nodiscard]] std::string IniLookup(std::string_view content, std::string_view section,
                                    std::string_view key);

// The content with the key set: its own line becomes "key=value" with the key spelled as the
// file spells it, a new key goes after the last key of its section, a new section at the end.
// Every other byte stays as it was, except that the last line always ends with a line end.
// Empty when the names or the value cannot be written so that they read back as given
// (line breaks, NUL, "=" in a key, "]" in a section, a value longer than a read returns).
[[nodiscard]] std::optional<std::string> IniReplace(std::string_view content,
                                                    std::string_view section, std::string_view key,
                                                    std::string_view value);
