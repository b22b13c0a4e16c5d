#include <gtest/gtest.h>

#include "settings/datfiles.h"
#include "settings/options.h"
#include "settings/programsettings.h"
#include "temp_dir.h"

namespace {

class SettingsTest : public ::testing::Test {
protected:
    TempDir dir;
    std::string file = dir.File("trevask_dice.dat");
    ProgramSettings settings;
};

TEST_F(SettingsTest, NoFileGivesStartValues) {
    const StartSettings start = LoadStartSettings(settings, dir.Path(), ',');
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
    WriteBytes(file,
               "[settings]\r\nSplash=1\r\nPATZER=1\r\nResultDivide=1\r\n"
               "[Initiative]\r\nReaktion=6\r\nIniwuerfel=2,5\r\n");
    const StartSettings start = LoadStartSettings(settings, dir.Path() + "/", ',');
    EXPECT_EQ(settings.SettingsFile, file);
    EXPECT_TRUE(start.showSplash);
    EXPECT_TRUE(start.resultDivide);
    EXPECT_EQ(settings.SplashOption, 1);
    EXPECT_EQ(settings.PatzerOption, 1);
    EXPECT_EQ(settings.Reaktion, 6);
    EXPECT_EQ(settings.Iniwuerfel, 2);
}

TEST_F(SettingsTest, OnlyTheTextOneTurnsAFlagOn) {
    for (const char* value : {"0", "yes", "true", "01", "2", " ", "1x"}) {
        WriteBytes(file, std::string("[Settings]\nSplash=") + value + "\nPatzer=" + value + "\n");
        const StartSettings start = LoadStartSettings(settings, dir.Path(), ',');
        EXPECT_FALSE(start.showSplash) << value;
        EXPECT_EQ(settings.PatzerOption, 0) << value;
    }
}

TEST_F(SettingsTest, StoredInitiativeThatIsNoNumberKeepsStartValue) {
    for (const char* value : {"abc", "99999", "1e3", "2.5"}) {
        WriteBytes(file, std::string("[Initiative]\nReaktion=") + value + "\n");
        ProgramSettings fresh;
        (void)LoadStartSettings(fresh, dir.Path(), ',');
        EXPECT_EQ(fresh.Reaktion, 0) << value;
    }
}

TEST_F(SettingsTest, OptionsStoreEachChangeAtOnce) {
    (void)ReadSplashSetting(settings, dir.Path());
    SetPatzerOption(settings, true);
    SetSplashOption(settings, false);
    StoreResultDivide(settings, true);
    EXPECT_EQ(settings.PatzerOption, 1);
    EXPECT_EQ(settings.SplashOption, 0);
    EXPECT_EQ(ReadSetting(file, "Settings", "Patzer"), "1");
    EXPECT_EQ(ReadSetting(file, "Settings", "Splash"), "0");
    EXPECT_EQ(ReadSetting(file, "Settings", "ResultDivide"), "1");

    ProgramSettings restarted;
    const StartSettings start = LoadStartSettings(restarted, dir.Path(), ',');
    EXPECT_EQ(restarted.PatzerOption, 1);
    EXPECT_FALSE(start.showSplash);
    EXPECT_TRUE(start.resultDivide);
}

TEST_F(SettingsTest, InitiativeTextStoresEveryNumberTyped) {
    (void)ReadSplashSetting(settings, dir.Path());
    struct Step {
        const char* text;
        const char* stored;
        int value;
    } const steps[] = {
        {"1", "1", 1},    {"12", "12", 12},  {"", "12", 12},      {"-", "12", 12},
        {"-4", "-4", -4}, {"2,5", "2,5", 2}, {"99999", "2,5", 2}, {"x", "2,5", 2},
    };
    for (const Step& s : steps) {
        InitiativeTextChanged(settings, InitiativeValue::Iniwuerfel, s.text, ',');
        EXPECT_EQ(ReadSetting(file, "Initiative", "Iniwuerfel"), s.stored) << s.text;
        EXPECT_EQ(settings.Iniwuerfel, s.value) << s.text;
    }
    InitiativeTextChanged(settings, InitiativeValue::Reaktion, "5", ',');
    EXPECT_EQ(settings.Reaktion, 5);
    EXPECT_EQ(ReadSetting(file, "Initiative", "Reaktion"), "5");
}

TEST_F(SettingsTest, InitiativeValidationRestoresOrRefuses) {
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
        std::string text = c.text;
        EXPECT_EQ(ValidateInitiativeText(settings, c.which, text, ','), c.accepted) << c.text;
        EXPECT_EQ(text, c.after);
    }
    EXPECT_STREQ(ValidationTitleOf(InitiativeValue::Iniwuerfel), "Initiativewürfel");
    EXPECT_STREQ(ValidationTitleOf(InitiativeValue::Reaktion), "Reaktion");
}

}  // namespace
