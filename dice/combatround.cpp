/*
 * Runs a combat round: keeps the list of combatants, rolls initiative for each and steps through
 * the resulting turns. Row 0 is the player, whose values come from the program's settings; the
 * other rows are stored as a list of encoded strings. rows_ and totals_ run in parallel, and
 * actions_ is derived from both, so a change that can affect the order ends in a rebuild that also
 * decides where current_ points. Load has to come first, since the other methods count on row 0
 * being there. RollRound then starts the turns and Next moves through them.
 */
#include "dice/combatround.h"

#include <algorithm>
#include <numeric>
#include <utility>

#include "dice/rolls.h"
#include "text/fieldnumber.h"

namespace {

constexpr char kSection[] = "Kampfrunde";
constexpr char kPlayerNameKey[] = "Charakter";
constexpr long long kPassStep = 10;

}  // namespace

std::string EncodeCombatant(const Combatant& combatant) {
    return std::to_string(combatant.reaktion) + ';' + std::to_string(combatant.iniwuerfel) + ';' +
           EncodeStoredName(combatant.name);
}

// Gives nothing if a number or the name can't be read or the name is empty, so a damaged entry is
// dropped whole, not half filled. Load uses the same function as its filter.
std::optional<Combatant> DecodeCombatant(std::string_view value) {
    const auto parts = SplitStoredFields(value, 3);
    if (!parts) {
        return std::nullopt;
    }
    const auto reaktion = ReadStoredNumber((*parts)[0]);
    const auto iniwuerfel = ReadStoredNumber((*parts)[1]);
    auto name = DecodeStoredName((*parts)[2]);
    if (!reaktion || !iniwuerfel || !name || name->empty()) {
        return std::nullopt;
    }
    return Combatant{std::move(*name), *reaktion, *iniwuerfel};
}

// Every combatant with a total above 0 acts once per pass, at 10 less each time, until nothing is
// left. Totals of 23, 15 and 9 give 23, 15, 9, then 13, 5, then 3. A row without a total, or with
// one of 0 or less, never acts. totals needs an element for each row.
std::vector<Action> RoundActions(const std::vector<Combatant>& rows,
                                 const std::vector<std::optional<long long>>& totals) {
    std::vector<std::size_t> order;
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (totals[row] && *totals[row] > 0) {
            order.push_back(row);
        }
    }
    // Stable: equal totals and Reaktion keep the list's order.
    std::stable_sort(order.begin(), order.end(), [&](std::size_t a, std::size_t b) {
        if (*totals[a] != *totals[b]) {
            return *totals[a] > *totals[b];
        }
        return rows[a].reaktion > rows[b].reaktion;
    });
    std::vector<Action> actions;
    for (int pass = 1; !order.empty(); ++pass) {
        const long long less = kPassStep * (pass - 1);
        // Later passes keep the first pass's order: everyone loses the same 10.
        order.erase(std::remove_if(order.begin(), order.end(),
                                   [&](std::size_t row) { return *totals[row] - less <= 0; }),
                    order.end());
        for (std::size_t row : order) {
            actions.push_back({row, pass, *totals[row] - less});
        }
    }
    return actions;
}

CombatRound::CombatRound(ProgramSettings& settings, SettingsWriter& writer, char decimalSeparator,
                         MessageSink showMessage)
    : settings_(settings),
      writer_(writer),
      initiative_(settings, writer, decimalSeparator),
      decimalSeparator_(decimalSeparator),
      showMessage_(std::move(showMessage)),
      stored_(writer, kSection, "Kaempfer") {}

void CombatRound::Load() {
    rows_.clear();
    Combatant player;
    const auto name = DecodeStoredName(writer_.Stored(kSection, kPlayerNameKey));
    player.name = name && !name->empty() ? *name : kPlayerRowName;
    rows_.push_back(std::move(player));
    for (const std::string& value :
         stored_.Load([](const std::string& v) { return DecodeCombatant(v).has_value(); })) {
        rows_.push_back(*DecodeCombatant(value));
    }
    // Has to precede SyncPlayer, whose rebuild reads a total for each row.
    totals_.assign(rows_.size(), std::nullopt);
    SyncPlayer();
    Rebuild();
}

void CombatRound::SyncPlayer() {
    rows_[0].reaktion = settings_.Reaktion;
    rows_[0].iniwuerfel = settings_.Iniwuerfel;
    Rebuild();
}

std::optional<std::size_t> CombatRound::Add() {
    // The player's row is not part of the stored list, so it doesn't count towards the capacity.
    if (rows_.size() - 1 >= stored_.Capacity()) {
        showMessage_(kListFullMessage, kKampfrundeTitle);
        return std::nullopt;
    }
    rows_.push_back(Combatant{kNewCombatantName, 0, 1});
    // Without a total the new row has no action yet, so the order needs no rebuild. It joins once
    // a total is entered or the next round is rolled.
    totals_.emplace_back();
    Store();
    return rows_.size() - 1;
}

void CombatRound::Remove(std::size_t row) {
    if (row == 0 || row >= rows_.size()) {
        return;
    }
    // The turn is remembered by combatant, with its row number moved down if it lies behind the
    // removed one: removing row 1 turns row 3 into row 2. If the removed combatant had the turn,
    // was stays empty and the turn goes to whoever now holds that place.
    std::optional<Action> was;
    if (current_ && actions_[*current_].row != row) {
        was = actions_[*current_];
        was->row -= was->row > row ? 1 : 0;
    }
    rows_.erase(rows_.begin() + static_cast<std::ptrdiff_t>(row));
    totals_.erase(totals_.begin() + static_cast<std::ptrdiff_t>(row));
    Store();
    Rebuild(was);
}

bool CombatRound::IsPlayersInitiative(std::size_t row, CombatColumn column) {
    return row == 0 && (column == CombatColumn::Reaktion || column == CombatColumn::Iniwuerfel);
}

// Returns false only when the text is refused as a name or number. The row must exist; it isn't
// checked here. A new name needs no rebuild, because actions hold row numbers and the texts look
// the name up when asked.
bool CombatRound::Change(std::size_t row, CombatColumn column, const std::string& text) {
    if (column == CombatColumn::Name) {
        auto name = AcceptStoredName(text, showMessage_, kKampfrundeTitle);
        if (!name) {
            return false;
        }
        rows_[row].name = std::move(*name);
        if (row == 0) {
            (void)writer_.Write(kSection, kPlayerNameKey, EncodeStoredName(rows_[row].name));
        } else {
            Store();
        }
        return true;
    }
    const auto number = ReadFieldNumber(text, decimalSeparator_);
    if (!number) {
        showMessage_(kNotNumericMessage,
                     column == CombatColumn::Total
                         ? "Initiative"
                         : InfoOf(column == CombatColumn::Reaktion ? InitiativeValue::Reaktion
                                                                   : InitiativeValue::Iniwuerfel)
                               .validationTitle);
        return false;
    }
    if (IsPlayersInitiative(row, column)) {
        // The program's own values, stored and checked as Einstellungen store them.
        initiative_.Changed(column == CombatColumn::Reaktion ? InitiativeValue::Reaktion
                                                             : InitiativeValue::Iniwuerfel,
                            text);
        // Takes over what the settings hold after the change, so the row can't drift from them.
        SyncPlayer();
        return true;
    }
    if (column == CombatColumn::Total) {
        totals_[row] = number->rounded;
        Rebuild();
        return true;
    }
    (column == CombatColumn::Reaktion ? rows_[row].reaktion : rows_[row].iniwuerfel) =
        number->rounded;
    Store();
    // Reaktion decides between equal totals, so changing it can reorder the turns even though no
    // total changed.
    Rebuild();
    return true;
}

std::vector<HistoryEntry> CombatRound::RollRound() {
    SyncPlayer();
    std::vector<HistoryEntry> entries;
    for (std::size_t row = 0; row < rows_.size(); ++row) {
        const Combatant& combatant = rows_[row];
        // The Initiative command's own roll, with this combatant's values.
        RollRules values;
        values.Reaktion = combatant.reaktion;
        values.Iniwuerfel = combatant.iniwuerfel;
        ResultPanel panel;
        RolledDice rolled = RollInitiative(panel, values);
        HistoryEntry entry;
        entry.kind = RollKind::Initiative;
        entry.input = combatant.name + ", Reaktion " + std::to_string(combatant.reaktion) + " + " +
                      std::to_string(std::max<int>(0, combatant.iniwuerfel)) + " Iniwürfel";
        // The total is read back from the panel text that the roll filled in.
        entry.total = ReadPanelCount(panel.lblResultsTotal);
        entry.dice = std::move(rolled.dice);
        totals_[row] = entry.total;
        entries.push_back(std::move(entry));
    }
    actions_ = RoundActions(rows_, totals_);
    // Set directly, because Rebuild never starts a turn when there is none.
    current_ = actions_.empty() ? std::nullopt : std::optional<std::size_t>(0);
    rolled_ = true;
    return entries;
}

// The call that ends the round still returns true; only a call with nobody's turn left to end
// returns false. With three actions, three calls return true and the fourth false.
bool CombatRound::Next() {
    if (!current_) {
        return false;
    }
    if (*current_ + 1 < actions_.size()) {
        ++*current_;
    } else {
        current_.reset();
    }
    return true;
}

void CombatRound::Rebuild() {
    // Copies the current action out before actions_ is replaced, as current_ is only an index into
    // the old order.
    Rebuild(current_ ? std::optional<Action>(actions_[*current_]) : std::nullopt);
}

void CombatRound::Rebuild(std::optional<Action> was) {
    actions_ = RoundActions(rows_, totals_);
    if (!current_ || actions_.empty()) {
        // Before the roll, and once the round is over, nobody's turn comes back by itself.
        current_.reset();
        return;
    }
    // The turn stays with the same combatant and pass when a total changes; otherwise with
    // the same place in the order.
    if (was) {
        for (std::size_t i = 0; i < actions_.size(); ++i) {
            if (actions_[i].row == was->row && actions_[i].pass == was->pass) {
                current_ = i;
                return;
            }
        }
    }
    // Reached when the remembered action is gone. With totals 23, 15 and 9, the sixth action is
    // the 23's third pass; lowering that total to 12 leaves five actions, so index 5 is cut to 4.
    current_ = std::min(current_.value_or(0), actions_.size() - 1);
}

void CombatRound::Store() {
    std::vector<std::string> values;
    // Starts at 1: the player's name has its own key and the player's numbers belong to the
    // settings.
    for (std::size_t row = 1; row < rows_.size(); ++row) {
        values.push_back(EncodeCombatant(rows_[row]));
    }
    (void)stored_.Store(values);
}

std::string CombatRound::ActionText(const Action& action) const {
    return "Durchgang " + std::to_string(action.pass) + ": " + rows_[action.row].name + " (" +
           std::to_string(action.value) + ")";
}

std::string CombatRound::TurnText() const {
    if (!current_) {
        // rolled_ tells a finished round, or one in which nobody got an action, from the time
        // before the first roll, when the text is empty.
        return rolled_ ? "Die Runde ist zu Ende." : std::string();
    }
    const Action& action = actions_[*current_];
    return "Am Zug: " + rows_[action.row].name + ", Durchgang " + std::to_string(action.pass) +
           ", Initiative " + std::to_string(action.value);
}
