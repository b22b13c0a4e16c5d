#pragma once

// What the window "Proben" does, without the widgets: the player's saved tests, each a name with
// W6, Pool and MW, in the player's order. The first nine are chosen with Alt+1 … Alt+9 in the
// main window. Stored in the section [Proben] of the settings file as "Probe1=6;3;4;Pistole"
// (W6, Pool, MW, then the name, which may hold any character, see EncodeStoredName).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dice/entryfields.h"
#include "settings/storedlist.h"
#include "text/messages.h"

struct Probe {
    std::string name;
    std::int16_t w6 = 0;
    std::int16_t pool = 0;
    std::int16_t mw = 4;
    friend bool operator==(const Probe& a, const Probe& b) {
        return a.name == b.name && a.w6 == b.w6 && a.pool == b.pool && a.mw == b.mw;
    }
};

[[nodiscard]] std::string EncodeProbe(const Probe& probe);
// Empty for a value that is no test: missing parts, a number out of range, a bad escape, no name.
[[nodiscard]] std::optional<Probe> DecodeProbe(std::string_view value);

inline constexpr char kProbenTitle[] = "Proben";

class ProbenTable {
public:
    // Alt+1 … Alt+9.
    static constexpr std::size_t kShortcuts = 9;
    ProbenTable(SettingsWriter& writer, char decimalSeparator, MessageSink showMessage);

    // Reads the stored tests the first time; later calls keep the list as it is.
    void Load();
    [[nodiscard]] const std::vector<Probe>& Entries() const { return entries_; }

    // "Alt+1" for the first test … "Alt+9", the empty text for the others.
    [[nodiscard]] static std::string ShortcutText(std::size_t index);

    // The three Shadowrun fields as the main window holds them after validation.
    [[nodiscard]] std::optional<Probe> FromFields(const EntryFields& fields) const;

    // Each returns false, after telling the player, when the name or number cannot be taken.
    bool Add(const std::string& name, Probe values);
    bool Rename(std::size_t index, const std::string& name);
    // A value typed into the list, read as the main window reads its field.
    bool ChangeValue(std::size_t index, Field field, const std::string& text);
    void Remove(std::size_t index);
    // Swaps the test with its neighbour above (-1) or below (+1); false at the list's end.
    bool Move(std::size_t index, int direction);

    [[nodiscard]] static std::string ValueText(const Probe& probe, Field field);

private:
    [[nodiscard]] std::optional<std::string> AcceptedName(const std::string& name) const {
        return AcceptStoredName(name, showMessage_, kProbenTitle);
    }
    void Store();

    char decimalSeparator_;
    MessageSink showMessage_;
    StoredList stored_;
    std::vector<Probe> entries_;
    bool loaded_ = false;
};
