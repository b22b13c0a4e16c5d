// The combat round: who acts when, in every pass, from scripted initiative rolls.
#include <gtest/gtest.h>

#include "common/scripted_dice.h"
#include "dice/combatround.h"
#include "settings/datfiles.h"
#include "settings_fixture.h"

namespace {

// Each case goes straight to RoundActions with fixed totals, so no dice are thrown. Row i of the
// list has reaktion[i] and totals[i], which must therefore be equally long.
TEST(RoundActions, PassesAndTiesFollowTheRules) {
    struct Case {
        const char* what;
        std::vector<std::int16_t> reaktion;
        std::vector<std::optional<long long>> totals;
        // Row, pass and initiative in that pass. In the first case row 1 has 23 and acts at 23, 13
        // and 3, but its 13 comes after row 2's 9, because a pass is finished before the next
        // begins.
        std::vector<Action> order;
    };
    const Case cases[] = {
        {"highest first, then 10 less per pass while above 0",
         {5, 4, 3},
         {14, 23, 9},
         {{1, 1, 23}, {0, 1, 14}, {2, 1, 9}, {1, 2, 13}, {0, 2, 4}, {1, 3, 3}}},
        {"a tie goes to the higher Reaktion, then to the list's order",
         {3, 6, 3, 3},
         {12, 12, 12, 12},
         {{1, 1, 12},
          {0, 1, 12},
          {2, 1, 12},
          {3, 1, 12},
          {1, 2, 2},
          {0, 2, 2},
          {2, 2, 2},
          {3, 2, 2}}},
        {"exactly 10 less leaves nothing: 10 and 20 act once and twice",
         {1, 1},
         {10, 20},
         {{1, 1, 20}, {0, 1, 10}, {1, 2, 10}}},
        {"a total of 0 or below, or none rolled, never acts", {9, 2, 2}, {0, std::nullopt, -3}, {}},
    };
    for (const Case& c : cases) {
        std::vector<Combatant> rows;
        for (std::int16_t reaktion : c.reaktion) {
            // Only the Reaktion matters here, as it breaks ties; the number of dice stays 0
            // because the totals are given.
            rows.push_back({"x", reaktion, 0});
        }
        EXPECT_EQ(RoundActions(rows, c.totals), c.order) << c.what;
    }
}

// Every test starts with a player of Reaktion 5 and two initiative dice, and the expected totals
// rest on that: a throw of 6 and 3 gives 14. The player is row 0, so added combatants start at row
// 1.
class CombatRoundTest : public SettingsFileTest {
protected:
    void SetUp() override {
        SettingsFileTest::SetUp();
        settings.Reaktion = 5;
        settings.Iniwuerfel = 2;
    }
    // Builds a round on the same settings and writer and loads it. A second call within a test
    // stands for a new start of the program.
    CombatRound Fresh() {
        CombatRound round(settings, writer, ',', sink);
        round.Load();
        return round;
    }
    // Adds a combatant by typing into its row, as the window does.
    void AddRow(CombatRound& round, const char* name, const char* reaktion, const char* dice) {
        const auto row = round.Add();
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(row);
        ASSERT_TRUE(round.Change(*row, CombatColumn::Name, name));
        ASSERT_TRUE(round.Change(*row, CombatColumn::Reaktion, reaktion));
        ASSERT_TRUE(round.Change(*row, CombatColumn::Iniwuerfel, dice));
    }
};

TEST_F(CombatRoundTest, RollsEveryoneAsTheInitiativeCommandDoes) {
    CombatRound round = Fresh();
    AddRow(round, "Ork-Ganger", "4", "1");
    AddRow(round, "Magierin", "6", "0");
    ScriptedDice dice;
    dice.throws({6, 3, 5});  // two dice for the player, one for the ganger, none for the mage
    const std::vector<HistoryEntry> entries = round.RollRound();
    // Proves that exactly three dice were thrown: a fourth would set the overrun, and a missing
    // one would leave a value behind.
    EXPECT_TRUE(dice.usedUpExactly());
    ASSERT_EQ(entries.size(), 3U);
    EXPECT_EQ(entries[0].input, "Eigener Charakter, Reaktion 5 + 2 Iniwürfel");
    EXPECT_EQ(entries[0].total, 14);
    EXPECT_EQ(entries[0].dice, (DiceList{6, 3}));  // the initiative dice do not explode
    EXPECT_EQ(entries[1].input, "Ork-Ganger, Reaktion 4 + 1 Iniwürfel");
    EXPECT_EQ(entries[1].total, 9);
    // Without dice the total is the bare Reaktion of 6.
    EXPECT_EQ(entries[2].total, 6);
    for (const HistoryEntry& entry : entries) {
        EXPECT_EQ(entry.kind, RollKind::Initiative);
    }
    EXPECT_EQ(round.TurnText(), "Am Zug: Eigener Charakter, Durchgang 1, Initiative 14");
}

TEST_F(CombatRoundTest, NextStepsThroughTheRoundToItsEnd) {
    CombatRound round = Fresh();
    AddRow(round, "Ork", "4", "1");
    EXPECT_EQ(round.TurnText(), "");
    EXPECT_FALSE(round.Next());  // nothing rolled yet
    ScriptedDice dice;
    dice.throws({6, 6, 2});  // 17 and 6
    (void)round.RollRound();
    // The first turn is up as soon as the round is rolled, so its text is taken before the first
    // Next.
    std::vector<std::string> turns{round.TurnText()};
    // Next also returns true for the step past the last action, which is how the closing text gets
    // into the list; only the call after that returns false. The player's 17 gives a second pass
    // at 7, the ork's 6 gives none.
    while (round.Next()) {
        turns.push_back(round.TurnText());
    }
    EXPECT_EQ(turns,
              (std::vector<std::string>{"Am Zug: Eigener Charakter, Durchgang 1, Initiative 17",
                                        "Am Zug: Ork, Durchgang 1, Initiative 6",
                                        "Am Zug: Eigener Charakter, Durchgang 2, Initiative 7",
                                        "Die Runde ist zu Ende."}));
    EXPECT_FALSE(round.Current());
}

TEST_F(CombatRoundTest, ATotalChangedByHandReordersAndKeepsTheTurn) {
    CombatRound round = Fresh();
    AddRow(round, "Ork", "4", "1");
    AddRow(round, "Troll", "3", "1");
    ScriptedDice dice;
    dice.throws({6, 6, 2, 1});  // 17, 6, 4
    (void)round.RollRound();
    ASSERT_TRUE(round.Next());                                // the ork's turn
    ASSERT_TRUE(round.Change(2, CombatColumn::Total, "25"));  // the troll's wound healed
    // The troll's 25 adds passes at 15 and 5 and puts it ahead of everyone. The ork's action moves
    // from second to third place, so the turn has to follow the action and not its position in the
    // list.
    EXPECT_EQ(
        round.Actions(),
        (std::vector<Action>{{2, 1, 25}, {0, 1, 17}, {1, 1, 6}, {2, 2, 15}, {0, 2, 7}, {2, 3, 5}}));
    EXPECT_EQ(round.TurnText(), "Am Zug: Ork, Durchgang 1, Initiative 6");
    EXPECT_FALSE(round.Change(1, CombatColumn::Total, "viel"));
    EXPECT_EQ(messages.back(),
              std::make_pair(std::string(kNotNumericMessage), std::string("Initiative")));

    round.Remove(2);  // the troll leaves; the ork keeps the turn
    EXPECT_EQ(round.TurnText(), "Am Zug: Ork, Durchgang 1, Initiative 6");
    // The player's 17 in pass 1 is already over, so the turn goes on to the 7 in pass 2 and does
    // not start again at the top.
    round.Remove(1);  // the ork leaves at its turn: the next action comes up
    EXPECT_EQ(round.TurnText(), "Am Zug: Eigener Charakter, Durchgang 2, Initiative 7");
}

TEST_F(CombatRoundTest, CombatantsAreStoredAndThePlayerFollowsTheSettings) {
    {
        // This round ends with the block, so the one built further down can take its combatants
        // only from what was stored.
        CombatRound round = Fresh();
        AddRow(round, "Ork; [Boss]=1", "4", "1");
        AddRow(round, "Troll", "3", "2");
        ASSERT_TRUE(round.Change(0, CombatColumn::Name, "Jack"));
        // The player's own values are the program's, stored in [Initiative].
        ASSERT_TRUE(round.Change(0, CombatColumn::Reaktion, "9"));
        EXPECT_EQ(settings.Reaktion, 9);
        EXPECT_EQ(round.Rows()[0].reaktion, 9);
        EXPECT_FALSE(round.Change(0, CombatColumn::Iniwuerfel, "zwei"));
        EXPECT_EQ(messages.back().second, "Initiativewürfel");
        messages.clear();
        // Refused without a message: messages was cleared just above and is still empty at the end
        // of the test.
        round.Remove(0);  // the player's row stays
        round.Remove(2);
        ASSERT_EQ(round.Rows().size(), 2U);
    }
    // Reaktion, dice, then the name. With the name last, its own semicolon cannot be taken for a
    // separator.
    EXPECT_EQ(InFile("Kampfrunde", "Kaempfer1"), "4;1;Ork; [Boss]=1");
    EXPECT_EQ(InFile("Kampfrunde", "Kaempfer2"), "");
    EXPECT_EQ(InFile("Initiative", "Reaktion"), "9");
    // Differs from the 9 in the file on purpose: the new round has to take the player's values
    // from the settings in memory, while the name Jack comes from what was stored.
    settings.Reaktion = 7;
    CombatRound round = Fresh();
    ASSERT_EQ(round.Rows().size(), 2U);
    EXPECT_EQ(round.Rows()[0].name, "Jack");
    EXPECT_EQ(round.Rows()[0].reaktion, 7);
    EXPECT_EQ(round.Rows()[1].name, "Ork; [Boss]=1");
    settings.Iniwuerfel = 3;
    // A round that is already loaded picks up a changed setting through this call.
    round.SyncPlayer();
    EXPECT_EQ(round.Rows()[0].iniwuerfel, 3);
    EXPECT_TRUE(messages.empty());
}

TEST_F(CombatRoundTest, DamagedCombatantIsSkippedAndKept) {
    // The temporary stream is closed at the end of this statement, so the file is complete before
    // Fresh reads it. The first entry has nothing between its semicolons, where the number of dice
    // belongs.
    std::ofstream(settings.SettingsFile, std::ios::binary)
        << "[Kampfrunde]\nAnzahl=2\nKaempfer1=4;;Kaputt\nKaempfer2=3;1;Ganger\n";
    CombatRound round = Fresh();
    ASSERT_EQ(round.Rows().size(), 2U);
    EXPECT_EQ(round.Rows()[1].name, "Ganger");
    AddRow(round, "Neu", "2", "1");
    // With the ganger gone, Neu moves up to the second key; the first still holds the damaged
    // entry and is passed over.
    round.Remove(1);
    EXPECT_EQ(InFile("Kampfrunde", "Kaempfer1"), "4;;Kaputt");
    EXPECT_EQ(InFile("Kampfrunde", "Kaempfer2"), "2;1;Neu");
}

}  // namespace
