#pragma once

// The outcome of the last roll as the main window shows it. The panel is the only record of
// that roll: the Karma re-roll reads the earlier success counts back from its texts, through
// the readers below, which are the only place that reads a panel text as a number.

#include <cstdint>
#include <string>

struct ResultPanel {
    std::string lblResultsDice;  // W6 results, an initiative total or a free roll
    std::string lblSuccessDice;
    std::string lblOnesDice;
    std::string lblResultsPool;
    std::string lblSuccessPool;
    std::string lblOnesPool;
    std::string lblResultsTotal;  // W6 and pool together, an initiative total or a free roll
    std::string lblSuccessTotal;
    std::string lblOnesTotal;

    bool lblFailure = false;        // "Patzer"
    bool lblNoDiceSuccess = false;  // "Nur Poolerfolge"
    bool divided = false;           // which of the two views is in front

    void ClearResults();

    // The counts the texts show; an empty text (a free roll, a cleared panel) counts 0.
    [[nodiscard]] long long SuccessDice() const;
    [[nodiscard]] long long SuccessPool() const;
    [[nodiscard]] long long SuccessTotal() const;
    [[nodiscard]] long long OnesTotal() const;
    // The initiative total an initiative roll writes into lblResultsTotal.
    [[nodiscard]] long long InitiativeTotal() const;
    // Whether the last roll counted successes and ones: a standard or a Karma roll.
    [[nodiscard]] bool HasCounts() const { return !lblOnesTotal.empty(); }

    // Switch "Patzer" on, never off, when the ones reach PatzerOnes.
    void CheckPatzer(int w6Count, int poolCount, std::int16_t patzerOption);

    // Switch "Nur Poolerfolge" on, never off, when the W6 dice scored no success.
    void CheckPoolOnly();

    // The outcome in a few words, for a screen reader to speak after a roll: "4 Erfolge,
    // 1 Eins, Patzer", or the first results of a free roll or the initiative total.
    [[nodiscard]] std::string Summary() const;

    // Switching never recomputes anything: both views show the same texts.
    void ShowView(bool dividedView) { divided = dividedView; }
};

// The Patzer rule: the ones that make a roll a botch. With the Patzer option on, as many as
// there are W6 dice (ones among the pool dice count too); with it off, every die rolled. No
// roll shows more ones than dice, so "at least" this many is the rule either way.
[[nodiscard]] int PatzerOnes(int w6Count, int poolCount, std::int16_t patzerOption);
