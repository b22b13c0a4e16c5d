#pragma once

// A settings file of its own in a fresh directory, a writer for it, and the messages the code
// under test would have shown.

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

#include "settings/datfiles.h"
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

    // The file once the writer has stored every change handed to it.
    std::string FileText() {
        EXPECT_TRUE(writer.WaitUntilWritten(std::chrono::seconds(60)));
        return ReadBytes(settings.SettingsFile);
    }
    std::string InFile(const char* section, const char* key) {
        EXPECT_TRUE(writer.WaitUntilWritten(std::chrono::seconds(60)));
        return ReadSetting(settings.SettingsFile, section, key);
    }
};
