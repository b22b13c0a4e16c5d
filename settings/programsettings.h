#pragma once

// The in-memory settings. They are read from the settings file only at start; afterwards only
// the Options window changes them, writing the file as it goes.

#include <cstdint>
#include <string>

inline constexpr char kSettingsFileName[] = "trevask_dice.dat";

struct ProgramSettings {
    std::string SettingsFile;  // full path of the settings file
    std::int16_t SplashOption = 0;
    std::int16_t PatzerOption = 0;  // 1: Patzer when the ones reach the number of W6 dice
    std::int16_t Iniwuerfel = 0;    // number of initiative dice
    std::int16_t Reaktion = 0;      // added to the initiative dice
};

// Start-up, first half: fixes SettingsFile in `programDir` and reads "Splash".
// Returns whether the splash window is to be shown.
bool ReadSplashSetting(ProgramSettings& settings, const std::string& programDir);

// Start-up, second half, as the main window loads: "Patzer", "ResultDivide", "Reaktion",
// "Iniwuerfel", in that order. Returns whether the divided result view goes in front.
bool ReadMainWindowSettings(ProgramSettings& settings, char decimalSeparator);

struct StartSettings {
    bool showSplash = false;
    bool resultDivide = false;
};

// Both halves at once.
StartSettings LoadStartSettings(ProgramSettings& settings, const std::string& programDir,
                                char decimalSeparator);
