#include "dice/history.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <utility>

#include "dice/odds.h"
#include "text/counted.h"
#include "text/repeated.h"

const HistoryEntry& RollHistory::Add(HistoryEntry entry) {
    entry.number = nextNumber_++;
    diceHeld_ += entry.dice.size() + entry.pool.size();
    entries_.push_front(std::move(entry));
    while (entries_.size() > kMaxEntries || (diceHeld_ > kMaxDice && entries_.size() > 1)) {
        diceHeld_ -= entries_.back().dice.size() + entries_.back().pool.size();
        entries_.pop_back();
    }
    return entries_.front();
}

void RollHistory::Clear() {
    entries_.clear();
    diceHeld_ = 0;
}

const HistoryEntry* RollHistory::LastProbe() const {
    for (const HistoryEntry& entry : entries_) {
        if (entry.kind == RollKind::Probe) {
            return &entry;
        }
    }
    return nullptr;
}

const char* KindName(RollKind kind) {
    switch (kind) {
        case RollKind::Probe:
            return "Probe";
        case RollKind::Karma:
            return "Karma";
        case RollKind::Initiative:
            return "Initiative";
        case RollKind::Sonstige:
            break;
    }
    return "Sonstige";
}

namespace {

std::size_t Digits(int value) {
    std::size_t digits = value < 0 ? 2 : 1;
    for (value = value < 0 ? -(value / 10) : value / 10; value > 0; value /= 10) {
        ++digits;
    }
    return digits;
}

// An exploding six-sided result of 7 or more shows its throws: that many sixes, then the rest.
bool ShowsThrows(std::int16_t result, bool exploding) {
    return exploding && result >= 7;
}

std::size_t SixesOf(std::int16_t result) {
    return static_cast<std::size_t>((result - 1) / 6);
}

// The length of ResultWithThrows(result, exploding).
std::size_t ItemLength(std::int16_t result, bool exploding) {
    return Digits(result) + (ShowsThrows(result, exploding) ? 4 + 2 * SixesOf(result) : 0);
}

// Writes ResultWithThrows(result, exploding) at `out`; returns its end.
char* WriteItem(char* out, std::int16_t result, bool exploding) {
    out = std::to_chars(out, out + 8, result).ptr;
    if (ShowsThrows(result, exploding)) {
        *out++ = ' ';
        *out++ = '(';
        out = WriteRepeated(out, "6+", 2, SixesOf(result));
        *out++ = static_cast<char>('0' + result % 6);
        *out++ = ')';
    }
    return out;
}

}  // namespace

std::string ResultWithThrows(std::int16_t result, bool exploding) {
    std::string text(ItemLength(result, exploding), '\0');
    WriteItem(text.data(), result, exploding);
    return text;
}

void AppendResultsText(std::string& text, const DiceList& list, bool exploding, std::size_t limit) {
    // Sorted lists are long runs of equal results: each run's text is written once and then
    // copied, into room made once for the whole group.
    ResultRuns runs;
    runs.reserve(32);  // more than most rolls have distinct results
    const std::size_t shown = std::min(limit, list.size());
    std::size_t size = 0;
    for (std::size_t i = 0; i < shown;) {
        std::size_t end = i + 1;
        while (end < shown && list[end] == list[i]) {
            ++end;
        }
        runs.push_back({list[i], static_cast<int>(end - i)});
        size += (2 + ItemLength(list[i], exploding)) * (end - i);
        i = end;
    }
    if (size > 0) {
        const std::size_t at = text.size();
        text.resize(at + size - 2);  // no separator before the first result
        char* out = text.data() + at;
        for (const ResultRun& run : runs) {
            auto count = static_cast<std::size_t>(run.count);
            if (out == text.data() + at) {
                out = WriteItem(out, run.result, exploding);
                --count;
            }
            if (count > 0) {
                char* const item = out;
                *out++ = ',';
                *out++ = ' ';
                out = WriteItem(out, run.result, exploding);
                out = WriteRepeated(out, item, static_cast<std::size_t>(out - item), count - 1);
            }
        }
    }
    if (list.size() > limit) {
        text += " … und " + std::to_string(list.size() - limit) + " weitere";
    }
}

std::string ResultsText(const DiceList& list, bool exploding, std::size_t limit) {
    std::string text;
    AppendResultsText(text, list, exploding, limit);
    return text;
}

namespace {

// A group's results, or `none` for a group without dice.
void AppendGroup(std::string& line, const DiceList& list, bool exploding, std::size_t limit,
                 const char* none) {
    if (list.empty()) {
        line += none;
    } else {
        AppendResultsText(line, list, exploding, limit);
    }
}

}  // namespace

std::string EntryLine(const HistoryEntry& entry, std::size_t limit) {
    const bool exploding = entry.kind == RollKind::Probe || entry.kind == RollKind::Karma;
    std::string line = "Wurf " + std::to_string(entry.number) + ", " + entry.time + ", " +
                       KindName(entry.kind) + ": " + entry.input;
    if (entry.kind == RollKind::Karma) {
        line += ", zu Wurf " + std::to_string(entry.karmaOf);
    }
    if (entry.kind == RollKind::Initiative) {
        line += " – Würfel: ";
        AppendGroup(line, entry.dice, false, limit, "keine");
        line += " – Gesamt: " + std::to_string(entry.total);
        return line;
    }
    line += entry.kind == RollKind::Sonstige ? " – Ergebnisse: " : " – W6: ";
    AppendGroup(line, entry.dice, exploding, limit, "-");
    if (exploding) {
        line += " – Pool: ";
        AppendGroup(line, entry.pool, true, limit, "-");
    }
    if (entry.successes >= 0) {
        line += " – " + Counted(entry.successes, "Erfolg", "Erfolge") + ", " +
                Counted(entry.ones, "Eins", "Einsen");
    }
    if (entry.patzer) {
        line += ", Patzer";
    }
    if (entry.poolOnly) {
        line += ", Nur Poolerfolge";
    }
    if (entry.kind == RollKind::Karma) {
        line += " – Erfolge insgesamt: " + std::to_string(entry.karmaTotal);
    }
    if (entry.luck >= 0) {
        line += " – so viele Erfolge oder mehr: " + PercentText(entry.luck);
    }
    return line;
}

namespace {

// The lines of entries[row(0)], entries[row(1)] ... in pieces, each line with its line end.
template <typename Row>
bool WriteLines(const std::deque<HistoryEntry>& entries, std::size_t rows, Row row,
                const std::function<bool(std::string_view)>& write) {
    // About a quarter of a megabyte at a time: few writes, and little held at once.
    constexpr std::size_t kChunk = 256 * 1024;
    std::string chunk;
    for (std::size_t i = 0; i < rows; ++i) {
        chunk += EntryLine(entries[row(i)]);
        chunk += '\n';
        if (chunk.size() >= kChunk) {
            if (!write(chunk)) {
                return false;
            }
            chunk.clear();
        }
    }
    return chunk.empty() || write(chunk);
}

}  // namespace

bool WriteHistoryLines(const std::deque<HistoryEntry>& entries,
                       const std::function<bool(std::string_view)>& write) {
    return WriteLines(
        entries, entries.size(), [](std::size_t i) { return i; }, write);
}

bool WriteHistoryLines(const std::deque<HistoryEntry>& entries,
                       const std::vector<std::size_t>& rows,
                       const std::function<bool(std::string_view)>& write) {
    return WriteLines(
        entries, rows.size(), [&rows](std::size_t i) { return rows[i]; }, write);
}
