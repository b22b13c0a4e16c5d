// The roll history: what each roll enters, how an entry reads, and what the history holds.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "dice/dicetable.h"
#include "dice/history.h"
#include "dice/odds.h"
#include "scripted_source.h"

namespace {

// Plays scripted dice through a DiceTable and compares the lines its history then gives, and
// checks the history's limits and texts on entries built by hand. A fixture test fills the input
// fields, queues the throws for one command and then calls that command, so the order of the
// queued throws decides which die gets which number. EntryLine turns the entries the commands left
// in table.history into text. The later tests leave the table out and call RollHistory,
// ResultsText, AppendResultsText and WriteHistoryLines directly.
class HistoryTest : public ::testing::Test {
protected:
    RollRules settings;  // as the Options window leaves them
    // The lambda reads settings when it is called, so a test may change them between two commands
    // and the next roll goes by the new values.
    DiceTable table{[this] { return settings; }, ',',
                    [](const std::string&, const std::string&) {}};
    ScriptedSource source;

    void SetUp() override {
        // A fixed time keeps the expected lines the same on each run.
        table.SetClock([] { return std::string("20:15:03"); });
    }
    void Fields(const char* w6, const char* pool, const char* mw) {
        table.fields.txtAnzW6 = w6;
        table.fields.txtPool = pool;
        table.fields.txtMW = mw;
    }
};

TEST_F(HistoryTest, EveryKindOfRollIsEnteredNewestFirst) {
    Fields("3", "1", "5");
    // Five throws make three W6 and one pool die: the 6 is thrown again and becomes 6+5 = 11, then
    // come 1 and 3. Against MW 5 only the 11 succeeds, and the entry lists the dice from high to
    // low.
    source.Throws({6, 5, 1, 3, /* pool */ 2});
    table.RollCommand();
    // The failed 1 and 3 become 4 and 6+2 = 8, and the failed pool die becomes 5. That is two new
    // successes, three with the one from Wurf 1, while the odds cover just the three dice thrown
    // again.
    source.Throws({4, 6, 2, /* pool */ 5});
    table.KarmaCommand();  // 2 W6 and the pool die failed
    settings.Reaktion = 5;
    settings.Iniwuerfel = 2;
    // Initiative dice do not explode: the 6 takes no further throw, and the total is 5 + 3 + 6 =
    // 14.
    source.Throws({3, 6});
    table.InitiativeCommand();
    // With no W6 and no pool dice, the same RollCommand enters the free roll from the txtUD fields
    // instead.
    Fields("0", "0", "4");
    table.fields.txtUDSides = "20";
    table.fields.txtUDCount = "2";
    source.Throws({17, 3}, 20);
    table.RollCommand();

    const auto& entries = table.history.Entries();
    ASSERT_EQ(entries.size(), 4u);
    EXPECT_EQ(EntryLine(entries[3]),
              "Wurf 1, 20:15:03, Probe: 3 W6 + 1 Pool, MW 5 – W6: 11 (6+5), 3, 1 – Pool: 2 – "
              "1 Erfolg, 1 Eins – so viele Erfolge oder mehr: " +
                  PercentText(AtLeast(StandardRollOdds(5, 3, 1, 0), 1)));
    EXPECT_EQ(EntryLine(entries[2]),
              "Wurf 2, 20:15:03, Karma: 2 W6 + 1 Pool neu, MW 5, zu Wurf 1 – W6: 8 (6+2), 4 – "
              "Pool: 5 – 2 Erfolge, 0 Einsen – Erfolge insgesamt: 3 – so viele Erfolge oder "
              "mehr: " +
                  PercentText(AtLeast(StandardRollOdds(5, 3, 0, 0), 2)));
    EXPECT_EQ(EntryLine(entries[1]),
              "Wurf 3, 20:15:03, Initiative: Reaktion 5 + 2 Iniwürfel – Würfel: 3, 6 – "
              "Gesamt: 14");
    EXPECT_EQ(EntryLine(entries[0]),
              "Wurf 4, 20:15:03, Sonstige: 2 W20 – Ergebnisse: 17, 3 – Summe 20");
    // The line shows a rounded percentage, so the stored chance is compared on its own.
    EXPECT_NEAR(entries[3].luck, AtLeast(StandardRollOdds(5, 3, 1, 0), 1), 1e-12);
}

TEST_F(HistoryTest, PatzerAndNurPoolerfolgeAreNamed) {
    Fields("2", "0", "4");
    // Two ones out of two dice give the Patzer, and the empty pool reads as a dash. No success at
    // all is still "0 or more", hence 100,0 %.
    source.Throws({1, 1});
    table.RollCommand();
    EXPECT_EQ(EntryLine(table.history.Entries().front()),
              "Wurf 1, 20:15:03, Probe: 2 W6 + 0 Pool, MW 4 – W6: 1, 1 – Pool: - – 0 Erfolge, "
              "2 Einsen, Patzer, Nur Poolerfolge – so viele Erfolge oder mehr: 100,0 %");
}

TEST(History, ThrowsOfExplodingDice) {
    const struct {
        int result;
        bool exploding;
        const char* text;
    } cases[] = {{5, true, "5"},       {11, true, "11 (6+5)"}, {13, true, "13 (6+6+1)"},
                 {7, true, "7 (6+1)"}, {12, false, "12"},      {-3, false, "-3"}};
    for (const auto& c : cases) {
        // An exploding result is taken apart into sixes and a rest, so 13 reads 6+6+1. Without
        // exploding dice, 12 and -3 stay plain numbers.
        EXPECT_EQ(ResultWithThrows(static_cast<std::int16_t>(c.result), c.exploding), c.text);
    }
    // The limit counts the dice shown, so four dice with a limit of 2 leave two to be summed up.
    EXPECT_EQ(ResultsText({5, 4, 3, 2}, true, 2), "5, 4 … und 2 weitere");
}

TEST(History, HoldsAtMostItsLimitsAndDropsTheOldest) {
    RollHistory history;
    for (int i = 0; i < 10050; ++i) {
        HistoryEntry entry;
        entry.dice = {1, 2};
        history.Add(entry);
    }
    // Of 10,050 entries the oldest 50 are gone, which leaves the numbers 51 to 10050.
    EXPECT_EQ(history.Entries().size(), RollHistory::kMaxEntries);
    EXPECT_EQ(history.Entries().front().number, 10050);
    EXPECT_EQ(history.Entries().back().number, 51);
    EXPECT_EQ(history.DiceHeld(), 2 * RollHistory::kMaxEntries);

    HistoryEntry huge;
    // An entry has 65,534 dice in its two lists, so a hundred of them test the limit on dice long
    // before the one on entries.
    huge.dice.assign(32767, 5);
    huge.pool.assign(32767, 3);
    for (int i = 0; i < 100; ++i) {
        history.Add(huge);
    }
    EXPECT_LE(history.DiceHeld(), RollHistory::kMaxDice);
    // Numbers go on from the last one given, 10050 + 100, whatever has been dropped meanwhile.
    EXPECT_EQ(history.Entries().front().number, 10150);
    history.Clear();
    EXPECT_TRUE(history.Entries().empty());
    EXPECT_EQ(history.DiceHeld(), 0u);
}

// Results joined one die at a time, the way a row reads: what the run-by-run text must equal.
std::string JoinedDieByDie(const DiceList& list, bool exploding, std::size_t limit) {
    std::string text;
    for (std::size_t i = 0; i < list.size() && i < limit; ++i) {
        text += (i > 0 ? ", " : "") + ResultWithThrows(list[i], exploding);
    }
    // With a limit of 0 nothing stands before this tail, and the text begins with its space.
    if (list.size() > limit) {
        text += " … und " + std::to_string(list.size() - limit) + " weitere";
    }
    return text;
}

TEST(ResultsText, RunsReadAsEveryDieOneByOne) {
    DiceList longRuns;
    // The runs are 37 times their result long, 2,035 dice in all. The limit of 1000 therefore
    // falls inside the 11s, after 925 dice of 25 and 75 of 11.
    for (int result : {25, 11, 9, 5, 4, 1}) {
        longRuns.insert(longRuns.end(), static_cast<std::size_t>(result) * 37,
                        static_cast<std::int16_t>(result));
    }
    // Limit 3 ends exactly where the run of fives ends, limit 4 cuts the run of fours in two, and
    // the largest size_t stands for no limit.
    const struct {
        DiceList list;
        std::size_t limit;
    } cases[] = {
        {{}, 40},
        {{7}, 40},
        {{7, 7}, 1},
        {{5, 5, 5, 4, 4, 1}, 3},
        {{5, 5, 5, 4, 4, 1}, 4},
        {{13, 13, 7, 7, 7, 3, 1, 1}, 8},
        {{13, 13, 7, 7, 7, 3, 1, 1}, 0},
        {{2, 5, 5, 2, 2}, 40},  // unsorted: equal neighbours only make a run
        {longRuns, static_cast<std::size_t>(-1)},
        {longRuns, 1000},
    };
    for (const auto& c : cases) {
        for (bool exploding : {true, false}) {
            SCOPED_TRACE(std::to_string(c.list.size()) + " dice, limit " + std::to_string(c.limit) +
                         (exploding ? ", exploding" : ""));
            EXPECT_EQ(ResultsText(c.list, exploding, c.limit),
                      JoinedDieByDie(c.list, exploding, c.limit));
            // The appending form must leave the text already there untouched.
            std::string appended = "W6: ";
            AppendResultsText(appended, c.list, exploding, c.limit);
            EXPECT_EQ(appended, "W6: " + JoinedDieByDie(c.list, exploding, c.limit));
        }
    }
}

RollHistory HistoryOf(int entries, std::size_t dice) {
    RollHistory history;
    for (int i = 0; i < entries; ++i) {
        HistoryEntry entry;
        entry.time = "20:15:03";
        entry.input = "W6 und Pool";
        entry.dice.assign(dice, static_cast<std::int16_t>(1 + i % 17));
        entry.pool = {9, 4, 1};
        entry.successes = 2;
        entry.ones = 1;
        history.Add(entry);
    }
    return history;
}

// The pointers lead into the history's own entries, so the history must outlive them and stay
// unchanged while they are used.
std::vector<const HistoryEntry*> All(const RollHistory& history) {
    std::vector<const HistoryEntry*> entries;
    for (const HistoryEntry& entry : history.Entries()) {
        entries.push_back(&entry);
    }
    return entries;
}

TEST(WriteHistoryLines, HandsOnWholeLinesInPiecesThatMakeTheText) {
    for (int entries : {0, 1, 3, 700}) {
        SCOPED_TRACE(std::to_string(entries) + " entries");
        const RollHistory history = HistoryOf(entries, 300);
        std::string expected;
        for (const HistoryEntry& entry : history.Entries()) {
            expected += EntryLine(entry) + "\n";
        }
        std::vector<std::string> pieces;
        // A string_view owns no text, so the pieces are copied before the call returns.
        EXPECT_TRUE(WriteHistoryLines(All(history), [&pieces](std::string_view piece) {
            pieces.emplace_back(piece);
            return true;
        }));
        std::string joined;
        for (const std::string& piece : pieces) {
            // Together with the empty expected text, this means that a history without entries
            // hands on no piece at all.
            EXPECT_FALSE(piece.empty());
            EXPECT_EQ(piece.back(), '\n') << "a piece ends inside a line";
            joined += piece;
        }
        EXPECT_EQ(joined, expected);
        EXPECT_LE(pieces.size(), entries < 700 ? 1u : 100u);
        if (entries == 700) {
            EXPECT_GT(pieces.size(), 1u) << "all 700 lines held at once";
        }
    }
}

TEST(WriteHistoryLines, StopsAtTheFirstRefusedPiece) {
    const RollHistory history = HistoryOf(2000, 300);
    // 700 such entries already take several pieces, so 2,000 would bring further calls if the
    // refusal were ignored.
    int calls = 0;
    EXPECT_FALSE(WriteHistoryLines(All(history), [&calls](std::string_view) {
        ++calls;
        return false;
    }));
    EXPECT_EQ(calls, 1);
}

TEST(WriteHistoryLines, WritesTheChosenRowsInTheirOrder) {
    const RollHistory history = HistoryOf(4, 3);
    const auto& entries = history.Entries();
    // Rows count from the newest entry: of four entries, row 0 is number 4 and row 3 is number 1.
    const auto written = [&entries](const std::vector<std::size_t>& rows) {
        std::string text;
        std::vector<const HistoryEntry*> chosen;
        for (std::size_t row : rows) {
            chosen.push_back(&entries[row]);
        }
        WriteHistoryLines(chosen, [&text](std::string_view piece) {
            text += piece;
            return true;
        });
        return text;
    };
    EXPECT_EQ(written({}), "");
    EXPECT_EQ(written({2}), EntryLine(entries[2]) + "\n");
    EXPECT_EQ(written({0, 1, 3}), EntryLine(entries[0]) + "\n" + EntryLine(entries[1]) + "\n" +
                                      EntryLine(entries[3]) + "\n");
}

}  // namespace
