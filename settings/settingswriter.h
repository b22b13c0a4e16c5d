#pragma once

// Stores single settings the moment they change. A setting that cannot be stored still applies
// until the program ends; the user is told once per run, so a read-only place does not lose
// every change in silence, nor bury the player in messages.

#include <string>
#include <string_view>

#include "settings/programsettings.h"
#include "text/messages.h"

class SettingsWriter {
public:
    SettingsWriter(const ProgramSettings& settings, MessageSink showMessage);

    // Writes the key into the settings file; true when the value now reads back from it.
    bool Write(std::string_view section, std::string_view key, std::string_view value);
    bool Write(Setting setting, std::string_view value) {
        return Write(KeyOf(setting).section, KeyOf(setting).key, value);
    }

private:
    const ProgramSettings& settings_;
    MessageSink showMessage_;
    bool told_ = false;
};
