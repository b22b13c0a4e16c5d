#pragma once

// A settings file of its own in a fresh directory, a writer for it, and the messages the code
// under test would have shown.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "settings/settingswriter.h"
#include "temp_dir.h"

class SettingsFileTest : public ::testing::Test {
protected:
    TempDir dir;
    ProgramSettings settings;
    std::vector<std::pair<std::string, std::string>> messages;
    MessageSink sink = [this](const std::string& text, const std::string& title) {
        messages.emplace_back(text, title);
    };
    SettingsWriter writer{settings, sink};

    void SetUp() override { settings.SettingsFile = dir.File("trevask_dice.dat"); }
};
