/*
 * Finds the settings file and fills the in-memory settings from it at start. ReadSplashSetting has
 * to run first, since it sets the two paths that later reads go by; ReadMainWindowSettings then
 * reads the rest. Both reach the file through ReadStoredSetting, which picks between the user's
 * file and the defaults on each call.
 */
#include "settings/programsettings.h"

#include "platform/platform.h"
#include "settings/datfiles.h"
#include "text/fieldnumber.h"

namespace {

// The rows stand in the order of the Setting enumerators, because KeyOf uses the enumerator's
// number as the index; a new setting needs its row at the same place.
constexpr SettingKey kSettingKeys[] = {
    {"Settings", "Splash"},       {"Settings", "Patzer"},     {"Settings", "ResultDivide"},
    {"Initiative", "Iniwuerfel"}, {"Initiative", "Reaktion"},
};

// Exactly the text "1" means on; "01", "true" or an empty text means off.
bool IsOn(const ProgramSettings& settings, Setting setting) {
    return ReadStoredSetting(settings, setting) == "1";
}

// An empty text leaves the start value; so does one that is no 16-bit number.
void ReadInitiativeValue(const ProgramSettings& settings, Setting setting, char decimalSeparator,
                         std::int16_t& target) {
    const std::string text = ReadStoredSetting(settings, setting);
    if (const auto number = ReadFieldNumber(text, decimalSeparator)) {
        target = number->rounded;
    }
}

}  // namespace

const SettingKey& KeyOf(Setting setting) {
    return kSettingKeys[static_cast<std::size_t>(setting)];
}

SettingsPlace ChooseSettingsPlace(const std::string& programDir, bool programDirWritable,
                                  const std::string& userDir) {
    const std::string beside = platform::JoinPath(programDir, kSettingsFileName);
    if (programDirWritable || userDir.empty()) {
        return {beside, {}};
    }
    return {platform::JoinPath(userDir, kSettingsFileName), beside};
}

SettingsPlace SettingsPlaceFor(const std::string& programDir, const std::string& installedDir) {
    // The paths are compared as plain text, and an empty installedDir means not installed. For the
    // installed program the test of the folder is not even run.
    const bool installed = !installedDir.empty() && programDir == installedDir;
    return ChooseSettingsPlace(programDir, !installed && platform::CanCreateFilesIn(programDir),
                               platform::UserSettingsDir());
}

std::string ReadStoredSetting(const ProgramSettings& settings, std::string_view section,
                              std::string_view key) {
    // The defaults count only while the user's file is missing. Once it exists, a key absent from
    // it is not looked up in them.
    const bool useDefaults = !settings.DefaultsFile.empty() &&
                             platform::KindOf(settings.SettingsFile) == platform::FileKind::Missing;
    return ReadSetting(useDefaults ? settings.DefaultsFile : settings.SettingsFile, section, key);
}

std::string ReadStoredSetting(const ProgramSettings& settings, Setting setting) {
    return ReadStoredSetting(settings, KeyOf(setting).section, KeyOf(setting).key);
}

bool ReadSplashSetting(ProgramSettings& settings, const SettingsPlace& place) {
    settings.SettingsFile = place.file;
    settings.DefaultsFile = place.defaults;
    settings.SplashOption = IsOn(settings, Setting::Splash) ? 1 : 0;
    return settings.SplashOption == 1;
}

bool ReadMainWindowSettings(ProgramSettings& settings, char decimalSeparator) {
    settings.PatzerOption = IsOn(settings, Setting::Patzer) ? 1 : 0;
    const bool divided = IsOn(settings, Setting::ResultDivide);
    ReadInitiativeValue(settings, Setting::Reaktion, decimalSeparator, settings.Reaktion);
    ReadInitiativeValue(settings, Setting::Iniwuerfel, decimalSeparator, settings.Iniwuerfel);
    return divided;
}
