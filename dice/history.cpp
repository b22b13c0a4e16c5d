#include "dice/history.h"

#include <utility>

#include "dice/odds.h"
#include "text/counted.h"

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

std::string ResultWithThrows(std::int16_t result, bool exploding) {
    std::string text = std::to_string(result);
    if (!exploding || result < 7) {
        return text;
    }
    // A six-sided exploding die shows every throw: sixes, then the throw that stopped it.
    text += " (";
    for (int rest = result; rest > 6; rest -= 6) {
        text += "6+";
    }
    text += std::to_string(result % 6) + ")";
    return text;
}

std::string ResultsText(const DiceList& list, bool exploding, std::size_t limit) {
    std::string text;
    for (std::size_t i = 0; i < list.size() && i < limit; ++i) {
        text += (i > 0 ? ", " : "") + ResultWithThrows(list[i], exploding);
    }
    if (list.size() > limit) {
        text += " … und " + std::to_string(list.size() - limit) + " weitere";
    }
    return text;
}

std::string EntryLine(const HistoryEntry& entry, std::size_t limit) {
    const bool exploding = entry.kind == RollKind::Probe || entry.kind == RollKind::Karma;
    std::string line = "Wurf " + std::to_string(entry.number) + ", " + entry.time + ", " +
                       KindName(entry.kind) + ": " + entry.input;
    if (entry.kind == RollKind::Karma) {
        line += ", zu Wurf " + std::to_string(entry.karmaOf);
    }
    if (entry.kind == RollKind::Initiative) {
        line +=
            " – Würfel: " +
            (entry.dice.empty() ? std::string("keine") : ResultsText(entry.dice, false, limit)) +
            " – Gesamt: " + std::to_string(entry.total);
        return line;
    }
    line += " – " + std::string(entry.kind == RollKind::Sonstige ? "Ergebnisse" : "W6") + ": " +
            (entry.dice.empty() ? std::string("-") : ResultsText(entry.dice, exploding, limit));
    if (exploding) {
        line += " – Pool: " +
                (entry.pool.empty() ? std::string("-") : ResultsText(entry.pool, true, limit));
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
