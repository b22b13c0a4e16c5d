#include "settings/programsettings.h"

#include "dice/fieldnumber.h"
#include "settings/datfiles.h"

namespace {

bool IsOn(const ProgramSettings& settings, const char* key) {
    return ReadSetting(settings.SettingsFile, "Settings", key) == "1";
}

// An empty text leaves the start value; so does one that is no 16-bit number.
void ReadInitiativeValue(const ProgramSettings& settings, const char* key, char decimalSeparator,
                         std::int16_t& target) {
    const std::string text = ReadSetting(settings.SettingsFile, "Initiative", key);
    if (const auto number = ReadFieldNumber(text, decimalSeparator)) {
        target = number->rounded;
    }
}

}  // namespace

bool ReadSplashSetting(ProgramSettings& settings, const std::string& programDir) {
    settings.SettingsFile = programDir;
    if (!settings.SettingsFile.empty() && settings.SettingsFile.back() != '/') {
        settings.SettingsFile += '/';
    }
    settings.SettingsFile += kSettingsFileName;
    settings.SplashOption = IsOn(settings, "Splash") ? 1 : 0;
    return settings.SplashOption == 1;
}

bool ReadMainWindowSettings(ProgramSettings& settings, char decimalSeparator) {
    settings.PatzerOption = IsOn(settings, "Patzer") ? 1 : 0;
    const bool divided = IsOn(settings, "ResultDivide");
    ReadInitiativeValue(settings, "Reaktion", decimalSeparator, settings.Reaktion);
    ReadInitiativeValue(settings, "Iniwuerfel", decimalSeparator, settings.Iniwuerfel);
    return divided;
}

StartSettings LoadStartSettings(ProgramSettings& settings, const std::string& programDir,
                                char decimalSeparator) {
    StartSettings start;
    start.showSplash = ReadSplashSetting(settings, programDir);
    start.resultDivide = ReadMainWindowSettings(settings, decimalSeparator);
    return start;
}
