/*
 * Keeps the player's saved tests in memory and hands the whole list to storage after a change that
 * took effect. Text from storage and text from the player come in by separate ways: DecodeProbe
 * drops a damaged value silently, while Add, Rename and ChangeValue refuse bad input and return
 * false. Add loads the list itself. Rename, ChangeValue, Remove and Move do not, and they take an
 * index that must already lie within the entries.
 */
#include "dice/probentable.h"

#include <utility>

#include "text/fieldnumber.h"

namespace {

// Gives a reference into the probe, const when the probe is const, so the same choice serves
// reading and writing. A field other than AnzW6 and Pool lands on mw.
template <typename P>
auto& ValueOf(P& probe, Field field) {
    return field == Field::AnzW6 ? probe.w6 : field == Field::Pool ? probe.pool : probe.mw;
}

}  // namespace

// DecodeProbe reads these parts back by position, so the order must change in both or in neither.
std::string EncodeProbe(const Probe& probe) {
    return std::to_string(probe.w6) + ';' + std::to_string(probe.pool) + ';' +
           std::to_string(probe.mw) + ';' + EncodeStoredName(probe.name);
}

std::optional<Probe> DecodeProbe(std::string_view value) {
    const auto parts = SplitStoredFields(value, 4);
    if (!parts) {
        return std::nullopt;
    }
    const auto w6 = ReadStoredNumber((*parts)[0]);
    const auto pool = ReadStoredNumber((*parts)[1]);
    const auto mw = ReadStoredNumber((*parts)[2]);
    auto name = DecodeStoredName((*parts)[3]);
    // The tests ask whether a number was read, not whether it is zero: 0 dice are a valid stored
    // count.
    if (!w6 || !pool || !mw || !name || name->empty()) {
        return std::nullopt;
    }
    return Probe{std::move(*name), *w6, *pool, *mw};
}

ProbenTable::ProbenTable(SettingsWriter& writer, char decimalSeparator, MessageSink showMessage)
    : decimalSeparator_(decimalSeparator),
      showMessage_(std::move(showMessage)),
      stored_(writer, "Proben", "Probe") {}

void ProbenTable::Load() {
    if (loaded_) {
        return;
    }
    // Set even when nothing is stored, so that a later call cannot append the stored tests a
    // second time.
    loaded_ = true;
    for (const std::string& value :
         stored_.Load([](const std::string& v) { return DecodeProbe(v).has_value(); })) {
        entries_.push_back(*DecodeProbe(value));
    }
}

std::string ProbenTable::ShortcutText(std::size_t index) {
    return index < kShortcuts ? "Alt+" + std::to_string(index + 1) : std::string();
}

// One unreadable field gives up the whole test, without a message. The name stays empty until Add
// sets it.
std::optional<Probe> ProbenTable::FromFields(const EntryFields& fields) const {
    Probe probe;
    for (Field field : {Field::AnzW6, Field::Pool, Field::MW}) {
        const auto number = ReadFieldNumber(fields.Text(field), decimalSeparator_);
        if (!number) {
            return std::nullopt;
        }
        ValueOf(probe, field) = number->rounded;
    }
    return probe;
}

bool ProbenTable::Add(const std::string& name, Probe values) {
    // Without this, adding before the first Load would store a list that lacks the earlier tests.
    Load();
    auto accepted = AcceptedName(name);
    if (!accepted) {
        return false;
    }
    if (entries_.size() >= stored_.Capacity()) {
        showMessage_(kListFullMessage, kProbenTitle);
        return false;
    }
    values.name = std::move(*accepted);
    entries_.push_back(std::move(values));
    Store();
    return true;
}

bool ProbenTable::Rename(std::size_t index, const std::string& name) {
    auto accepted = AcceptedName(name);
    if (!accepted) {
        return false;
    }
    // An unchanged name counts as success but costs no write.
    if (entries_[index].name != *accepted) {
        entries_[index].name = std::move(*accepted);
        Store();
    }
    return true;
}

bool ProbenTable::ChangeValue(std::size_t index, Field field, const std::string& text) {
    const auto number = ReadFieldNumber(text, decimalSeparator_);
    if (!number) {
        showMessage_(kNotNumericMessage, InfoOf(field).validationTitle);
        return false;
    }
    // A reference into entries_, so the assignment below changes the list itself. Rounded values
    // are compared: input that rounds to the present value stores nothing.
    std::int16_t& value = ValueOf(entries_[index], field);
    if (value != number->rounded) {
        value = number->rounded;
        Store();
    }
    return true;
}

void ProbenTable::Remove(std::size_t index) {
    entries_.erase(entries_.begin() + static_cast<std::ptrdiff_t>(index));
    Store();
}

bool ProbenTable::Move(std::size_t index, int direction) {
    // Signed, so that index 0 moved by -1 gives -1 and is refused instead of wrapping round to a
    // huge index.
    const auto other = static_cast<std::ptrdiff_t>(index) + direction;
    if (other < 0 || other >= static_cast<std::ptrdiff_t>(entries_.size())) {
        return false;
    }
    std::swap(entries_[index], entries_[static_cast<std::size_t>(other)]);
    Store();
    return true;
}

std::string ProbenTable::ValueText(const Probe& probe, Field field) {
    return std::to_string(ValueOf(probe, field));
}

// Encodes every entry afresh in list order, so edits, removals and swaps share one path.
void ProbenTable::Store() {
    std::vector<std::string> values;
    values.reserve(entries_.size());
    for (const Probe& probe : entries_) {
        values.push_back(EncodeProbe(probe));
    }
    (void)stored_.Store(values);
}
