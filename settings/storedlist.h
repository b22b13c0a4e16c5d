#pragma once

// A list the player keeps in one section of the settings file, one entry a key: "Anzahl" and
// "Probe1", "Probe2", … in list order. The list is stored through the same SettingsWriter as
// every other key, one key at a time, and only the keys that change.
//
// An entry that cannot be read is skipped, and its key is never written again: its slot stays
// taken, and the entries around it move through the other slots. So a damaged line a player
// mended by hand, or one from a newer program, is never lost.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "settings/programsettings.h"
#include "settings/settingswriter.h"
#include "text/messages.h"

// A name inside a stored value: "%" and the characters a line cannot keep (control characters,
// a space at the end, which reading trims) become "%XX", everything else stays as it is, so
// "=", ";", "[" and umlauts read back unchanged.
[[nodiscard]] std::string EncodeStoredName(std::string_view name);
// Empty when the text holds a "%" that is not followed by two hex digits.
[[nodiscard]] std::optional<std::string> DecodeStoredName(std::string_view text);

// The value split at its first `count - 1` semicolons; the last part keeps any further ones,
// so a name at the end may hold semicolons. Empty when there are fewer parts.
[[nodiscard]] std::optional<std::vector<std::string_view>> SplitStoredFields(std::string_view value,
                                                                             std::size_t count);

// A whole number as the program writes it: an optional "-" and digits, within 16 bits.
[[nodiscard]] std::optional<std::int16_t> ReadStoredNumber(std::string_view text);

// Bytes of a name, so that a stored value stays within what a read returns.
inline constexpr std::size_t kMaxStoredNameBytes = 200;

// The name trimmed of blanks; empty, after telling the player under `title`, when nothing is
// left of it or it is too long.
[[nodiscard]] std::optional<std::string> AcceptStoredName(std::string_view name,
                                                          const MessageSink& showMessage,
                                                          const char* title);

class StoredList {
public:
    // More slots than this are not read: a list of hundreds is no list a player keeps.
    static constexpr std::size_t kMaxSlots = 500;

    // Reads and writes through `writer`, so that changes still on their way count as stored.
    StoredList(SettingsWriter& writer, std::string section, std::string keyPrefix);

    // Reads every slot and returns the values `readable` accepts, in list order.
    std::vector<std::string> Load(const std::function<bool(const std::string&)>& readable);

    // Stores `values` as the list, in order, past the damaged slots; false when they need more
    // slots than there are.
    bool Store(const std::vector<std::string>& values);

    // How many entries could not be read and are kept as they are.
    [[nodiscard]] std::size_t Damaged() const;
    // How many entries fit beside the damaged ones.
    [[nodiscard]] std::size_t Capacity() const { return kMaxSlots - Damaged(); }

private:
    void Write(const std::string& key, const std::string& value);

    SettingsWriter& writer_;
    std::string section_;
    std::string keyPrefix_;
    std::vector<std::string> slots_;  // what each key holds, as last read or written
    std::vector<bool> damaged_;
    std::size_t count_ = 0;  // the "Anzahl" stored
};
