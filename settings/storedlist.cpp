/*
 * Turns the entries of a list into numbered keys of a settings section and back, with the text
 * forms and checks their values need. Load fills two parallel vectors: slots_ with the text of
 * each key, damaged_ with a mark where the caller's check refused it. Store compares the new
 * values with that picture and brings it up to date as it writes. So Load comes before Store:
 * without it every slot counts as free. The free functions keep no state.
 */
#include "settings/storedlist.h"

#include <charconv>
#include <utility>

#include "text/blanks.h"

namespace {

constexpr char kCountKey[] = "Anzahl";
constexpr char kHex[] = "0123456789ABCDEF";

int HexValue(char c) {
    if (c >= '0' && c <= '9') {
        return c - '0';
    }
    if (c >= 'A' && c <= 'F') {
        return c - 'A' + 10;
    }
    if (c >= 'a' && c <= 'f') {
        return c - 'a' + 10;
    }
    return -1;
}

}  // namespace

std::string EncodeStoredName(std::string_view name) {
    std::string text;
    text.reserve(name.size());
    for (std::size_t i = 0; i < name.size(); ++i) {
        // A plain char may be signed, and an umlaut byte would then be negative: it would pass the
        // test for < 0x20 and index kHex out of range.
        const auto c = static_cast<unsigned char>(name[i]);
        // Encoding the last of several spaces is enough, as the text then ends in a visible
        // character: "A  " becomes "A %20".
        const bool lastSpace = c == ' ' && i + 1 == name.size();
        if (c == '%' || c < 0x20 || c == 0x7F || lastSpace) {
            text += '%';
            text += kHex[c >> 4];
            text += kHex[c & 0x0F];
        } else {
            text += static_cast<char>(c);
        }
    }
    return text;
}

std::optional<std::string> DecodeStoredName(std::string_view text) {
    std::string name;
    name.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') {
            name += text[i];
            continue;
        }
        // Both digits must lie inside the text: "A%4" has i = 1 and size 3, so it is refused
        // before text[i + 2] is read.
        if (i + 2 >= text.size()) {
            return std::nullopt;
        }
        const int high = HexValue(text[i + 1]);
        const int low = HexValue(text[i + 2]);
        if (high < 0 || low < 0) {
            return std::nullopt;
        }
        name += static_cast<char>(high * 16 + low);
        i += 2;
    }
    return name;
}

// The parts are views into the caller's text and are valid only as long as it is. With count 3,
// "4;1;Ork; Boss" gives "4", "1" and "Ork; Boss".
std::optional<std::vector<std::string_view>> SplitStoredFields(std::string_view value,
                                                               std::size_t count) {
    std::vector<std::string_view> parts;
    while (parts.size() + 1 < count) {
        const std::size_t semicolon = value.find(';');
        if (semicolon == std::string_view::npos) {
            return std::nullopt;
        }
        parts.push_back(value.substr(0, semicolon));
        value.remove_prefix(semicolon + 1);
    }
    parts.push_back(value);
    return parts;
}

std::optional<std::int16_t> ReadStoredNumber(std::string_view text) {
    std::int16_t number = 0;
    const char* end = text.data() + text.size();
    const auto [ptr, error] = std::from_chars(text.data(), end, number);
    // from_chars stops at the first character that does not fit, so ptr != end refuses "12x";
    // 40000 sets an error, being past 32767. The empty test comes first because front() needs a
    // character.
    if (text.empty() || error != std::errc() || ptr != end || text.front() == '+') {
        return std::nullopt;
    }
    return number;
}

std::optional<std::string> AcceptStoredName(std::string_view name, const MessageSink& showMessage,
                                            const char* title) {
    const std::string_view trimmed = TrimBlanks(name);
    if (trimmed.empty() || trimmed.size() > kMaxStoredNameBytes) {
        showMessage(trimmed.empty() ? kNoNameMessage : kNameTooLongMessage, title);
        return std::nullopt;
    }
    return std::string(trimmed);
}

StoredList::StoredList(SettingsWriter& writer, std::string section, std::string keyPrefix)
    : writer_(writer), section_(std::move(section)), keyPrefix_(std::move(keyPrefix)) {}

std::vector<std::string> StoredList::Load(const std::function<bool(const std::string&)>& readable) {
    slots_.clear();
    damaged_.clear();
    const auto stored = ReadStoredNumber(writer_.Stored(section_, kCountKey));
    count_ = stored && *stored > 0 ? static_cast<std::size_t>(*stored) : 0;
    std::vector<std::string> values;
    // Past "Anzahl" as long as slots hold something: an entry added by hand is not overwritten.
    for (std::size_t slot = 1; slot <= kMaxSlots; ++slot) {
        std::string value = writer_.Stored(section_, keyPrefix_ + std::to_string(slot));
        if (value.empty() && slot > count_) {
            break;
        }
        // An empty slot within the count is a gap, not damage: it is kept so that later slots
        // still match their key numbers, and Store may fill it.
        const bool good = value.empty() || readable(value);
        damaged_.push_back(!good);
        if (good && !value.empty()) {
            values.push_back(value);
        }
        slots_.push_back(std::move(value));
    }
    return values;
}

bool StoredList::Store(const std::vector<std::string>& values) {
    // False comes from this check alone, before any key is touched; it also ensures that the loop
    // finds a slot for every value.
    if (values.size() > Capacity()) {
        return false;
    }
    std::size_t next = 0;
    std::size_t used = 0;  // one past the last slot that holds anything
    // Runs on through the old slots after the last value, to clear leftovers. With slots A,
    // damaged, C and the values C, D, the first key gets C and the third D.
    for (std::size_t slot = 0; slot < kMaxSlots && (next < values.size() || slot < slots_.size());
         ++slot) {
        if (slot == slots_.size()) {
            slots_.emplace_back();
            damaged_.push_back(false);
        }
        if (damaged_[slot]) {
            used = slot + 1;
            continue;
        }
        const std::string& value = next < values.size() ? values[next++] : std::string();
        if (slots_[slot] != value) {
            Write(keyPrefix_ + std::to_string(slot + 1), value);
            slots_[slot] = value;
        }
        if (!value.empty()) {
            used = slot + 1;
        }
    }
    // Damaged slots and gaps count too, so this is the number of the last key in use, not of the
    // readable entries.
    if (used != count_) {
        Write(kCountKey, std::to_string(used));
        count_ = used;
    }
    // Cleared slots at the end are forgotten, so the next load stops where the list does.
    while (slots_.size() > used && !damaged_.back()) {
        slots_.pop_back();
        damaged_.pop_back();
    }
    return true;
}

std::size_t StoredList::Damaged() const {
    std::size_t damaged = 0;
    for (const bool d : damaged_) {
        damaged += d ? 1 : 0;
    }
    return damaged;
}

void StoredList::Write(const std::string& key, const std::string& value) {
    (void)writer_.Write(section_, key, value);
}
