#pragma once

// The outcome of the last roll as the main window shows it. The panel is the only record of
// that roll: the Karma re-roll reads the earlier success counts back from its texts.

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

    // Switch "Patzer" on, never off. With the Patzer option on a roll botches when the ones
    // (pool dice included) reach the number of W6 dice; with it off only when every die is a one.
    void CheckPatzer(int w6Count, int poolCount, std::int16_t patzerOption);

    // Switch "Nur Poolerfolge" on, never off, when the W6 dice scored no success.
    void CheckPoolOnly();

    // The outcome in a few words, for a screen reader to speak after a roll: "4 Erfolge,
    // 1 Eins, Patzer", or the first results of a free roll or the initiative total.
    [[nodiscard]] std::string Summary() const;

    // Switching never recomputes anything: both views show the same texts.
    void ShowView(bool dividedView) { divided = dividedView; }
};
