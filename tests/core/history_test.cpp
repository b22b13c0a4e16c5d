// The roll history: what each roll enters, how an entry reads, and what the history holds.
#include <gtest/gtest.h>

#include <vector>

#include "dice/dicetable.h"
#include "dice/history.h"
#include "dice/odds.h"
#include "scripted_source.h"

namespace {

class HistoryTest : public ::testing::Test {
protected:
    RollRules settings;  // as the Options window leaves them
    DiceTable table{[this] { return settings; }, ',',
                    [](const std::string&, const std::string&) {}};
    ScriptedSource source;

    void SetUp() override {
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
    source.Throws({6, 5, 1, 3, /* pool */ 2});
    table.RollCommand();
    source.Throws({4, 6, 2, /* pool */ 5});
    table.KarmaCommand();  // 2 W6 and the pool die failed
    settings.Reaktion = 5;
    settings.Iniwuerfel = 2;
    source.Throws({3, 6});
    table.InitiativeCommand();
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
    EXPECT_NEAR(entries[3].luck, AtLeast(StandardRollOdds(5, 3, 1, 0), 1), 1e-12);
}

TEST_F(HistoryTest, PatzerAndNurPoolerfolgeAreNamed) {
    Fields("2", "0", "4");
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
        EXPECT_EQ(ResultWithThrows(static_cast<std::int16_t>(c.result), c.exploding), c.text);
    }
    EXPECT_EQ(ResultsText({5, 4, 3, 2}, true, 2), "5, 4 … und 2 weitere");
}

TEST(History, HoldsAtMostItsLimitsAndDropsTheOldest) {
    RollHistory history;
    for (int i = 0; i < 10050; ++i) {
        HistoryEntry entry;
        entry.dice = {1, 2};
        history.Add(entry);
    }
    EXPECT_EQ(history.Entries().size(), RollHistory::kMaxEntries);
    EXPECT_EQ(history.Entries().front().number, 10050);
    EXPECT_EQ(history.Entries().back().number, 51);
    EXPECT_EQ(history.DiceHeld(), 2 * RollHistory::kMaxEntries);

    HistoryEntry huge;
    huge.dice.assign(32767, 5);
    huge.pool.assign(32767, 3);
    for (int i = 0; i < 100; ++i) {
        history.Add(huge);
    }
    EXPECT_LE(history.DiceHeld(), RollHistory::kMaxDice);
    EXPECT_EQ(history.Entries().front().number, 10150);
    history.Clear();
    EXPECT_TRUE(history.Entries().empty());
    EXPECT_EQ(history.DiceHeld(), 0u);
}

}  // namespace
