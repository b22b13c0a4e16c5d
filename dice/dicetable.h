#pragma once

// What the main window's handlers do, without the widgets: the Roll, Karma and Initiative
// commands, the entry fields' focus and validation rules, the quick buttons and the menu
// "&Würfel". The window copies its texts into `fields`, calls one of these, and shows `panel`.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "dice/entryfields.h"
#include "dice/history.h"
#include "dice/resultpanel.h"
#include "dice/rolls.h"
#include "text/fieldnumber.h"
#include "text/messages.h"

class DiceTable {
public:
    // `rules` gives the in-memory settings as they stand at the moment of a roll.
    DiceTable(std::function<RollRules()> rules, char decimalSeparator, MessageSink showMessage);

    EntryFields fields;
    ResultPanel panel;
    RollHistory history;  // every roll of the run

    // The moment a roll is entered in the history with, such as "2027-01-03 20:15:03".
    void SetClock(std::function<std::string()> clock) { clock_ = std::move(clock); }

    void RollCommand();
    void KarmaCommand();
    void InitiativeCommand();

    // Focus moved into a field: Karma off, the field empties, the other family resets.
    void FieldEntered(Field field);
    // Before the focus leaves a field: an empty text becomes the default. Returns false, after
    // telling the user, when the text is no number and the focus has to stay.
    [[nodiscard]] bool ValidateField(Field field);
    // Quick button 0 to 5: "0", or the field plus the index.
    void QuickButton(Field field, int index);

    // An attribute chosen in the window "Statistiken": its value goes into the W6 field, and
    // Karma goes off, as a quick button does it.
    void AttributeChosen(int value);

    // A saved test chosen in the window "Proben": its three numbers go into W6, Pool and MW,
    // the free-roll fields reset and Karma goes off, as a quick button does it.
    void ProbeChosen(std::int16_t w6, std::int16_t pool, std::int16_t mw);

    // The menu "&Würfel" sets only its own field and leaves the Karma command as it is.
    void MenuItem(MenuGroup group, int index);

    // The odds of the standard roll the fields `shown` stand for, as the Roll command would
    // read them; the empty text when it would roll none. Nothing changes, not even an empty
    // field: the window asks while the player types.
    [[nodiscard]] std::string RollOddsText(const EntryFields& shown) const;
    // The chance that the next Karma roll adds at least one success.
    [[nodiscard]] std::string KarmaOddsText(const EntryFields& shown) const;

private:
    // A field as a command reads it: an empty one first gets its default, as leaving it would.
    // Empty when the text is no number; the user has then been told.
    std::optional<FieldNumber> CommandNumber(Field field);
    // The same without writing the default back: for looking ahead.
    [[nodiscard]] std::optional<FieldNumber> PeekNumber(const EntryFields& shown,
                                                        Field field) const;
    // Dice a Karma roll would roll again: the count less the successes shown, never below 0.
    [[nodiscard]] static std::int16_t FailedDice(std::int16_t count, long long successes);
    void ResetOtherFamily(Field touched);

    [[nodiscard]] HistoryEntry NewEntry(RollKind kind, RolledDice rolled) const;

    std::function<RollRules()> rules_;
    char decimalSeparator_;
    MessageSink showMessage_;
    std::function<std::string()> clock_;
    // The number of the newest standard roll, the one Karma rolls again. Kept here, not looked
    // up in the history: Leeren empties the history, not the panel Karma reads.
    int lastProbe_ = 0;
};
