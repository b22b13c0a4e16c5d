// Saved tests: names of every kind survive the settings file, damaged entries are kept, and
// the list's order is the file's.
#include <gtest/gtest.h>

#include "dice/probentable.h"
#include "settings/datfiles.h"
#include "settings_fixture.h"

namespace {

// Nearly every check of saved state goes through a second table from `Fresh()`, because a table
// that changed only its own memory would otherwise pass.
class ProbenTest : public SettingsFileTest {
protected:
    // The ',' is the decimal separator the table reads with, which is why "2,5" counts as a number
    // in the value test below.
    ProbenTable Fresh() {
        ProbenTable table(writer, ',', sink);
        table.Load();
        return table;
    }
    // Opening the stream drops the old contents, so `bytes` becomes the whole file. Binary mode
    // keeps each "\n" as written, and the temporary stream closes at the end of the statement,
    // before a following `Fresh()` reads the file.
    void WriteFile(const std::string& bytes) {
        std::ofstream(settings.SettingsFile, std::ios::binary) << bytes;
    }
    std::vector<std::string> Names(const ProbenTable& table) {
        std::vector<std::string> names;
        for (const Probe& probe : table.Entries()) {
            names.push_back(probe.name);
        }
        return names;
    }
};

// A percent sign in a name has to be encoded itself: left alone, "%41" would come back as another
// character, and "100 % sicher" would not decode at all.
TEST(StoredName, EveryCharacterALineCanHoldComesBack) {
    const std::string names[] = {"Pistole (Kampfpool)",
                                 "Größe=3; [Kampf] ;",
                                 "100 % sicher",
                                 "Ende mit Leerzeichen  ",
                                 "  vorn Leerzeichen",
                                 "Tab\tund\nZeile",
                                 "\"in Anführungszeichen\"",
                                 "%41 bleibt %41",
                                 "; Kommentar?",
                                 "[Proben]",
                                 "Ä=Ö;Ü[ß]"};
    for (const std::string& name : names) {
        const std::string encoded = EncodeStoredName(name);
        EXPECT_EQ(encoded.find_first_of("\r\n\t"), std::string::npos) << name;
        // `back()` needs a non-empty string, so the list above holds no empty name.
        EXPECT_NE(encoded.back(), ' ') << name;
        EXPECT_EQ(DecodeStoredName(encoded), name) << encoded;
    }
    EXPECT_EQ(EncodeStoredName("Größe=3; [Kampf]"), "Größe=3; [Kampf]");  // readable as it is
    // In order: no digits after the percent sign, one digit, a letter that is no hex digit, and a
    // doubled percent sign, which is not an escape here.
    for (const char* bad : {"50%", "%4", "%G1", "a%%b"}) {
        EXPECT_FALSE(DecodeStoredName(bad)) << bad;
    }
}

TEST_F(ProbenTest, NamesOfEveryKindSurviveTheFile) {
    const std::vector<std::string> names = {"Pistole (Kampfpool)", "Größe=3; [Kampf]",
                                            "100 % ; = [", "Leerzeichen am Ende ", "\"Zitat\""};
    {
        ProbenTable table = Fresh();
        // The W6 count runs from 1 to 5 with the names, so a value that ended up with the wrong
        // name would show.
        std::int16_t w6 = 1;
        for (const std::string& name : names) {
            ASSERT_TRUE(table.Add(name, Probe{{}, w6, 3, 4}));
            ++w6;
        }
    }
    // The order is W6, pool, MW, name. With the name last, semicolons inside it stay harmless as
    // long as only the first three separate values.
    EXPECT_EQ(InFile("Proben", "Probe1"), "1;3;4;Pistole (Kampfpool)");
    EXPECT_EQ(InFile("Proben", "Anzahl"), "5");
    const ProbenTable again = Fresh();
    // The blank at the end of "Leerzeichen am Ende " is gone: the table trims it, although the
    // encoding alone would preserve it.
    EXPECT_EQ(Names(again),
              std::vector<std::string>({"Pistole (Kampfpool)", "Größe=3; [Kampf]", "100 % ; = [",
                                        "Leerzeichen am Ende", "\"Zitat\""}));
    EXPECT_EQ(again.Entries()[4], (Probe{"\"Zitat\"", 5, 3, 4}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(ProbenTest, DamagedEntriesAreSkippedAndKept) {
    WriteFile(
        "[Proben]\nAnzahl=4\nProbe1=6;3;4;Pistole\nProbe2=sechs;3;4;Kaputt\nProbe3=2;0;5;"
        "Wahrnehmung\n"
        "Probe4=1;1;4;Schlecht%ZZ\n[Settings]\nPatzer=1\n");
    // Slot 2 has a W6 count that is no number, slot 4 a name with a broken escape. Only slots 1
    // and 3 reach the list, so list indexes and slot numbers differ from here on.
    ProbenTable table = Fresh();
    EXPECT_EQ(Names(table), std::vector<std::string>({"Pistole", "Wahrnehmung"}));

    // Every change moves the good entries around the damaged slots, never through them.
    table.Remove(0);
    // After the removal the list goes from Wahrnehmung to Wahrnehmung, Heilen, Ausweichen, and the
    // move swaps the last two. Three good entries need a slot beyond 4, since 2 and 4 stay taken.
    ASSERT_TRUE(table.Add("Heilen", Probe{{}, 4, 0, 6}));
    ASSERT_TRUE(table.Add("Ausweichen", Probe{{}, 5, 2, 4}));
    ASSERT_TRUE(table.Move(2, -1));
    const std::string file = FileText();
    EXPECT_NE(file.find("Probe2=sechs;3;4;Kaputt\n"), std::string::npos) << file;
    EXPECT_NE(file.find("Probe4=1;1;4;Schlecht%ZZ\n"), std::string::npos) << file;
    EXPECT_NE(file.find("[Settings]\nPatzer=1\n"), std::string::npos) << file;
    EXPECT_EQ(Names(Fresh()), std::vector<std::string>({"Wahrnehmung", "Ausweichen", "Heilen"}));
}

TEST_F(ProbenTest, DeletingEndsTheListWhereItsEntriesEnd) {
    {
        ProbenTable table = Fresh();
        for (const char* name : {"A", "B", "C"}) {
            ASSERT_TRUE(table.Add(name, Probe{}));
        }
        // The first call removes B and C moves up to index 1, so the same call then removes C.
        table.Remove(1);
        table.Remove(1);
    }
    EXPECT_EQ(InFile("Proben", "Anzahl"), "1");
    // A leftover Probe2 would return on the next load, because entries past "Anzahl" are read too,
    // as the second half of this test shows.
    EXPECT_EQ(InFile("Proben", "Probe2"), "");
    EXPECT_EQ(Names(Fresh()), std::vector<std::string>({"A"}));

    // An entry a player added by hand past "Anzahl" is read, and so never overwritten.
    WriteFile("[Proben]\nAnzahl=1\nProbe1=1;0;4;A\nProbe2=3;0;4;Von Hand\n");
    ProbenTable table = Fresh();
    EXPECT_EQ(Names(table), std::vector<std::string>({"A", "Von Hand"}));
}

TEST_F(ProbenTest, MovesStopAtTheEnds) {
    ProbenTable table = Fresh();
    for (const char* name : {"A", "B", "C"}) {
        ASSERT_TRUE(table.Add(name, Probe{}));
    }
    // A refused move leaves the order alone. The two accepted ones turn A, B, C into B, A, C and
    // then into B, C, A.
    EXPECT_FALSE(table.Move(0, -1));
    EXPECT_FALSE(table.Move(2, +1));
    EXPECT_TRUE(table.Move(0, +1));
    EXPECT_TRUE(table.Move(2, -1));
    EXPECT_EQ(Names(Fresh()), std::vector<std::string>({"B", "C", "A"}));
}

TEST_F(ProbenTest, RefusesWhatCannotBeStored) {
    ProbenTable table = Fresh();
    struct Case {
        std::string name;
        const char* message;
    };
    const Case cases[] = {{"", kNoNameMessage},
                          {"  \t ", kNoNameMessage},
                          {std::string(kMaxStoredNameBytes + 1, 'x'), kNameTooLongMessage}};
    for (const Case& c : cases) {
        // Cleared for each case, so that exactly one message has to come from this refusal.
        messages.clear();
        EXPECT_FALSE(table.Add(c.name, Probe{}));
        ASSERT_EQ(messages.size(), 1U);
        EXPECT_EQ(messages[0], std::make_pair(std::string(c.message), std::string("Proben")));
    }
    EXPECT_TRUE(table.Entries().empty());
    std::string longest;
    // The limit counts bytes, and "ä" takes two in UTF-8. The loop therefore lands exactly on the
    // limit only while that is an even number; an odd one would be overshot by a byte and the name
    // refused.
    while (longest.size() < kMaxStoredNameBytes) {
        longest += "ä";
    }
    ASSERT_TRUE(table.Add(longest, Probe{}));
    EXPECT_EQ(Fresh().Entries().size(), 1U);
}

TEST_F(ProbenTest, ValuesReadAsTheMainWindowsFields) {
    ProbenTable table = Fresh();
    ASSERT_TRUE(table.Add("Probe", Probe{}));
    messages.clear();
    EXPECT_TRUE(table.ChangeValue(0, Field::AnzW6, "2,5"));  // halves to the even neighbour
    EXPECT_TRUE(table.ChangeValue(0, Field::Pool, " 3 "));
    EXPECT_FALSE(table.ChangeValue(0, Field::MW, "fünf"));
    ASSERT_EQ(messages.size(), 1U);
    EXPECT_EQ(messages[0],
              std::make_pair(std::string(kNotNumericMessage), std::string("Mindestwurf")));
    // MW is still 4, the default of `Probe{}`, because the refused text changed nothing.
    EXPECT_EQ(Fresh().Entries()[0], (Probe{"Probe", 2, 3, 4}));

    EntryFields fields;
    fields.txtAnzW6 = "6";
    fields.txtPool = "3,5";
    fields.txtMW = "5";
    // Halves go to the even neighbour here as well: 3,5 becomes 4, where 2,5 became 2 above.
    EXPECT_EQ(table.FromFields(fields), (Probe{"", 6, 4, 5}));
    fields.txtMW = "x";
    EXPECT_FALSE(table.FromFields(fields));
    EXPECT_EQ(ProbenTable::ShortcutText(0), "Alt+1");
    EXPECT_EQ(ProbenTable::ShortcutText(8), "Alt+9");
    // Indexes count from 0, so the tenth entry is the first without a shortcut.
    EXPECT_EQ(ProbenTable::ShortcutText(9), "");
}

}  // namespace
