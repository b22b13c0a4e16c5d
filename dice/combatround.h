#pragma once

// What the window "Kampfrunde" does, without the widgets: the table's combatants, their
// initiative and the order in which they act.
//
// Each combatant rolls Reaktion plus that many W6, as the Initiative command rolls them. The
// highest total acts first; a tie goes to the higher Reaktion, then to the list's order. A
// combatant acts in the first pass at their total and again in every later pass at 10 less, as
// long as that stays above 0. The first row is the player's own character, whose Reaktion and
// Iniwürfel are the program's own (Einstellungen); the others are stored in the section
// [Kampfrunde] as "Kaempfer1=4;1;Ork-Ganger" (Reaktion, Iniwürfel, name).

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "dice/history.h"
#include "settings/initiativeeditor.h"
#include "settings/programsettings.h"
#include "settings/storedlist.h"
#include "text/messages.h"

struct Combatant {
    std::string name;
    std::int16_t reaktion = 0;
    std::int16_t iniwuerfel = 0;
};

[[nodiscard]] std::string EncodeCombatant(const Combatant& combatant);
[[nodiscard]] std::optional<Combatant> DecodeCombatant(std::string_view value);

// One action of the round: who acts, in which pass, at which initiative.
struct Action {
    std::size_t row = 0;
    int pass = 1;
    long long value = 0;
    friend bool operator==(const Action& a, const Action& b) {
        return a.row == b.row && a.pass == b.pass && a.value == b.value;
    }
};

// Every action of the round in order, pass by pass. A row without a total acts in none.
[[nodiscard]] std::vector<Action> RoundActions(const std::vector<Combatant>& rows,
                                               const std::vector<std::optional<long long>>& totals);

enum class CombatColumn { Name, Reaktion, Iniwuerfel, Total };

inline constexpr char kKampfrundeTitle[] = "Kampfrunde";
inline constexpr char kPlayerRowName[] = "Eigener Charakter";
inline constexpr char kNewCombatantName[] = "Neuer Kämpfer";

class CombatRound {
public:
    CombatRound(ProgramSettings& settings, SettingsWriter& writer, char decimalSeparator,
                MessageSink showMessage);

    void Load();
    // The player's row takes the program's Reaktion and Iniwuerfel as they stand.
    void SyncPlayer();

    [[nodiscard]] const std::vector<Combatant>& Rows() const { return rows_; }
    [[nodiscard]] const std::optional<long long>& Total(std::size_t row) const {
        return totals_[row];
    }
    [[nodiscard]] const std::vector<Action>& Actions() const { return actions_; }
    // The action whose turn it is; empty before a roll and after the last action.
    [[nodiscard]] std::optional<std::size_t> Current() const { return current_; }

    // A new combatant at the end, returning its row; empty (after telling) when the list is full.
    std::optional<std::size_t> Add();
    // The player's row cannot go.
    void Remove(std::size_t row);
    // A cell typed into the list; false, after telling, when the text cannot be taken. The
    // player's Reaktion and Iniwürfel are stored as Einstellungen store them.
    bool Change(std::size_t row, CombatColumn column, const std::string& text);
    // Whether a change of the cell changes the program's own initiative values.
    [[nodiscard]] static bool IsPlayersInitiative(std::size_t row, CombatColumn column);

    // Rolls everybody's initiative and starts the round at its first action. Returns the
    // rolls for the history, in list order; their time is the caller's to set.
    std::vector<HistoryEntry> RollRound();
    // Moves the turn on to the next action; false when the round was already over.
    bool Next();

    // "Durchgang 1: Ork-Ganger (17)".
    [[nodiscard]] std::string ActionText(const Action& action) const;
    // What a screen reader says of the turn: "Am Zug: Ork-Ganger, Durchgang 1, Initiative 17",
    // or "Die Runde ist zu Ende." after the last action.
    [[nodiscard]] std::string TurnText() const;

private:
    // The order again after a change; the turn stays with the action `was` where it still is.
    void Rebuild();
    void Rebuild(std::optional<Action> was);
    void Store();

    const ProgramSettings& settings_;
    SettingsWriter& writer_;
    InitiativeEditor initiative_;
    char decimalSeparator_;
    MessageSink showMessage_;
    StoredList stored_;
    std::vector<Combatant> rows_;
    std::vector<std::optional<long long>> totals_;
    std::vector<Action> actions_;
    std::optional<std::size_t> current_;
    bool rolled_ = false;  // a round has been rolled: with no current action, it is over
};
