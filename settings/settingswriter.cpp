/*
 * Passes each value to WriteSetting and turns the first failure into a message. When a defaults
 * file is set, it first prepares the user's folder and gathers the starting content for a file
 * that does not exist yet.
 */
#include "settings/settingswriter.h"

#include <utility>

#include "platform/platform.h"
#include "settings/datfiles.h"

SettingsWriter::SettingsWriter(const ProgramSettings& settings, MessageSink showMessage)
    : settings_(settings), showMessage_(std::move(showMessage)) {}

bool SettingsWriter::Write(std::string_view section, std::string_view key, std::string_view value) {
    std::string startContent;
    if (!settings_.DefaultsFile.empty()) {
        // The user's own folder is made by the first write, never at start.
        (void)platform::MakeDirectories(platform::DirectoryOf(settings_.SettingsFile));
        if (platform::KindOf(settings_.SettingsFile) == platform::FileKind::Missing) {
            // Defaults that are unreadable or only partly read leave startContent empty, so a
            // cut-off copy is not carried over.
            if (const auto defaults =
                    platform::ReadFile(settings_.DefaultsFile, kMaxSettingsFileBytes);
                defaults && defaults->complete) {
                startContent = defaults->bytes;
            }
        }
    }
    const WriteResult result =
        WriteSetting(settings_.SettingsFile, section, key, value, startContent);
    if (result || told_) {
        return result.ok;
    }
    // Set before the message is shown, so a write made while it is open cannot raise a second one.
    told_ = true;
    showMessage_(
        std::string(kSaveFailedMessage) + "\n\n" + settings_.SettingsFile + "\n" + result.reason,
        kSaveFailedTitle);
    return false;
}
