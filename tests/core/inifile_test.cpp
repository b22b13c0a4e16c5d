/*
 * Checks reading and changing single values in the text of an INI file, without touching a disk.
 * IniLookup takes the whole text and gives back a value, or an empty string where there is none.
 * IniReplace takes the same text and returns a changed copy, or nothing when the section, key or
 * value could not be read back. The two are tied together: after each accepted change the new text
 * goes through IniLookup, which must return exactly the value that was asked for.
 */
#include <gtest/gtest.h>

#include "settings/inifile.h"

namespace {

TEST(IniLookup, ReadsHandEditedFiles) {
    const std::string file =
        "; Trevask Dice\r\n"
        "[Settings]\r\n"
        "Splash=1\r\n"
        "  patzer =  1  \r\n"
        "ResultDivide=\"0\"\r\n"
        "Quoted=' spaced '\r\n"
        "Half=\"open\r\n"
        ";Hidden=1\r\n"
        "NoEquals\r\n"
        "Splash=0\r\n"
        "[ INITIATIVE ]\n"
        "Reaktion=5\r"
        "Iniwuerfel=2\r\n"
        "[Settings]\r\n"
        "Late=1\r\n"
        "[Empty]\r\n"
        "Key=\r\n"
        "[Last]\n"
        "Tail=end";
    // An absent key and a key with an empty value give the same empty result, so a caller cannot
    // tell them apart by it.
    struct Case {
        const char *section, *key, *value;
    } const cases[] = {
        {"Settings", "Splash", "1"},        // the first of duplicate keys
        {"SETTINGS", "Patzer", "1"},        // names match in any letter case, trimmed
        {"Settings", "ResultDivide", "0"},  // outer quotes go
        {"Settings", "Quoted", " spaced "},
        {"Settings", "Half", "\"open"},  // no matching pair
        {"Settings", "Hidden", ""},      // a comment
        {"Settings", "NoEquals", ""},
        {"Initiative", "Reaktion", "5"},  // bare CR and LF line ends
        {"initiative", "iniwuerfel", "2"},
        {"Settings", "Late", ""},  // only the first section of a name counts
        {"Empty", "Key", ""},
        {"Last", "Tail", "end"},  // no line end at the end
        {"Missing", "Splash", ""},
        {"Settings", "Missing", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(IniLookup(file, c.section, c.key), c.value) << c.section << "/" << c.key;
    }
}

TEST(IniLookup, CutsAtNulAndAfter1023Characters) {
    // The length is given because a string built from the bare literal would end at the NUL; 12
    // counts all bytes, including the NUL and the last line end.
    const std::string nul = std::string("[S]\nK=ab\0cd\n", 12);
    EXPECT_EQ(IniLookup(nul, "S", "K"), "ab");
    const std::string longValue(5000, 'x');
    EXPECT_EQ(IniLookup("[S]\nK=" + longValue + "\n", "S", "K"), std::string(1023, 'x'));
    EXPECT_EQ(IniLookup("", "S", "K"), "");
    // Stray bytes before the bracket keep the line from opening section S, and the only key is
    // another byte with K as its value.
    EXPECT_EQ(IniLookup(std::string("\0\xff\x01[S]\n\xfe=K", 10), "S", "K"), "");
}

TEST(IniLookup, SingleByteValuesPassThrough) {
    // These bytes are not valid UTF-8, so any conversion on the way would change or lose them.
    EXPECT_EQ(IniLookup("[S]\nK=\xe4\xf6\xfc\n", "S", "K"), "\xe4\xf6\xfc");
}

struct ReplaceCase {
    const char* name;
    const char* before;
    const char* section;
    const char* key;
    const char* value;
    const char* after;
};

TEST(IniReplace, ChangesOnlyTheKeyLine) {
    // Added lines take the line end the file already uses, and a new file gets CR LF. A new key
    // goes right after the last key of its section, before any comments and blank lines that
    // follow. A replaced line is written afresh: the key keeps its spelling, but the spaces around
    // it and the trailing remark go.
    const ReplaceCase cases[] = {
        {"new file", "", "Settings", "Splash", "0", "[Settings]\r\nSplash=0\r\n"},
        {"replace value", "[Settings]\r\nSplash=1\r\nPatzer=1\r\n", "Settings", "Splash", "0",
         "[Settings]\r\nSplash=0\r\nPatzer=1\r\n"},
        {"replace hand-edited line, keeping the file's spelling", "[settings]\n  SPLASH = 1 ; x\n",
         "Settings", "Splash", "0", "[settings]\nSPLASH=0\n"},
        {"replaced last line gets a line end", "[S]\r\nK=1", "S", "k", "2", "[S]\r\nK=2\r\n"},
        {"new key, last line of another section ended", "[A]\nx=1\n[B]\ny=2", "A", "k", "v",
         "[A]\nx=1\nk=v\n[B]\ny=2\n"},
        {"new key after the last key", "[Settings]\r\nSplash=1\r\n; note\r\n\r\n[Initiative]\r\n",
         "Settings", "Patzer", "1",
         "[Settings]\r\nSplash=1\r\nPatzer=1\r\n; note\r\n\r\n[Initiative]\r\n"},
        {"new key in an empty section", "[Initiative]\n[Settings]\nSplash=0\n", "Initiative",
         "Reaktion", "5", "[Initiative]\nReaktion=5\n[Settings]\nSplash=0\n"},
        {"last line without line end", "[Settings]\nSplash=1", "Settings", "Patzer", "1",
         "[Settings]\nSplash=1\nPatzer=1\n"},
        {"new section at the end", "[Settings]\nSplash=1", "Initiative", "Reaktion", "3",
         "[Settings]\nSplash=1\n[Initiative]\nReaktion=3\n"},
        {"bare CR file", "[Settings]\rSplash=1\r", "Settings", "Patzer", "0",
         "[Settings]\rSplash=1\rPatzer=0\r"},
        {"first of duplicate keys", "[S]\nK=1\nK=2\n", "S", "K", "3", "[S]\nK=3\nK=2\n"},
        {"value trimming would change is quoted", "[S]\n", "S", "K", " a ", "[S]\nK=\" a \"\n"},
        {"value unquoting would change is quoted", "[S]\n", "S", "K", "'a'", "[S]\nK=\"'a'\"\n"},
        {"binary bytes elsewhere stay", "\x01\xff\n[S]\nK=1\n\xfe\n", "S", "K", "2",
         "\x01\xff\n[S]\nK=2\n\xfe\n"},
    };
    for (const ReplaceCase& c : cases) {
        const auto after = IniReplace(c.before, c.section, c.key, c.value);
        // Stops here on a refusal, since the next lines read the optional's content.
        ASSERT_TRUE(after.has_value()) << c.name;
        EXPECT_EQ(*after, c.after) << c.name;
        // Shows that added quotes come off again, and that with duplicate keys the line changed is
        // the one that reading finds.
        EXPECT_EQ(IniLookup(*after, c.section, c.key), c.value) << c.name;
    }
}

TEST(IniReplace, RefusesWhatWouldNotReadBack) {
    struct Case {
        const char *section, *key;
        // A std::string and not a plain pointer, because one value holds a NUL in the middle and
        // must keep its full length of 3.
        std::string value;
    } const cases[] = {
        {"S", "K", "a\nb"},
        {"S", "K", "a\rb"},
        {"S\n", "K", "1"},
        {"S", "K\r", "1"},
        {"S]", "K", "1"},
        {"S", "K=", "1"},
        {"S", "[K", "1"},
        {"S", ";K", "1"},
        {"", "K", "1"},
        {"S", " ", "1"},
        {"S", "K", std::string(1024, 'x')},
        {"S", "K", std::string("a\0b", 3)},
    };
    for (const Case& c : cases) {
        // Section S and key K exist in this text, so a refusal comes from the characters or the
        // length: 1024 is one more than reading returns.
        EXPECT_FALSE(IniReplace("[S]\nK=0\n", c.section, c.key, c.value).has_value())
            << c.section << "/" << c.key;
    }
}

}  // namespace
