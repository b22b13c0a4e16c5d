#pragma once

// The in-memory settings. They are read from the settings file only at start; afterwards only
// the Options window changes them, writing the file as it goes.

#include <cstdint>
#include <string>
#include <string_view>

inline constexpr char kSettingsFileName[] = "trevask_dice.dat";

struct ProgramSettings {
    std::string SettingsFile;  // full path of the settings file, where every write goes
    // The file beside the program when SettingsFile is the user's own: an administrator's
    // defaults, read until the user's file exists and copied into it by its first write.
    std::string DefaultsFile;
    std::int16_t SplashOption = 0;
    std::int16_t PatzerOption = 0;  // 1: Patzer when the ones reach the number of W6 dice
    std::int16_t Iniwuerfel = 0;    // number of initiative dice
    std::int16_t Reaktion = 0;      // added to the initiative dice
};

// The five stored settings and where each lives in the settings file: the one table that the
// reading at start and the Options window's writing both use.
enum class Setting { Splash, Patzer, ResultDivide, Iniwuerfel, Reaktion };

struct SettingKey {
    const char* section;
    const char* key;
};

[[nodiscard]] const SettingKey& KeyOf(Setting setting);

struct SettingsPlace {
    std::string file;
    std::string defaults;  // empty when the file lies beside the program
};

// Beside the program when its folder takes new files (a portable copy, a build folder);
// otherwise in the user's own folder `userDir`, with the file beside the program as defaults.
// With no user folder known the file stays beside the program.
[[nodiscard]] SettingsPlace ChooseSettingsPlace(const std::string& programDir,
                                                bool programDirWritable,
                                                const std::string& userDir);

// The place for this program on this system. `installedDir` is where installing puts the
// program: there its folder never counts as writable, so that root running the installed
// program does not write into a system folder.
[[nodiscard]] SettingsPlace SettingsPlaceFor(const std::string& programDir,
                                             const std::string& installedDir);

// Start-up, first half: fixes where the settings file is and reads "Splash".
// Returns whether the splash window is to be shown.
bool ReadSplashSetting(ProgramSettings& settings, const SettingsPlace& place);

// Start-up, second half, as the main window loads: "Patzer", "ResultDivide", "Reaktion",
// "Iniwuerfel", in that order. Returns whether the divided result view goes in front.
bool ReadMainWindowSettings(ProgramSettings& settings, char decimalSeparator);

// A stored value as the program reads it: from the settings file, or from the administrator's
// defaults while the user has no file of their own.
[[nodiscard]] std::string ReadStoredSetting(const ProgramSettings& settings,
                                            std::string_view section, std::string_view key);
[[nodiscard]] std::string ReadStoredSetting(const ProgramSettings& settings, Setting setting);
