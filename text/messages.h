#pragma once

// The message boxes' texts with their titles, and the seam that shows them. The engine and the
// settings code only name a message; the windows decide how a box appears. The reasons a write
// failed, which follow kSaveFailedMessage, live beside the checks that find them, in
// settings/datfiles.cpp.

#include <cstddef>
#include <functional>
#include <string>

// Shows a message with one OK button: the program's only way of telling the user anything.
using MessageSink = std::function<void(const std::string& text, const std::string& title)>;

// Field validation, in the main window and the Options window; the title names the field.
inline constexpr char kNotNumericMessage[] = "Keine numerische Eingabe!";

// The Roll command with no count of dice at all.
inline constexpr char kNoDiceMessage[] = "Keine Würfelanzahl angegeben!";
inline constexpr char kNoDiceTitle[] = "Würfelanzahl";

// The Karma command when no die is left to roll again.
inline constexpr char kAllSuccessesMessage[] = "Alle Würfel sind Erfolge!";
inline constexpr char kKarmaTitle[] = "Karma";

// A setting that could not be stored; the file's path and the reason follow on their own lines.
inline constexpr char kSaveFailedMessage[] = "Die Einstellungen konnten nicht gespeichert werden.";
inline constexpr char kSaveFailedTitle[] = "Einstellungen";
// At the end of the program, settings that could not be stored; one line for each follows.
inline constexpr char kNotSavedAtEndMessage[] =
    "Diese Einstellungen konnten nicht gespeichert werden und gehen verloren:";

// The roll history could not be saved; the file's path and the reason follow.
inline constexpr char kHistoryNotSavedMessage[] = "Der Verlauf konnte nicht gespeichert werden.";
inline constexpr char kHistoryTitle[] = "Verlauf";

// The history file could not be written, told once a run; the file's path follows.
inline constexpr char kHistoryFileFailedMessage[] =
    "Der Verlauf kann nicht für spätere Abende gespeichert werden. Gewürfelt wird weiter; der "
    "Verlauf dieses Abends bleibt im Fenster „Verlauf“.";

// "Leeren" in the window "Verlauf" asks first; N is the number of rolls it would drop.
[[nodiscard]] inline std::string ClearHistoryQuestion(std::size_t rolls) {
    return "Den Verlauf leeren? " + std::to_string(rolls) +
           (rolls == 1 ? " Wurf geht verloren." : " Würfe gehen verloren.");
}

// A name for a saved test or a combatant that is empty, or longer than the file can keep.
inline constexpr char kNoNameMessage[] = "Bitte einen Namen eingeben.";
inline constexpr char kNameTooLongMessage[] = "Der Name ist zu lang.";
// A list of saved tests or combatants that has no room left.
inline constexpr char kListFullMessage[] = "Die Liste ist voll.";
