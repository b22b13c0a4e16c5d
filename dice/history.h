#pragma once

// Every roll of this run, newest first, for the window "Verlauf": what was rolled, what came
// of it, and how lucky it was. The rolls add their entries; the window only shows them. With a
// store attached (the history file, dice/historyfile.h), every entry is also kept there for
// later evenings, and the entries of earlier runs can be read back beside this run's.

#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dice/wuerfel.h"

enum class RollKind { Probe, Karma, Initiative, Sonstige };

struct HistoryEntry {
    int number = 0;    // counts the rolls of the run from 1
    std::string date;  // "2027-01-03"
    std::string time;  // "20:15:03"
    RollKind kind = RollKind::Probe;
    int mw = 0;         // the target number of a standard or Karma roll
    std::string input;  // "5 W6 + 2 Pool, MW 4"
    DiceList dice;      // sorted, exploding results with all their throws added up
    DiceList pool;
    int successes = -1;  // -1 where the roll counts none (free roll, initiative)
    int ones = -1;
    long long total = 0;  // the initiative total
    bool patzer = false;
    bool poolOnly = false;
    double luck = -1;    // chance of at least these successes; -1 where none is counted
    int karmaOf = 0;     // the roll a Karma roll rolled again
    int karmaTotal = 0;  // the successes of that roll and its Karma rolls so far
};

// Where the entries of every run are kept between runs.
class HistoryStore {
public:
    virtual ~HistoryStore() = default;
    virtual void Append(const HistoryEntry& entry) = 0;
    // The entries of other runs, newest first.
    [[nodiscard]] virtual std::vector<HistoryEntry> ReadEarlier() const = 0;
    virtual void Clear() = 0;
};

class RollHistory {
public:
    // At most this many entries, and this many dice in all; the oldest go first. A long game
    // makes tens of thousands of rolls, and a single roll can hold 65534 dice.
    static constexpr std::size_t kMaxEntries = 10000;
    static constexpr std::size_t kMaxDice = 4 * 1024 * 1024;

    // Numbers the entry and puts it first; an attached store keeps it too.
    const HistoryEntry& Add(HistoryEntry entry);
    // Empties this run's entries, the earlier ones and the store.
    void Clear();

    // Every new entry also goes to `store` (which outlives this history), or nowhere when null.
    void AttachStore(HistoryStore* store) { store_ = store; }
    // Reads the entries of earlier runs from the attached store, once: later calls do nothing.
    // They are kept as far as this run leaves room within the bounds above.
    void LoadEarlier();

    [[nodiscard]] const std::deque<HistoryEntry>& Entries() const { return entries_; }
    // Entries of earlier runs, newest first; empty until LoadEarlier.
    [[nodiscard]] const std::deque<HistoryEntry>& Earlier() const { return earlier_; }
    // The newest standard roll, the one a Karma roll rolls again; null when there is none.
    [[nodiscard]] const HistoryEntry* LastProbe() const;
    [[nodiscard]] std::size_t DiceHeld() const { return diceHeld_; }

private:
    std::deque<HistoryEntry> entries_;
    std::deque<HistoryEntry> earlier_;
    std::size_t diceHeld_ = 0;
    int nextNumber_ = 1;
    HistoryStore* store_ = nullptr;
    bool earlierLoaded_ = false;
};

// Sets the entry's date and time from a moment such as "2027-01-03 20:15:03"; a moment with
// no date ("20:15:03") leaves the date empty.
void StampEntry(HistoryEntry& entry, const std::string& moment);

// "2027-01-03" as the player reads it: "03.01.2027", and as a heading over a day's entries:
// "Sonntag, 3. Januar 2027". A text that is no such date comes back as it is.
[[nodiscard]] std::string GermanDate(const std::string& date);
[[nodiscard]] std::string DayHeading(const std::string& date);

// "Probe", "Karma", "Initiative", "Sonstige".
[[nodiscard]] const char* KindName(RollKind kind);

// One result as the history shows it: "4", or "11 (6+5)" for a die that exploded.
[[nodiscard]] std::string ResultWithThrows(std::int16_t result, bool exploding);

// The results of a group, at most `limit` of them, then "… und 123 weitere".
[[nodiscard]] std::string ResultsText(const DiceList& list, bool exploding,
                                      std::size_t limit = static_cast<std::size_t>(-1));
// The same, added to the end of `text`.
void AppendResultsText(std::string& text, const DiceList& list, bool exploding,
                       std::size_t limit = static_cast<std::size_t>(-1));

// The whole entry on one line of plain German text, as it is copied and saved:
// "Wurf 3, 03.01.2027 20:15:03, Probe: 5 W6 + 2 Pool, MW 4 – W6: 11 (6+5), 4, 3, 2, 1 –
//  Pool: 5, 1 – 3 Erfolge, 1 Eins, Patzer – so viele Erfolge oder mehr: 23,4 %". Without the
// date where a heading over the day's entries gives it.
[[nodiscard]] std::string EntryLine(const HistoryEntry& entry,
                                    std::size_t limit = static_cast<std::size_t>(-1),
                                    bool withDate = true);
// The same, added to the end of `line`.
void AppendEntryLine(std::string& line, const HistoryEntry& entry,
                     std::size_t limit = static_cast<std::size_t>(-1), bool withDate = true);

// The entries' lines, each with its line end, as Verlauf copies and saves them, handed to
// `write` a piece of many lines at a time, so that the whole text is never held at once. Stops
// at the first piece `write` refuses; true when every piece was taken.
bool WriteHistoryLines(const std::vector<const HistoryEntry*>& entries,
                       const std::function<bool(std::string_view)>& write);

// The history file: one line per entry, appended as the rolls come, in UTF-8 text.
//   TD1 <tab> run <tab> number <tab> date <tab> time <tab> kind <tab> mw <tab> input <tab>
//   dice <tab> pool <tab> successes <tab> ones <tab> total <tab> flags <tab> luck <tab>
//   karmaOf <tab> karmaTotal <tab> CRC-32 of everything before this field, in hex
// `run` tells this run's lines from those of earlier runs and of other copies running at
// once. Dice are runs of equal results, "11,5x3,1". Texts escape backslash, tab and line
// breaks, so a line break only ever ends an entry and "TD1<tab>" starts one. A kill can leave
// the end of one line unwritten; the next line is then appended right after the torn piece.
// Reading takes from each line the last "TD1<tab>" whose checksum holds, so the torn piece is
// skipped and the entry after it kept.
inline constexpr char kHistoryFileName[] = "trevask_dice_verlauf.txt";

[[nodiscard]] std::string JournalLine(const HistoryEntry& entry, std::string_view run);

struct StoredEntry {
    std::string run;
    HistoryEntry entry;
    std::string_view line;  // the line as it stands in the bytes read, without its line break
};

// Every whole entry in the file's bytes, oldest first; torn and damaged lines are skipped.
[[nodiscard]] std::vector<StoredEntry> ReadJournal(std::string_view bytes);

// The newest entries that fit the bounds of RollHistory, as the file holds them after a
// compaction; empty when the file is within them already.
[[nodiscard]] std::optional<std::string> CompactedJournal(std::string_view bytes);
