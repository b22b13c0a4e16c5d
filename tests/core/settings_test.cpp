/*
 * Checks how start-up, the options and statistics tables and the settings writer deal with one
 * settings file. Start-up picks a path and reads the file into a ProgramSettings; the tables
 * change that object at once and hand the text to a SettingsWriter, which stores it while the
 * caller goes on. A test therefore sets the path first, makes its changes, waits with
 * WaitUntilWritten and then looks at the file. Further tests cover where the file lives, what is
 * put back when a field is refused, and what the player is told when the file cannot be written,
 * some of them with a helper process that holds it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <mutex>
#include <thread>

#include "child_process.h"
#include "platform/platform.h"
#include "settings/datfiles.h"
#include "settings/optionstable.h"
#include "settings/programsettings.h"
#include "settings/statstable.h"
#include "temp_dir.h"

#ifdef _WIN32
#include <chrono>
#include <thread>

#include "child_process.h"
#endif

namespace {

// The two answers that the start-up reads return; the other values they find go into the
// ProgramSettings passed in.
struct StartSettings {
    bool showSplash = false;
    bool resultDivide = false;
};

// Start-up as the program does it, with the settings file beside the program in `programDir`.
StartSettings LoadStartSettings(ProgramSettings& settings, const std::string& programDir,
                                char decimalSeparator) {
    StartSettings start;
    // This read has to come first: it is given the place and leaves the file's path in `settings`,
    // while the main window read below gets no path of its own.
    start.showSplash = ReadSplashSetting(settings, ChooseSettingsPlace(programDir, true, {}));
    start.resultDivide = ReadMainWindowSettings(settings, decimalSeparator);
    return start;
}

// Has the whole chain from table to writer to file in a fresh folder, with a list of what the
// player would have been told.
class SettingsTest : public ::testing::Test {
protected:
    // Members are built from top to bottom and destroyed in reverse, so their order matters:
    // `file` comes from `dir`, and the writer and the table use the settings and the messages
    // above them.
    TempDir dir;
    std::string file = dir.File("trevask_dice.dat");
    ProgramSettings settings;
    std::vector<std::pair<std::string, std::string>> messages;
    // The writer is built before any path is known. It works on the shared `settings`, so a path
    // set there later still reaches it.
    SettingsWriter writer{settings, [this](const std::string& text, const std::string& title) {
                              messages.emplace_back(text, title);
                          }};
    // The comma is the decimal separator here, which makes "2,5" a number. The table reports into
    // the same list as the writer, so a test can count the messages of both together.
    OptionsTable options{settings, writer, ',',
                         [this](const std::string& text, const std::string& title) {
                             messages.emplace_back(text, title);
                         }};

    // The writer works beside the caller; what it stores is looked at once it is done.
    bool Written() { return writer.WaitUntilWritten(std::chrono::seconds(60)); }

    // Does the first half of start-up only, for the path it leaves in `settings`. A test needs
    // that path set, by this or by a full start, before it stores a change.
    void StartHere() {
        (void)ReadSplashSetting(settings, ChooseSettingsPlace(dir.Path(), true, {}));
    }
};

TEST_F(SettingsTest, NoFileGivesStartValues) {
    const StartSettings start = LoadStartSettings(settings, dir.Path(), ',');
    // The path is set although no file is there yet, so the first change has a place to go.
    EXPECT_EQ(settings.SettingsFile, file);
    EXPECT_FALSE(start.showSplash);
    EXPECT_FALSE(start.resultDivide);
    EXPECT_EQ(settings.SplashOption, 0);
    EXPECT_EQ(settings.PatzerOption, 0);
    EXPECT_EQ(settings.Reaktion, 0);
    EXPECT_EQ(settings.Iniwuerfel, 0);
    EXPECT_FALSE(std::filesystem::exists(file));  // nothing is written at start
}

TEST_F(SettingsTest, ReadsStoredValues) {
    // Section and key names differ in case from those the program writes ("[settings]", "PATZER"),
    // so the test also holds the lookup to ignoring case.
    WriteBytes(file,
               "[settings]\r\nSplash=1\r\nPATZER=1\r\nResultDivide=1\r\n"
               "[Initiative]\r\nReaktion=6\r\nIniwuerfel=2,5\r\n");
    // The trailing slash must make no difference: the path still has to come out equal to `file`,
    // character for character.
    const StartSettings start = LoadStartSettings(settings, dir.Path() + "/", ',');
    EXPECT_EQ(settings.SettingsFile, file);
    EXPECT_TRUE(start.showSplash);
    EXPECT_TRUE(start.resultDivide);
    EXPECT_EQ(settings.SplashOption, 1);
    EXPECT_EQ(settings.PatzerOption, 1);
    EXPECT_EQ(settings.Reaktion, 6);
    // With the comma as separator "2,5" is a number, and it counts as 2 in memory.
    EXPECT_EQ(settings.Iniwuerfel, 2);
}

TEST_F(SettingsTest, OnlyTheTextOneTurnsAFlagOn) {
    // Looser checks would let some of these through: "01" and "2" are numbers other than zero,
    // "1x" begins with the right character, "yes" and "true" are words for it. The whole text has
    // to be "1".
    for (const char* value : {"0", "yes", "true", "01", "2", " ", "1x"}) {
        WriteBytes(file, std::string("[Settings]\nSplash=") + value + "\nPatzer=" + value + "\n");
        const StartSettings start = LoadStartSettings(settings, dir.Path(), ',');
        EXPECT_FALSE(start.showSplash) << value;
        EXPECT_EQ(settings.PatzerOption, 0) << value;
    }
}

TEST_F(SettingsTest, StoredInitiativeThatIsNoNumberKeepsStartValue) {
    // Each text fails in its own way: no digits, a number above the 16-bit limit of 32767, an
    // exponent, and a point where the separator is a comma.
    for (const char* value : {"abc", "99999", "1e3", "2.5"}) {
        WriteBytes(file, std::string("[Initiative]\nReaktion=") + value + "\n");
        // A new object for each text, because a refused text leaves the value as it was: a number
        // let in by mistake would otherwise still be there in the next round.
        ProgramSettings fresh;
        (void)LoadStartSettings(fresh, dir.Path(), ',');
        EXPECT_EQ(fresh.Reaktion, 0) << value;
    }
}

TEST_F(SettingsTest, OptionsStoreEachChangeAtOnce) {
    StartHere();
    // The box is set before its handler is called, as the handler takes no argument and finds the
    // new state in the field.
    options.chkPatzer = true;
    options.PatzerClicked();
    options.chkSplash = false;
    options.SplashClicked();
    options.chkResultDivide = true;
    options.ResultDivideClicked();
    // Looked at before Written() on purpose: the change counts in memory at once, whether or not
    // the writer has reached the file.
    EXPECT_EQ(settings.PatzerOption, 1);
    EXPECT_EQ(settings.SplashOption, 0);
    ASSERT_TRUE(Written());
    EXPECT_EQ(ReadSetting(file, "Settings", "Patzer"), "1");
    // Switching off stores a "0"; the key is not left out.
    EXPECT_EQ(ReadSetting(file, "Settings", "Splash"), "0");
    EXPECT_EQ(ReadSetting(file, "Settings", "ResultDivide"), "1");

    // A second, empty ProgramSettings can get these values from nowhere but the file, so this
    // shows the full way round.
    ProgramSettings restarted;
    const StartSettings start = LoadStartSettings(restarted, dir.Path(), ',');
    EXPECT_EQ(restarted.PatzerOption, 1);
    EXPECT_FALSE(start.showSplash);
    EXPECT_TRUE(start.resultDivide);
}

TEST_F(SettingsTest, InitiativeTextStoresEveryNumberTyped) {
    StartHere();
    // The rows build on each other and must stay in this order. A text that is no number in range
    // changes nothing, so its row expects what the row before left: after "12" both "" and "-"
    // leave 12, and after "2,5" both "99999" and "x" leave the text "2,5" and the value 2.
    struct Step {
        const char* text;
        const char* stored;
        int value;
    } const steps[] = {
        {"1", "1", 1},    {"12", "12", 12},  {"", "12", 12},      {"-", "12", 12},
        {"-4", "-4", -4}, {"2,5", "2,5", 2}, {"99999", "2,5", 2}, {"x", "2,5", 2},
    };
    for (const Step& s : steps) {
        options.txtIni = s.text;
        options.InitiativeChanged(InitiativeValue::Iniwuerfel);
        // Waiting inside the loop matters: without it the file could still hold the text of the
        // step before.
        ASSERT_TRUE(Written());
        EXPECT_EQ(ReadSetting(file, "Initiative", "Iniwuerfel"), s.stored) << s.text;
        EXPECT_EQ(settings.Iniwuerfel, s.value) << s.text;
    }
    options.txtReaktion = "5";
    // The argument picks the text box, the value and the key together, so this change must end up
    // under Reaktion and leave Iniwuerfel alone.
    options.InitiativeChanged(InitiativeValue::Reaktion);
    EXPECT_EQ(settings.Reaktion, 5);
    ASSERT_TRUE(Written());
    EXPECT_EQ(ReadSetting(file, "Initiative", "Reaktion"), "5");
}

TEST_F(SettingsTest, InitiativeValidationRestoresOrRefuses) {
    // Set in memory and in no file: an emptied field is filled again from the current value, so ""
    // turns into "3" or "-2" below.
    settings.Iniwuerfel = 3;
    settings.Reaktion = -2;
    struct Case {
        InitiativeValue which;
        const char* text;
        bool accepted;
        const char* after;
    } const cases[] = {
        {InitiativeValue::Iniwuerfel, "", true, "3"},
        {InitiativeValue::Reaktion, "", true, "-2"},
        {InitiativeValue::Reaktion, "7", true, "7"},
        {InitiativeValue::Reaktion, "-", false, "-"},
        {InitiativeValue::Iniwuerfel, "40000", false, "40000"},
    };
    for (const Case& c : cases) {
        // Emptied for each row, so the count below is that of this row alone: one message for a
        // refusal, none otherwise.
        messages.clear();
        options.Text(c.which) = c.text;
        EXPECT_EQ(options.ValidateField(c.which), c.accepted) << c.text;
        // A refused text stays in the field as typed; only the empty one is replaced.
        EXPECT_EQ(options.Text(c.which), c.after);
        // The title is the name the player sees, which for Iniwuerfel differs from the key in the
        // file.
        const std::string title =
            c.which == InitiativeValue::Iniwuerfel ? "Initiativewürfel" : "Reaktion";
        EXPECT_EQ(messages.size(), c.accepted ? 0u : 1u) << c.text;
        if (!c.accepted) {
            EXPECT_EQ(messages.front(), std::make_pair(std::string(kNotNumericMessage), title));
        }
    }
}

// Typing on the way to a refused text stores its first digits ("4000" on the way to "40000");
// the refusal puts back the value from when the focus entered, in memory and in the file.
TEST_F(SettingsTest, RefusedInitiativeFieldPutsBackTheValueItWasEnteredWith) {
    StartHere();
    WriteBytes(file, "[Initiative]\nReaktion=6\nIniwuerfel=2\n");
    // The main window read is not run here, so memory is set by hand to what the file holds; both
    // are compared after each refusal.
    settings.Reaktion = 6;
    settings.Iniwuerfel = 2;
    const struct {
        InitiativeValue which;
        const char* typed;  // key by key
        const char* stored;
        int value;
    } cases[] = {
        {InitiativeValue::Reaktion, "40000", "6", 6},
        {InitiativeValue::Iniwuerfel, "3x", "2", 2},
        {InitiativeValue::Reaktion, "-", "6", 6},  // nothing stored on the way
        {InitiativeValue::Iniwuerfel, "-32769", "2", 2},
    };
    for (const auto& c : cases) {
        // Remembers the value that a refusal will put back, so it has to run before the first key
        // changes anything.
        options.FieldEntered(c.which);
        // The handler runs after each key and not once at the end, because what gets stored
        // between two keys is what the refusal has to undo.
        for (const char* end = c.typed; *end != '\0'; ++end) {
            options.Text(c.which).push_back(*end);
            options.InitiativeChanged(c.which);
        }
        EXPECT_FALSE(options.ValidateField(c.which)) << c.typed;
        ASSERT_TRUE(Written());
        // The key name comes from the program's own table, so one check serves both fields.
        EXPECT_EQ(ReadSetting(file, "Initiative", KeyOf(InfoOf(c.which).setting).key), c.stored)
            << c.typed;
        EXPECT_EQ(settings.*InfoOf(c.which).value, c.value) << c.typed;
        EXPECT_EQ(options.Text(c.which), c.typed);  // left for the player to mend
        // Mended, the field is left with the new value.
        options.Text(c.which) = "5";
        options.InitiativeChanged(c.which);
        EXPECT_TRUE(options.ValidateField(c.which));
        EXPECT_EQ(settings.*InfoOf(c.which).value, 5);
        // Entering the field anew and writing the old text back undoes the 5, since the later rows
        // again expect to start from 6 and 2.
        options.FieldEntered(c.which);
        options.Text(c.which) = c.stored;
        options.InitiativeChanged(c.which);
    }
}

// Statistiken's "Reaktion" and "Initiative" are the program's Reaktion and Iniwuerfel.
TEST_F(SettingsTest, StatisticsEditTheInitiativeValuesOfEinstellungen) {
    StartHere();
    // The numbers under [Statistiken] are decoys: a table that read its own section would show 9
    // and 8. Reaktion has to come from [Initiative] as 6, and Iniwuerfel, which is missing there,
    // has to stay at its start value 0.
    WriteBytes(file, "[Initiative]\nReaktion=6\n[Statistiken]\nReaktion=9\nInitiative=8\n");
    (void)ReadMainWindowSettings(settings, ',');
    // Shares `settings` and the writer with the options table, which is how both can edit the same
    // two values.
    StatsTable stats{settings, writer, ',',
                     [this](const std::string& text, const std::string& title) {
                         messages.emplace_back(text, title);
                     }};
    stats.Load();
    const std::size_t reaktion = 6;
    const std::size_t initiative = 9;
    // The positions are fixed numbers, so their names are checked first; if the attributes were
    // reordered, the test would stop here and not go on with the wrong ones.
    ASSERT_EQ(std::string(AttributeOf(reaktion).name), "Reaktion");
    ASSERT_EQ(std::string(AttributeOf(initiative).name), "Initiative");
    EXPECT_EQ(stats.texts[reaktion], "6");
    EXPECT_EQ(stats.texts[initiative], "0");
    EXPECT_EQ(stats.Value(reaktion), 6);

    // The order a window follows: enter the field, change the text, report the change, validate on
    // leaving.
    stats.FieldEntered(initiative);
    stats.texts[initiative] = "3";
    stats.ValueChanged(initiative);
    EXPECT_TRUE(stats.ValidateField(initiative));
    EXPECT_EQ(settings.Iniwuerfel, 3);
    ASSERT_TRUE(Written());
    EXPECT_EQ(ReadSetting(file, "Initiative", "Iniwuerfel"), "3");
    EXPECT_EQ(ReadSetting(file, "Statistiken", "Initiative"), "8");  // an old key, left alone

    // Einstellungen' rules: any 16-bit number, the text stored as typed.
    stats.FieldEntered(reaktion);
    stats.texts[reaktion] = "-2,5";
    stats.ValueChanged(reaktion);
    EXPECT_TRUE(stats.ValidateField(reaktion));
    EXPECT_EQ(settings.Reaktion, -2);
    ASSERT_TRUE(Written());
    // The file keeps the text as typed while memory holds the number, -2 for "-2,5". The two
    // differ on purpose, and the checks below build on it.
    EXPECT_EQ(ReadSetting(file, "Initiative", "Reaktion"), "-2,5");
    EXPECT_EQ(stats.Value(reaktion), -2);

    // A change elsewhere shows at once; a field that shows the value already keeps its text.
    settings.Iniwuerfel = 4;
    // Refreshes both fields from memory. "-2,5" already stands for the -2 held there, so it is not
    // overwritten with "-2"; Iniwuerfel went from 3 to 4, so its text changes.
    stats.ShowInitiative();
    EXPECT_EQ(stats.texts[initiative], "4");
    EXPECT_EQ(stats.texts[reaktion], "-2,5");

    // Refused: the value from entering counts again.
    stats.FieldEntered(reaktion);
    for (const char* typed : {"1", "12", "12x"}) {
        stats.texts[reaktion] = typed;
        stats.ValueChanged(reaktion);
    }
    EXPECT_FALSE(stats.ValidateField(reaktion));
    EXPECT_EQ(settings.Reaktion, -2);
    ASSERT_TRUE(Written());
    // What comes back is the number remembered on entering, not the text: the file held "-2,5"
    // before and has "-2" now.
    EXPECT_EQ(ReadSetting(file, "Initiative", "Reaktion"), "-2");
    EXPECT_EQ(messages.back(),
              std::make_pair(std::string(kNotNumericMessage), std::string("Reaktion")));
}

// An attribute refused after a digit was stored on the way gets its old value back too.
TEST_F(SettingsTest, RefusedAttributePutsBackTheValueItWasEnteredWith) {
    StartHere();
    WriteBytes(file, "[Statistiken]\nStaerke=4\n");
    StatsTable stats{settings, writer, ',', [](const std::string&, const std::string&) {}};
    stats.Load();
    // Position 2 is Staerke, as the key read at the end shows.
    stats.FieldEntered(2);
    for (const char* typed : {"7", "7x"}) {
        stats.texts[2] = typed;
        stats.ValueChanged(2);
    }
    // The "7" was a valid value and was taken; "7x" is refused, and the 4 from entering has to
    // replace that 7 in memory and in the file.
    EXPECT_FALSE(stats.ValidateField(2));
    EXPECT_EQ(stats.Value(2), 4);
    ASSERT_TRUE(Written());
    EXPECT_EQ(ReadSetting(file, "Statistiken", "Staerke"), "4");
}

TEST(SettingsPlace, BesideTheProgramOnlyWhereItsFolderIsWritable) {
    const std::string beside = platform::JoinPath("prog", kSettingsFileName);
    const std::string mine = platform::JoinPath("home", kSettingsFileName);
    const struct {
        bool writable;
        const char* userDir;
        // `defaults` stays empty where `file` is itself the one beside the program, as there is
        // then no second file to start from.
        std::string file, defaults;
    } cases[] = {
        {true, "home", beside, ""},     // a portable copy or a build folder
        {false, "home", mine, beside},  // installed: the user's own file, defaults beside
        {false, "", beside, ""},        // no home at all: the only place there is
    };
    for (const auto& c : cases) {
        const SettingsPlace place = ChooseSettingsPlace("prog", c.writable, c.userDir);
        EXPECT_EQ(place.file, c.file);
        EXPECT_EQ(place.defaults, c.defaults);
    }
}

TEST(SettingsPlace, InstalledProgramUsesTheUserFolderEvenWhereItsFolderIsWritable) {
    TempDir dir;  // writable, as /usr/games is for root
    // Two equal folders mean that the program runs from where it was installed, and then the
    // folder's being writable does not count. The second call below names another folder, so the
    // same `dir` is taken as portable.
    const SettingsPlace installed = SettingsPlaceFor(dir.Path(), dir.Path());
    EXPECT_EQ(installed.file, platform::JoinPath(platform::UserSettingsDir(), kSettingsFileName));
    EXPECT_EQ(installed.defaults, platform::JoinPath(dir.Path(), kSettingsFileName));
    const SettingsPlace portable = SettingsPlaceFor(dir.Path(), "/usr/games");
    EXPECT_EQ(portable.file, platform::JoinPath(dir.Path(), kSettingsFileName));
    EXPECT_EQ(portable.defaults, "");
}

#ifndef _WIN32
TEST(SettingsPlace, UserFolderFollowsTheBaseDirectoryRules) {
    const char* oldConfig = std::getenv("XDG_CONFIG_HOME");
    // Copied at once, because a later setenv may change the text that the pointer leads to. The
    // pointer itself is used afterwards only to tell an unset variable from an empty one.
    const std::string savedConfig = oldConfig != nullptr ? oldConfig : "";
    const char* oldHome = std::getenv("HOME");
    const std::string savedHome = oldHome != nullptr ? oldHome : "";
    ::setenv("HOME", "/home/runner", 1);
    // Only the absolute path is used. The other three rows fall back to .config below HOME, which
    // is why HOME was given a fixed value first.
    const struct {
        const char* config;  // null: unset
        const char* expected;
    } cases[] = {
        {"/xdg/config", "/xdg/config/trevask-dice"},
        {nullptr, "/home/runner/.config/trevask-dice"},
        {"relative/config", "/home/runner/.config/trevask-dice"},  // not absolute: ignored
        {"", "/home/runner/.config/trevask-dice"},
    };
    for (const auto& c : cases) {
        if (c.config != nullptr) {
            ::setenv("XDG_CONFIG_HOME", c.config, 1);
        } else {
            ::unsetenv("XDG_CONFIG_HOME");
        }
        EXPECT_EQ(platform::UserSettingsDir(), c.expected) << (c.config ? c.config : "unset");
    }
    ::setenv("HOME", savedHome.c_str(), 1);
    // A variable that was unset is unset again and not left empty, so later tests in this process
    // find it as it was.
    if (oldConfig != nullptr) {
        ::setenv("XDG_CONFIG_HOME", savedConfig.c_str(), 1);
    } else {
        ::unsetenv("XDG_CONFIG_HOME");
    }
}
#endif

TEST_F(SettingsTest, UserFileStartsFromTheAdministratorsDefaults) {
    const std::string defaults = dir.File("trevask_dice.dat");
    WriteBytes(defaults, "[Settings]\nSplash=1\nPatzer=1\n[Initiative]\nReaktion=4\n");
    // Two levels deep with neither folder there yet, so the first write has to make both.
    const std::string userDir = dir.File("config/trevask-dice");
    // `false` says that the program's folder cannot be written, which makes the user's file the
    // chosen one and the file beside the program its defaults.
    const SettingsPlace place = ChooseSettingsPlace(dir.Path(), false, userDir);
    EXPECT_TRUE(ReadSplashSetting(settings, place));  // read from the defaults
    (void)ReadMainWindowSettings(settings, ',');
    EXPECT_EQ(settings.PatzerOption, 1);
    EXPECT_EQ(settings.Reaktion, 4);
    EXPECT_FALSE(std::filesystem::exists(dir.File("config")));  // nothing made at start

    options.chkSplash = false;
    options.SplashClicked();
    ASSERT_TRUE(Written());
    const std::string userFile = platform::JoinPath(userDir, kSettingsFileName);
    // The first change starts the user's file as a copy of the defaults: Splash went from 1 to 0
    // in its place, and the other lines came along.
    EXPECT_EQ(ReadBytes(userFile), "[Settings]\nSplash=0\nPatzer=1\n[Initiative]\nReaktion=4\n");
    EXPECT_EQ(ReadBytes(defaults), "[Settings]\nSplash=1\nPatzer=1\n[Initiative]\nReaktion=4\n");
    EXPECT_TRUE(messages.empty());
#ifndef _WIN32
    // The mask leaves the nine read, write and search rights; they must come to 0700, a folder for
    // its owner alone.
    EXPECT_EQ(std::filesystem::status(userDir).permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_all);
#endif

    // From now on the user's file counts, also for keys the defaults have and it lacks.
    WriteBytes(defaults, "[Settings]\nResultDivide=1\n");
    ProgramSettings restarted;
    // The same `place` as before. Whether the defaults are used depends on the user's file being
    // there at the time of reading, not on when the place was chosen.
    EXPECT_FALSE(ReadSplashSetting(restarted, place));
    EXPECT_FALSE(ReadMainWindowSettings(restarted, ','));
}

#ifdef _WIN32
TEST_F(SettingsTest, FileThatCannotBeOpenedKeepsTheStartValuesAndIsNeverWrittenOver) {
    const std::string stored = "[Settings]\r\nPatzer=1\r\n[Initiative]\r\nReaktion=5\r\n";
    WriteBytes(file, stored);
    // Another program holds the file open without sharing: it can be neither read nor written.
    ChildProcess holder(HelperProgram("lock_holder"), {file, "60", "unshared"});
    ASSERT_TRUE(holder.started());
    // The helper puts a ".held" file beside the settings file once it has it. The time limit turns
    // a helper that never gets there into a failed test and not an endless wait.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!std::filesystem::exists(file + ".held") &&
           std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    ASSERT_TRUE(std::filesystem::exists(file + ".held"));

    (void)LoadStartSettings(settings, dir.Path(), ',');
    EXPECT_EQ(settings.PatzerOption, 0);
    EXPECT_EQ(settings.Reaktion, 0);
    for (bool on : {true, false}) {
        options.chkPatzer = on;
        options.PatzerClicked();
        EXPECT_EQ(settings.PatzerOption, on ? 1 : 0);  // applies all the same
    }
    EXPECT_FALSE(Written());
    // Two changes failed, yet the player is told one time.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].first, "Die Einstellungen konnten nicht gespeichert werden.\n\n" + file +
                                     "\nDie Datei wird gerade von einem anderen Programm benutzt.");
    // The helper has to go first, since the file cannot even be read while it is held unshared.
    holder.Kill();
    EXPECT_EQ(ReadBytes(file), stored);
}
#endif

TEST_F(SettingsTest, FailedWriteIsToldOnceAndStillApplies) {
    StartHere();
    // This makes writing fail whatever rights the test runs with, so it works for root as well.
    std::filesystem::create_directory(file);  // a folder where the file should be
    for (bool on : {true, false, true}) {
        options.chkPatzer = on;
        options.PatzerClicked();
        EXPECT_EQ(settings.PatzerOption, on ? 1 : 0);
    }
    EXPECT_FALSE(Written());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].second, "Einstellungen");
    EXPECT_EQ(messages[0].first, "Die Einstellungen konnten nicht gespeichert werden.\n\n" + file +
                                     "\nAn ihrer Stelle steht ein Ordner.");
}

// A copy of the program that stopped while it held the settings file.
class HeldFile : public ::testing::Test {
protected:
    TempDir dir;
    std::string file = dir.File("trevask_dice.dat");
    ProgramSettings settings;
    std::mutex mutex;
    std::vector<std::string> told;
    // Declared last, so it is destroyed before the folder that the helper works in.
    std::unique_ptr<ChildProcess> holder;

    MessageSink Sink() {
        return [this](const std::string& text, const std::string&) {
            // The writer works beside the caller, so its messages may arrive while the test reads
            // the list. Each access takes the mutex, and Told() returns a copy that can be used
            // without it.
            std::lock_guard<std::mutex> lock(mutex);
            told.push_back(text);
        };
    }
    std::vector<std::string> Told() {
        std::lock_guard<std::mutex> lock(mutex);
        return told;
    }
    void SetUp() override {
        WriteBytes(file, "[Settings]\nSplash=1\n");
        settings.SettingsFile = file;
        holder = std::make_unique<ChildProcess>(HelperProgram("lock_holder"),
                                                std::vector<std::string>{file, "60"});
        ASSERT_TRUE(holder->started());
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (!std::filesystem::exists(file + ".held") &&
               std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // file that is not held.
        ASSERT_TRUE(std::filesystem::exists(file + ".held")) << "the helper never took the lock";
    }
};

TEST_F(HeldFile, ChangesReturnAtOnceAndAreStoredOnceTheFileIsFree) {
    // Local to the test, so it is gone before the fixture's list and mutex that its sink uses.
    SettingsWriter writer(settings, Sink());
    const auto start = std::chrono::steady_clock::now();
    // True means that the change was taken, not that it is in the file: the file is held at this
    // point.
    EXPECT_TRUE(writer.Write("Settings", "Patzer", "1"));
    EXPECT_TRUE(writer.Write("Settings", "Splash", "0"));
    EXPECT_TRUE(writer.Write("Settings", "Patzer", "0"));  // the newest value wins
    // Each write used to wait 2 s for the file; now none waits for it at all.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::milliseconds(1500));
    // Answered from the waiting changes, as the file has no Patzer line yet.
    EXPECT_EQ(writer.Stored("Settings", "Patzer"), "0");  // what a window that opens reads

    // Returns false once the attempt has failed, so the message about it can be counted right
    // after.
    EXPECT_FALSE(writer.WaitUntilWritten(std::chrono::seconds(30)));
    ASSERT_EQ(Told().size(), 1u);
    EXPECT_NE(Told()[0].find("Die Datei wird gerade von einem anderen Programm benutzt."),
              std::string::npos);
    EXPECT_TRUE(writer.Write("Statistiken", "Magie", "3"));
    EXPECT_FALSE(writer.WaitUntilWritten(std::chrono::seconds(30)));
    EXPECT_EQ(Told().size(), 1u);  // told once
    EXPECT_EQ(ReadBytes(file), "[Settings]\nSplash=1\n");

    holder->Kill();
    // Failed changes stay with the writer. This one sets off a new attempt that brings Patzer,
    // Splash and Magie along with it.
    EXPECT_TRUE(writer.Write("Settings", "ResultDivide", "1"));  // the next change tries all
    ASSERT_TRUE(writer.WaitUntilWritten(std::chrono::seconds(30)));
    // Splash changed in its place, the two new keys follow it in [Settings], and [Statistiken] was
    // added at the end. Patzer appears once, with its last value.
    EXPECT_EQ(ReadBytes(file),
              "[Settings]\nSplash=0\nPatzer=0\nResultDivide=1\n[Statistiken]\nMagie=3\n");
    writer.Finish();
    EXPECT_EQ(Told().size(), 1u);  // nothing lost, nothing more to say
}

TEST_F(HeldFile, AtTheEndWhatWasNotStoredIsNamedAfterTwoSecondsAtMost) {
    SettingsWriter writer(settings, Sink());
    EXPECT_TRUE(writer.Write("Settings", "Patzer", "1"));
    EXPECT_TRUE(writer.Write("Initiative", "Reaktion", "5"));
    const auto start = std::chrono::steady_clock::now();
    writer.Finish();
    const auto waited = std::chrono::steady_clock::now() - start;
    // Finish may try for about two seconds; the limit is far above that so a busy machine does not
    // fail the test.
    EXPECT_LT(waited, std::chrono::seconds(15));  // bounded, never for good
    const std::vector<std::string> messages = Told();
    ASSERT_FALSE(messages.empty());
    const std::string& last = messages.back();
    // rfind with position 0 can match nowhere but at the start, so this asks whether the message
    // begins with the sentence.
    EXPECT_EQ(
        last.rfind("Diese Einstellungen konnten nicht gespeichert werden und gehen verloren:", 0),
        0u)
        << last;
    EXPECT_NE(last.find("[Settings] Patzer=1"), std::string::npos) << last;
    EXPECT_NE(last.find("[Initiative] Reaktion=5"), std::string::npos) << last;
    EXPECT_NE(last.find(file), std::string::npos) << last;
    // One or two: the writer may already have said that the file is in use before Finish adds the
    // list of what is lost.
    EXPECT_LE(messages.size(), 2u);
    EXPECT_FALSE(writer.Write("Settings", "Patzer", "0"));  // after the end, nothing is taken
    EXPECT_EQ(ReadBytes(file), "[Settings]\nSplash=1\n");
}

TEST(SettingsWriterTest, ManyChangesInARowAreAllStoredInOrder) {
    TempDir dir;
    ProgramSettings settings;
    settings.SettingsFile = dir.File("trevask_dice.dat");
    SettingsWriter writer(settings, [](const std::string&, const std::string&) {});
    // 200 values go to 20 keys, ten each. K7 gets 7, 27 and so on up to 187, so the last value for
    // key k is 180 + k; an older one in the file would mean that changes were stored out of order.
    for (int i = 0; i < 200; ++i) {
        ASSERT_TRUE(writer.Write("Statistiken", "K" + std::to_string(i % 20), std::to_string(i)));
    }
    ASSERT_TRUE(writer.WaitUntilWritten(std::chrono::seconds(60)));
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(ReadSetting(settings.SettingsFile, "Statistiken", "K" + std::to_string(k)),
                  std::to_string(180 + k));
    }
    const std::string bytes = ReadBytes(settings.SettingsFile);
    EXPECT_LT(bytes.find("K0="), bytes.find("K19="));  // in the order they first came
}

}  // namespace
