#pragma once

// Every roll of this run, newest first, for the window "Verlauf": what was rolled, what came
// of it, and how lucky it was. The rolls add their entries; the window only shows them.

#include <cstddef>
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dice/wuerfel.h"

enum class RollKind { Probe, Karma, Initiative, Sonstige };

struct HistoryEntry {
    int number = 0;    // counts the rolls of the run from 1
    std::string time;  // "20:15:03", as the window gives it
    RollKind kind = RollKind::Probe;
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

class RollHistory {
public:
    // At most this many entries, and this many dice in all; the oldest go first. A long game
    // makes tens of thousands of rolls, and a single roll can hold 65534 dice.
    static constexpr std::size_t kMaxEntries = 10000;
    static constexpr std::size_t kMaxDice = 4 * 1024 * 1024;

    // Numbers the entry and puts it first.
    const HistoryEntry& Add(HistoryEntry entry);
    void Clear();

    [[nodiscard]] const std::deque<HistoryEntry>& Entries() const { return entries_; }
    // The newest standard roll, the one a Karma roll rolls again; null when there is none.
    [[nodiscard]] const HistoryEntry* LastProbe() const;
    [[nodiscard]] std::size_t DiceHeld() const { return diceHeld_; }

private:
    std::deque<HistoryEntry> entries_;
    std::size_t diceHeld_ = 0;
    int nextNumber_ = 1;
};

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
// "Wurf 3, 20:15:03, Probe: 5 W6 + 2 Pool, MW 4 – W6: 11 (6+5), 4, 3, 2, 1 – Pool: 5, 1 –
//  3 Erfolge, 1 Eins, Patzer – so viele Erfolge oder mehr: 23,4 %"
[[nodiscard]] std::string EntryLine(const HistoryEntry& entry,
                                    std::size_t limit = static_cast<std::size_t>(-1));

// Every entry's line with its line end, as Verlauf saves them, handed to `write` a piece of
// many lines at a time, so that the whole text is never held at once. Stops at the first
// piece `write` refuses; true when every piece was taken.
bool WriteHistoryLines(const std::deque<HistoryEntry>& entries,
                       const std::function<bool(std::string_view)>& write);
// The same for the entries at these places, in this order.
bool WriteHistoryLines(const std::deque<HistoryEntry>& entries,
                       const std::vector<std::size_t>& rows,
                       const std::function<bool(std::string_view)>& write);
