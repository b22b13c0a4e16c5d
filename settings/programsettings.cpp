/*
 * Decides where the settings file lies and fills ProgramSettings from it at start.
 * ReadSplashSetting has to run before ReadMainWindowSettings, because it sets the two paths that
 * ReadStoredSetting chooses between for every value read here.
 */
#include "settings/programsettings.h"

#include "platform/platform.h"
#include "settings/datfiles.h"
#include "text/fieldnumber.h"

namespace {

bool IsOn(const ProgramSettings& settings, const char* key) {
    // Exactly "1" counts as on; a text such as "true" or "01" counts as off.
    return ReadStoredSetting(settings, "Settings", key) == "1";
}

// An empty text leaves the start value; so does one that is no 16-bit number.
void ReadInitiativeValue(const ProgramSettings& settings, const char* key, char decimalSeparator,
                         std::int16_t& target) {
    const std::string text = ReadStoredSetting(settings, "Initiative", key);
    if (const auto number = ReadFieldNumber(text, decimalSeparator)) {
        target = number->rounded;
    }
}

}  // namespace

SettingsPlace ChooseSettingsPlace(const std::string& programDir, bool programDirWritable,
                                  const std::string& userDir) {
    const std::string beside = platform::JoinPath(programDir, kSettingsFileName);
    if (programDirWritable || userDir.empty()) {
        // The empty second path means there are no defaults, which makes ReadStoredSetting go
        // straight to the settings file.
        return {beside, {}};
    }
    return {platform::JoinPath(userDir, kSettingsFileName), beside};
}

SettingsPlace SettingsPlaceFor(const std::string& programDir, const std::string& installedDir) {
    // The paths are compared as text, so both must be spelled alike, down to a trailing separator.
    const bool installed = !installedDir.empty() && programDir == installedDir;
    return ChooseSettingsPlace(programDir, !installed && platform::CanCreateFilesIn(programDir),
                               platform::UserSettingsDir());
}

std::string ReadStoredSetting(const ProgramSettings& settings, std::string_view section,
                              std::string_view key) {
    // Decided anew on each read and for the file as a whole: once the user's file exists, a key it
    // lacks is not looked up in the defaults.
    const bool useDefaults = !settings.DefaultsFile.empty() &&
                             platform::KindOf(settings.SettingsFile) == platform::FileKind::Missing;
    return ReadSetting(useDefaults ? settings.DefaultsFile : settings.SettingsFile, section, key);
}

bool ReadSplashSetting(ProgramSettings& settings, const SettingsPlace& place) {
    settings.SettingsFile = place.file;
    settings.DefaultsFile = place.defaults;
    settings.SplashOption = IsOn(settings, "Splash") ? 1 : 0;
    return settings.SplashOption == 1;
}

bool ReadMainWindowSettings(ProgramSettings& settings, char decimalSeparator) {
    settings.PatzerOption = IsOn(settings, "Patzer") ? 1 : 0;
    // Handed back to the caller, as ProgramSettings has no field for it.
    const bool divided = IsOn(settings, "ResultDivide");
    ReadInitiativeValue(settings, "Reaktion", decimalSeparator, settings.Reaktion);
    ReadInitiativeValue(settings, "Iniwuerfel", decimalSeparator, settings.Iniwuerfel);
    return divided;
}
