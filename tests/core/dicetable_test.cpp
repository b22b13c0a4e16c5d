/*
 * Drives a dice table through its commands and checks the text it leaves in the input fields, the
 * result panel, the history and the message list. A test fills the fields, scripts the throws,
 * runs one command and reads the panel back. RollCommand picks between a standard W6 roll and a
 * free roll. KarmaCommand then builds on what the last roll left behind, so order matters within a
 * test. Fields hold text as a user would type it, so defaults, rounding and refusals are tested
 * through strings.
 */
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "dice/dicetable.h"
#include "scripted_source.h"

namespace {

using Message = std::pair<std::string, std::string>;

// A table with a German decimal comma whose messages are collected instead of shown.
class DiceTableTest : public ::testing::Test {
protected:
    // The table gets a function returning these rules, not the rules themselves, so a test can
    // change them after the table is built.
    RollRules settings;  // as the Options window leaves them
    DiceTable table{[this] { return settings; }, ',',
                    [this](const std::string& text, const std::string& title) {
                        // `messages` is declared after `table` and so is constructed later; this
                        // callback may only run once the whole fixture exists.
                        messages.emplace_back(text, title);
                    }};
    std::vector<Message> messages;
    ScriptedSource source;

    // Sides and count default to "0", which leaves no free roll to fall back on unless a test asks
    // for one.
    void SetFields(const char* w6, const char* pool, const char* mw, const char* sides = "0",
                   const char* count = "0") {
        table.fields.txtAnzW6 = w6;
        table.fields.txtPool = pool;
        table.fields.txtMW = mw;
        table.fields.txtUDSides = sides;
        table.fields.txtUDCount = count;
    }
};

TEST_F(DiceTableTest, RollCommandRollsStandardAndEnablesKarma) {
    SetFields("3", "2", "5");
    // A six is thrown again and added: 6 + 1 gives the 7, so three dice use up four throws.
    // Against a minimum of 5, the 7 and the pool's 5 are the two successes.
    source.Throws({6, 1, 4, 2, /* pool */ 5, 3});
    table.RollCommand();
    EXPECT_EQ(table.panel.lblResultsDice, "7, 4, 2");
    EXPECT_EQ(table.panel.lblResultsPool, "5, 3");
    EXPECT_EQ(table.panel.lblResultsTotal, "7, 5, 4, 3, 2");
    EXPECT_EQ(table.panel.lblSuccessTotal, "2");
    EXPECT_TRUE(table.fields.KarmaEnabled);
    EXPECT_TRUE(messages.empty());
}

TEST_F(DiceTableTest, RollCommandWithEmptyW6FieldOnlyClears) {
    table.panel.lblResultsTotal = "old";
    table.panel.lblFailure = true;
    // 20 and 4 would make a valid free roll, but an empty W6 field ends the command before that
    // choice, without a message. A "0" there behaves differently.
    SetFields("", "2", "4", "20", "4");
    table.RollCommand();
    EXPECT_EQ(table.panel.lblResultsTotal, "");
    EXPECT_FALSE(table.panel.lblFailure);
    EXPECT_FALSE(table.fields.KarmaEnabled);
    EXPECT_TRUE(messages.empty());
}

TEST_F(DiceTableTest, RollCommandFallsThroughToFreeRoll) {
    table.fields.KarmaEnabled = true;
    SetFields("0", "0", "4", "20", "4");
    // Four dice use exactly four throws: the 20 is the highest face, yet it is not thrown again as
    // a six is in a standard roll.
    source.Throws({13, 2, 20, 7}, 20);
    table.RollCommand();
    EXPECT_EQ(table.panel.lblResultsDice, "20, 13, 7, 2");
    EXPECT_EQ(table.panel.lblResultsTotal, "20, 13, 7, 2");
    EXPECT_EQ(table.panel.lblSuccessTotal, "");
    EXPECT_EQ(table.panel.lblOnesTotal, "");
    EXPECT_TRUE(table.fields.KarmaEnabled);  // a free roll leaves Karma as it was
}

TEST_F(DiceTableTest, RollCommandWithNoCountTellsTheUser) {
    // Pool dice alone do not start a standard roll. With W6 at 0 the three pool dice are ignored,
    // and the free roll has a count of 0.
    SetFields("0", "3", "4", "6", "0");
    table.RollCommand();
    EXPECT_EQ(messages, (std::vector<Message>{{kNoDiceMessage, kNoDiceTitle}}));
    EXPECT_EQ(table.panel.lblResultsTotal, "");
}

TEST_F(DiceTableTest, CountThatRoundsToZeroStillRollsStandard) {
    settings.PatzerOption = 1;
    // The choice of roll looks at the value before rounding: 0,4 is not zero, so the standard roll
    // runs with 0 normal dice and 2 pool dice (6 + 1 = 7, and 3).
    SetFields("0,4", "2", "4");
    source.Throws({6, 1, 3});
    table.RollCommand();
    EXPECT_EQ(table.panel.lblResultsDice, "");
    EXPECT_EQ(table.panel.lblSuccessDice, "0");
    EXPECT_EQ(table.panel.lblResultsTotal, "7, 3");
    EXPECT_TRUE(table.panel.lblNoDiceSuccess);
    EXPECT_TRUE(table.panel.lblFailure);
    EXPECT_TRUE(table.fields.KarmaEnabled);
}

TEST_F(DiceTableTest, RollCommandPutsDefaultsIntoEmptyFields) {
    SetFields("2", "", "");
    source.Throws({4, 3});
    table.RollCommand();
    EXPECT_EQ(table.fields.txtPool, "0");
    EXPECT_EQ(table.fields.txtMW, "4");
    EXPECT_EQ(table.panel.lblSuccessDice, "1");

    // A count of 0 ends the free roll before the sides are looked at, so only the count gets its
    // default written back.
    SetFields("0", "0", "4", "", "");
    table.RollCommand();  // count defaults to 0: nothing to roll
    EXPECT_EQ(table.fields.txtUDCount, "0");
    EXPECT_EQ(table.fields.txtUDSides, "");  // never read
    EXPECT_EQ(messages.back().first, kNoDiceMessage);
}

TEST_F(DiceTableTest, CommandsRefuseTextsThatAreNoNumber) {
    // Exponents, hex, a decimal point and values above 32767 are all refused. The rows that test
    // count and sides need W6 at 0, or the command would not reach those fields.
    struct Case {
        const char *w6, *pool, *mw, *sides, *count, *title;
    } const cases[] = {
        {"x", "0", "4", "0", "0", "Anzahl Würfel"},
        {"3", "--5", "4", "0", "0", "Anzahl Poolwürfel"},
        {"3", "0", "1e9", "0", "0", "Mindestwurf"},
        {"0", "0", "4", "0", "0x10", "Anzahl Würfel"},
        {"0", "0", "4", "6.5", "2", "Anzahl Seiten"},
        {"32768", "0", "4", "0", "0", "Anzahl Würfel"},
    };
    for (const Case& c : cases) {
        messages.clear();
        SetFields(c.w6, c.pool, c.mw, c.sides, c.count);
        table.RollCommand();
        EXPECT_EQ(messages, (std::vector<Message>{{kNotNumericMessage, c.title}})) << c.title;
        EXPECT_EQ(table.panel.lblResultsTotal, "");
        EXPECT_FALSE(table.fields.KarmaEnabled);
    }
    messages.clear();
    SetFields("3", "x", "4");
    // KarmaEnabled is false here, as the loop has just checked, yet the command still reads the
    // fields: the flag does not stop a direct call.
    table.KarmaCommand();
    EXPECT_EQ(messages, (std::vector<Message>{{kNotNumericMessage, "Anzahl Poolwürfel"}}));
}

TEST_F(DiceTableTest, KarmaRerollsTheFailuresUntilAllSucceed) {
    SetFields("5", "0", "4");
    source.Throws({5, 4, 6, 1, 2, 3});  // 7, 5, 4, 3, 2: 3 successes
    table.RollCommand();
    table.panel.lblFailure = true;

    // Only the 5 - 3 = 2 failed dice are rolled. The panel then lists just the new throws, while
    // successes add up: 3 + 1 = 4.
    source.Throws({1, 5});
    table.KarmaCommand();
    EXPECT_FALSE(table.panel.lblFailure);
    EXPECT_EQ(table.panel.lblResultsDice, "5, 1");
    EXPECT_EQ(table.panel.lblSuccessDice, "4");
    EXPECT_EQ(table.panel.lblSuccessTotal, "4");
    EXPECT_EQ(table.panel.lblOnesTotal, "1");
    EXPECT_TRUE(table.fields.KarmaEnabled);

    source.Throws({4});  // 5 - 4 successes: one die left
    table.KarmaCommand();
    EXPECT_EQ(table.panel.lblResultsDice, "4");
    EXPECT_EQ(table.panel.lblSuccessTotal, "5");

    // With 5 - 5 = 0 dice left nothing is thrown, and the panel keeps its totals.
    table.KarmaCommand();
    EXPECT_EQ(messages, (std::vector<Message>{{kAllSuccessesMessage, kKarmaTitle}}));
    EXPECT_EQ(table.panel.lblSuccessTotal, "5");
}

// Leeren empties the history, not the panel: Karma still rolls the last roll again and names it.
TEST_F(DiceTableTest, KarmaAfterTheHistoryWasEmptiedNamesTheRollItRollsAgain) {
    // A minimum of 9 is only reachable by throwing a six again, so both rolls with it have no
    // success and Karma later rolls both dice.
    SetFields("2", "0", "9");
    source.Throws({1, 2});
    table.RollCommand();  // roll 1
    source.Throws({3});
    SetFields("0", "0", "4", "6", "1");
    table.RollCommand();  // roll 2, a free roll
    SetFields("2", "0", "9");
    source.Throws({4, 5});
    table.RollCommand();  // roll 3
    table.history.Clear();
    source.Throws({6, 3, 2});
    table.KarmaCommand();
    // Must be an ASSERT, since front() on an empty list is undefined. Numbering goes on after
    // Clear, so the new entry is 4 and still points to roll 3.
    ASSERT_EQ(table.history.Entries().size(), 1u);
    EXPECT_EQ(table.history.Entries().front().number, 4);
    EXPECT_EQ(table.history.Entries().front().karmaOf, 3);
}

TEST_F(DiceTableTest, KarmaNeverRollsANegativeCount) {
    table.panel.lblSuccessDice = "3";
    table.panel.lblSuccessPool = "0";
    table.panel.lblSuccessTotal = "3";
    SetFields("1", "3", "4");  // the menu lowered W6 to 1 after 3 successes
    // 1 - 3 normal dice counts as 0, not -2, and is not taken off the pool: all three pool dice
    // roll, and the 5 raises the total to 3 + 1 = 4.
    source.Throws({5, 2, 1});
    table.KarmaCommand();
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(table.panel.lblResultsPool, "5, 2, 1");
    EXPECT_EQ(table.panel.lblSuccessDice, "3");
    EXPECT_EQ(table.panel.lblSuccessTotal, "4");

    SetFields("1", "0", "4");
    table.panel.lblSuccessPool = "0";
    table.KarmaCommand();
    EXPECT_EQ(messages.back().first, kAllSuccessesMessage);
}

TEST_F(DiceTableTest, InitiativeDisablesKarmaAndClears) {
    settings.Reaktion = 5;
    settings.Iniwuerfel = 2;
    table.fields.KarmaEnabled = true;
    table.panel.lblSuccessTotal = "4";
    table.panel.lblFailure = true;
    // Here a six is not thrown again: 5 + 6 + 2 = 13.
    source.Throws({6, 2});
    table.InitiativeCommand();
    EXPECT_FALSE(table.fields.KarmaEnabled);
    EXPECT_EQ(table.panel.lblResultsTotal, "13");
    EXPECT_EQ(table.panel.lblResultsDice, "13");
    EXPECT_EQ(table.panel.lblSuccessTotal, "");
    EXPECT_FALSE(table.panel.lblFailure);
}

TEST_F(DiceTableTest, EnteringAFieldEmptiesItAndResetsTheOtherFamily) {
    for (Field field : kAllFields) {
        // Every value differs from its default, so a field that was not reset would show.
        SetFields("3", "2", "6", "20", "4");
        table.fields.KarmaEnabled = true;
        table.FieldEntered(field);
        EXPECT_FALSE(table.fields.KarmaEnabled);
        EXPECT_EQ(table.fields.Text(field), "");
        if (InfoOf(field).family == FieldFamily::Shadowrun) {
            EXPECT_EQ(table.fields.txtUDSides, "0");
            EXPECT_EQ(table.fields.txtUDCount, "0");
        } else {
            EXPECT_EQ(table.fields.txtAnzW6, "0");
            EXPECT_EQ(table.fields.txtPool, "0");
            EXPECT_EQ(table.fields.txtMW, "4");
        }
    }
}

TEST_F(DiceTableTest, ValidationFillsDefaultsAndRefusesNonNumbers) {
    struct Case {
        Field field;
        const char* text;
        bool accepted;
        const char* after;
    } const cases[] = {
        {Field::MW, "", true, "4"},
        {Field::Pool, "", true, "0"},
        {Field::AnzW6, "", true, "0"},
        {Field::UDSides, "", true, "0"},
        {Field::MW, "7", true, "7"},
        {Field::MW, "2,5", true, "2,5"},
        {Field::MW, "a", false, "a"},
        {Field::Pool, "-", false, "-"},
        {Field::UDCount, "5.5", false, "5.5"},
    };
    for (const Case& c : cases) {
        messages.clear();
        // Refused text must stay as typed, and accepted text such as "2,5" is not rounded; only an
        // empty field is rewritten.
        table.fields.Text(c.field) = c.text;
        EXPECT_EQ(table.ValidateField(c.field), c.accepted) << c.text;
        EXPECT_EQ(table.fields.Text(c.field), c.after);
        if (!c.accepted) {
            EXPECT_EQ(
                messages,
                (std::vector<Message>{{kNotNumericMessage, InfoOf(c.field).validationTitle}}));
        } else {
            EXPECT_TRUE(messages.empty());
        }
    }
}

TEST_F(DiceTableTest, QuickButtonsAddOrReset) {
    // Index 0 sets the field to 0, even MW, whose default is 4. The other indexes used add their
    // own number, capped at 32767: 32765 + 1 + 5 stops there.
    struct Case {
        Field field;
        const char* before;
        std::vector<int> clicks;
        const char* after;
    } const cases[] = {
        {Field::AnzW6, "3", {2, 2}, "7"},           {Field::MW, "4", {0}, "0"},
        {Field::Pool, "2,5", {1}, "3,5"},           {Field::UDSides, "0", {5, 5, 5, 5, 1}, "21"},
        {Field::UDCount, "32765", {1, 5}, "32767"}, {Field::AnzW6, "-3", {1}, "-2"},
        {Field::AnzW6, "32766,5", {1}, "32767"},
    };
    for (const Case& c : cases) {
        SetFields("1", "1", "5", "8", "8");
        table.fields.Text(c.field) = c.before;
        for (int index : c.clicks) {
            // Set again before each click, so that every single click is shown to switch Karma
            // off.
            table.fields.KarmaEnabled = true;
            table.QuickButton(c.field, index);
            EXPECT_FALSE(table.fields.KarmaEnabled);
        }
        EXPECT_EQ(table.fields.Text(c.field), c.after);
        const bool shadowrun = InfoOf(c.field).family == FieldFamily::Shadowrun;
        // A click resets the other family to its defaults but leaves the remaining fields of its
        // own family alone, hence the 8 and the 5.
        EXPECT_EQ(table.fields.txtUDCount, shadowrun                   ? "0"
                                           : c.field == Field::UDCount ? c.after
                                                                       : "8");
        EXPECT_EQ(table.fields.txtMW, shadowrun ? (c.field == Field::MW ? c.after : "5") : "4");
    }
}

TEST_F(DiceTableTest, MenuSetsOnlyItsFieldAndKeepsKarma) {
    SetFields("1", "1", "5", "8", "8");
    table.fields.KarmaEnabled = true;
    // Items count from 0 but the values do not: W6 and pool give index + 1, MW gives index + 2, so
    // index 8 sets 10. Unlike a quick button, the menu does not reset the free-roll fields.
    table.MenuItem(MenuGroup::W6, 2);
    table.MenuItem(MenuGroup::W6Pool, 1);
    table.MenuItem(MenuGroup::MW, 8);
    EXPECT_EQ(table.fields.txtAnzW6, "3");
    EXPECT_EQ(table.fields.txtPool, "2");
    EXPECT_EQ(table.fields.txtMW, "10");
    EXPECT_EQ(table.fields.txtUDSides, "8");
    EXPECT_TRUE(table.fields.KarmaEnabled);
}

}  // namespace
