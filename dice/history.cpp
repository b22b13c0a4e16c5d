/*
 * Keeps the rolls of the run newest first, turns them into display text, and writes and reads the
 * journal that stores them. RollHistory::Add numbers an entry, drops the oldest ones beyond the
 * limits and passes the new one to the store, if there is one. AppendEntryLine builds the readable
 * line, with AppendResultsText writing long dice lists in blocks. JournalLine and ParseRecord are
 * two halves of one format: field order, escaping, kind letters and checksum have to change in
 * both together. ReadJournal drops what does not parse, and CompactedJournal applies the limits of
 * Add to stored bytes.
 */
#include "dice/history.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cstring>
#include <utility>

#include "dice/odds.h"
#include "text/counted.h"
#include "text/repeated.h"

// The newest entry stays even when it alone holds more than kMaxDice dice, hence the test for
// size() > 1; the store and the return value therefore find it at the front.
const HistoryEntry& RollHistory::Add(HistoryEntry entry) {
    entry.number = nextNumber_++;
    // Counted before the move below, which takes the dice out of `entry`. diceHeld_ has to equal
    // the dice in entries_, so the loop subtracts what it drops.
    diceHeld_ += entry.dice.size() + entry.pool.size();
    entries_.push_front(std::move(entry));
    while (entries_.size() > kMaxEntries || (diceHeld_ > kMaxDice && entries_.size() > 1)) {
        diceHeld_ -= entries_.back().dice.size() + entries_.back().pool.size();
        entries_.pop_back();
    }
    if (store_ != nullptr) {
        store_->Append(entries_.front());
    }
    return entries_.front();
}

// nextNumber_ is not reset: a roll after clearing gets a fresh number, and a Karma entry cannot
// point at a newer roll that reused the old one.
void RollHistory::Clear() {
    entries_.clear();
    earlier_.clear();
    diceHeld_ = 0;
    if (store_ != nullptr) {
        store_->Clear();
    }
}

// Reads the store at most once; without a store the flag stays unset, so a later call can still
// load.
void RollHistory::LoadEarlier() {
    if (earlierLoaded_ || store_ == nullptr) {
        return;
    }
    earlierLoaded_ = true;
    // A local sum, because diceHeld_ covers entries_ only: earlier entries fill the room this run
    // leaves and do not push out new rolls in Add.
    std::size_t dice = diceHeld_;
    for (HistoryEntry& entry : store_->ReadEarlier()) {
        dice += entry.dice.size() + entry.pool.size();
        // Stops at the first entry that does not fit instead of looking for smaller ones behind
        // it, so the loaded entries have no gap.
        if (entries_.size() + earlier_.size() >= kMaxEntries || dice > kMaxDice) {
            break;
        }
        earlier_.push_back(std::move(entry));
    }
}

// "2027-01-03 20:15:03" is split at the first space; a moment without a space goes into `time`
// whole and leaves `date` empty.
void StampEntry(HistoryEntry& entry, const std::string& moment) {
    const std::size_t space = moment.find(' ');
    entry.date = space == std::string::npos ? std::string() : moment.substr(0, space);
    entry.time = space == std::string::npos ? moment : moment.substr(space + 1);
}

namespace {

struct Ymd {
    int year = 0;
    int month = 0;
    int day = 0;
};

// Accepts just the ten-character form "2027-01-03". Comparing the end pointers makes sure the
// digits fill their places, so "2027-1x-03" fails. The size test comes first, since the others
// index into the text.
std::optional<Ymd> ParseDate(const std::string& date) {
    Ymd ymd;
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' ||
        std::from_chars(date.data(), date.data() + 4, ymd.year).ptr != date.data() + 4 ||
        std::from_chars(date.data() + 5, date.data() + 7, ymd.month).ptr != date.data() + 7 ||
        std::from_chars(date.data() + 8, date.data() + 10, ymd.day).ptr != date.data() + 10 ||
        ymd.month < 1 || ymd.month > 12 || ymd.day < 1 || ymd.day > 31) {
        return std::nullopt;
    }
    return ymd;
}

// 0 for Sunday: days since 1970-01-01 (a Thursday), by the civil calendar.
int Weekday(const Ymd& date) {
    // The year is counted from March, with January and February belonging to the year before, so a
    // leap day falls at the year's end and shifts no other month.
    const int y = date.year - (date.month <= 2 ? 1 : 0);
    // Rounds down for negative years too, as plain division would round toward 0; yearOfEra is
    // thus 0 to 399.
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    // Days since 1 March: April is month 1 here, (153 + 2) / 5 = 31, the length of March.
    const int dayOfYear = (153 * (date.month + (date.month > 2 ? -3 : 9)) + 2) / 5 + date.day - 1;
    const int dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const long long days = era * 146097LL + dayOfEra - 719468;
    // Day 0 is a Thursday, number 4; another 7 keeps the sum positive for days before 1970. For
    // 2027-01-03, days is 20821, the remainder 3, and (3 + 11) % 7 = 0, a Sunday.
    return static_cast<int>(((days % 7) + 11) % 7);
}

}  // namespace

// "2027-01-03" becomes "03.01.2027"; a text that is no such date comes back unchanged.
std::string GermanDate(const std::string& date) {
    if (!ParseDate(date)) {
        return date;
    }
    return date.substr(8, 2) + "." + date.substr(5, 2) + "." + date.substr(0, 4);
}

// "2027-01-03" becomes "Sonntag, 3. Januar 2027", the day without a leading zero. A text ParseDate
// refuses is returned as it is.
std::string DayHeading(const std::string& date) {
    const auto ymd = ParseDate(date);
    if (!ymd) {
        return date;
    }
    static constexpr std::array<const char*, 7> kDays = {
        "Sonntag", "Montag", "Dienstag", "Mittwoch", "Donnerstag", "Freitag", "Samstag"};
    static constexpr std::array<const char*, 12> kMonths = {
        "Januar", "Februar", "März",      "April",   "Mai",      "Juni",
        "Juli",   "August",  "September", "Oktober", "November", "Dezember"};
    return std::string(kDays[static_cast<std::size_t>(Weekday(*ymd))]) + ", " +
           std::to_string(ymd->day) + ". " + kMonths[static_cast<std::size_t>(ymd->month - 1)] +
           " " + std::to_string(ymd->year);
}

// The first match is the newest, as Add puts entries at the front. Rolls loaded into earlier_ are
// not searched.
const HistoryEntry* RollHistory::LastProbe() const {
    for (const HistoryEntry& entry : entries_) {
        if (entry.kind == RollKind::Probe) {
            return &entry;
        }
    }
    return nullptr;
}

// The first letters also serve as the kind's mark in the journal, through KindLetter. They must
// stay distinct, and changing one makes stored records unreadable or gives them another kind.
const char* KindName(RollKind kind) {
    switch (kind) {
        case RollKind::Probe:
            return "Probe";
        case RollKind::Karma:
            return "Karma";
        case RollKind::Initiative:
            return "Initiative";
        case RollKind::Sonstige:
            break;
    }
    return "Sonstige";
}

namespace {

// Length of the number in decimal, with the minus sign: -32768 gives 6. Dividing before negating
// keeps the smallest int from overflowing.
std::size_t Digits(int value) {
    std::size_t digits = value < 0 ? 2 : 1;
    for (value = value < 0 ? -(value / 10) : value / 10; value > 0; value /= 10) {
        ++digits;
    }
    return digits;
}

// An exploding six-sided result of 7 or more shows its throws: that many sixes, then the rest.
bool ShowsThrows(std::int16_t result, bool exploding) {
    return exploding && result >= 7;
}

// 17 gives 16 / 6 = 2, shown as 6+6+5.
std::size_t SixesOf(std::int16_t result) {
    return static_cast<std::size_t>((result - 1) / 6);
}

// The length of ResultWithThrows(result, exploding).
std::size_t ItemLength(std::int16_t result, bool exploding) {
    return Digits(result) + (ShowsThrows(result, exploding) ? 4 + 2 * SixesOf(result) : 0);
}

// Writes ResultWithThrows(result, exploding) at `out`; returns its end.
char* WriteItem(char* out, std::int16_t result, bool exploding) {
    // No terminating zero is written, and 8 characters are enough for a 16-bit number, which needs
    // at most 6.
    out = std::to_chars(out, out + 8, result).ptr;
    if (ShowsThrows(result, exploding)) {
        *out++ = ' ';
        *out++ = '(';
        out = WriteRepeated(out, "6+", 2, SixesOf(result));
        *out++ = static_cast<char>('0' + result % 6);
        *out++ = ')';
    }
    return out;
}

}  // namespace

std::string ResultWithThrows(std::int16_t result, bool exploding) {
    std::string text(ItemLength(result, exploding), '\0');
    WriteItem(text.data(), result, exploding);
    return text;
}

namespace {

// ", 11 (6+5)" written kBlockItems times over, for every result everyday dice show, so that a
// run of up to that many equal results is one copy. Made once, at the first use.
constexpr int kBlockItems = 64;
constexpr int kBlockResults = 72;

const std::string* ItemBlock(std::int16_t result, bool exploding) {
    using Blocks = std::array<std::array<std::string, kBlockResults + 1>, 2>;
    // The first index is whether throws are shown, the second the result itself; index 0 stays
    // empty. A static local is initialised once, even when several threads arrive together.
    static const Blocks blocks = [] {
        Blocks made;
        for (int shows = 0; shows < 2; ++shows) {
            for (int value = 1; value <= kBlockResults; ++value) {
                const std::string item =
                    ", " + ResultWithThrows(static_cast<std::int16_t>(value), shows == 1);
                std::string& block =
                    made[static_cast<std::size_t>(shows)][static_cast<std::size_t>(value)];
                for (int copy = 0; copy < kBlockItems; ++copy) {
                    block += item;
                }
            }
        }
        return made;
    }();
    // Outside 1 to kBlockResults there is no block, and the caller writes the text itself.
    return result >= 1 && result <= kBlockResults
               ? &blocks[exploding ? 1 : 0][static_cast<std::size_t>(result)]
               : nullptr;
}

}  // namespace

// Works in two passes: the first finds the runs and the exact length, the second writes into the
// text, resized once. 11, 11, 4 with throws shown need 10 + 10 + 3 - 2 = 21 characters. An
// unsorted list gives the right text too, with shorter runs.
void AppendResultsText(std::string& text, const DiceList& list, bool exploding, std::size_t limit) {
    // Sorted lists are long runs of equal results: each run is one copy from its result's block,
    // or its text written once and copied over, into room made once for the whole group.
    ResultRuns runs;
    runs.reserve(32);  // more than most rolls have distinct results
    const std::size_t shown = std::min(limit, list.size());
    std::size_t size = 0;
    for (std::size_t i = 0; i < shown;) {
        std::size_t end = i + 1;
        while (end < shown && list[end] == list[i]) {
            ++end;
        }
        runs.push_back({list[i], static_cast<int>(end - i)});
        size += (2 + ItemLength(list[i], exploding)) * (end - i);
        i = end;
    }
    const std::size_t at = text.size();
    // The maximum keeps the unsigned subtraction from wrapping when nothing is shown, be the list
    // empty or the limit 0.
    text.resize(at + std::max<std::size_t>(size, 2) - 2);  // no separator before the first result
    // Points into the text's buffer, so `text` must not grow until the loop is done; the remark
    // about further results is appended after it.
    char* out = text.data() + at;
    // Leaves out the leading ", " of the very first result; later runs begin with theirs.
    std::size_t skip = 2;
    for (const ResultRun& run : runs) {
        const auto count = static_cast<std::size_t>(run.count);
        const std::string* block = ItemBlock(run.result, exploding);
        if (block != nullptr && count <= kBlockItems) {
            // A block holds kBlockItems equal items, so the division gives the length of one.
            // Three of ", 11 (6+5)" at the start are 3 * 10 - 2 = 28 bytes.
            const std::size_t bytes = count * (block->size() / kBlockItems) - skip;
            std::memcpy(out, block->data() + skip, bytes);
            out += bytes;
        } else {
            // The largest result, 32767, has 5461 sixes: 10922 characters, plus 2 for the
            // separator, 5 digits and 4 for the rest make 10933, within the 10940 here.
            char item[16 + 2 * 5462];  // ", -32768" or the longest run of sixes
            item[0] = ',';
            item[1] = ' ';
            const auto length =
                static_cast<std::size_t>(WriteItem(item + 2, run.result, exploding) - item);
            std::memcpy(out, item + skip, length - skip);
            // The first copy may lack its separator, so the other count - 1 are written from the
            // whole item.
            out = WriteRepeated(out + length - skip, item, length, count - 1);
        }
        skip = 0;
    }
    // A list of 130 with a limit of 100 ends in " … und 30 weitere".
    if (list.size() > limit) {
        text += " … und " + std::to_string(list.size() - limit) + " weitere";
    }
}

std::string ResultsText(const DiceList& list, bool exploding, std::size_t limit) {
    std::string text;
    AppendResultsText(text, list, exploding, limit);
    return text;
}

namespace {

// A group's results, or `none` for a group without dice.
void AppendGroup(std::string& line, const DiceList& list, bool exploding, std::size_t limit,
                 const char* none) {
    if (list.empty()) {
        line += none;
    } else {
        AppendResultsText(line, list, exploding, limit);
    }
}

}  // namespace

void AppendEntryLine(std::string& line, const HistoryEntry& entry, std::size_t limit,
                     bool withDate) {
    // In the other kinds a result of 7 or more is shown plain: an 11 on a W20 is one throw, not
    // 6+5.
    const bool exploding = entry.kind == RollKind::Probe || entry.kind == RollKind::Karma;
    const std::string when =
        withDate && !entry.date.empty() ? GermanDate(entry.date) + " " + entry.time : entry.time;
    line += "Wurf ";
    line += std::to_string(entry.number);
    line += ", ";
    line += when;
    line += ", ";
    line += KindName(entry.kind);
    line += ": ";
    line += entry.input;
    if (entry.kind == RollKind::Karma) {
        line += ", zu Wurf " + std::to_string(entry.karmaOf);
    }
    if (entry.kind == RollKind::Initiative) {
        line += " – Würfel: ";
        AppendGroup(line, entry.dice, false, limit, "keine");
        line += " – Gesamt: " + std::to_string(entry.total);
        // An Initiative line ends here, before pool, successes and odds.
        return;
    }
    line += entry.kind == RollKind::Sonstige ? " – Ergebnisse: " : " – W6: ";
    AppendGroup(line, entry.dice, exploding, limit, "-");
    if (entry.kind == RollKind::Sonstige) {
        long long sum = 0;
        for (const std::int16_t result : entry.dice) {
            sum += result;
        }
        line += " – Summe " + std::to_string(sum);
    }
    if (exploding) {
        line += " – Pool: ";
        AppendGroup(line, entry.pool, true, limit, "-");
    }
    // A negative count means that none was taken, so 0 successes are still shown. The same holds
    // for `luck` below.
    if (entry.successes >= 0) {
        line += " – " + Counted(entry.successes, "Erfolg", "Erfolge") + ", " +
                Counted(entry.ones, "Eins", "Einsen");
    }
    if (entry.patzer) {
        line += ", Patzer";
    }
    if (entry.poolOnly) {
        line += ", Nur Poolerfolge";
    }
    // For Karma the successes above are the new ones alone, so the total with the earlier ones
    // follows separately.
    if (entry.kind == RollKind::Karma) {
        line += " – Erfolge insgesamt: " + std::to_string(entry.karmaTotal);
    }
    if (entry.luck >= 0) {
        line += " – so viele Erfolge oder mehr: " + PercentText(entry.luck);
    }
}

std::string EntryLine(const HistoryEntry& entry, std::size_t limit, bool withDate) {
    std::string line;
    AppendEntryLine(line, entry, limit, withDate);
    return line;
}

namespace {

constexpr std::string_view kRecordStart = "TD1\t";

// The usual table-driven CRC-32, with the table built at the first call. It reveals torn or
// damaged records; a change here would make the stored ones fail their check.
std::uint32_t Crc32(std::string_view bytes) {
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t{};
        for (std::uint32_t i = 0; i < 256; ++i) {
            std::uint32_t c = i;
            for (int bit = 0; bit < 8; ++bit) {
                c = (c & 1u) != 0 ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            }
            t[i] = c;
        }
        return t;
    }();
    std::uint32_t crc = 0xFFFFFFFFu;
    for (const char byte : bytes) {
        crc = table[(crc ^ static_cast<unsigned char>(byte)) & 0xFFu] ^ (crc >> 8);
    }
    return crc ^ 0xFFFFFFFFu;
}

// Fixed width and lower case matter, as ParseRecord compares the checksum as text: 0x1f is
// "0000001f".
std::string Hex8(std::uint32_t value) {
    static constexpr char kDigits[] = "0123456789abcdef";
    std::string text(8, '0');
    for (int i = 7; i >= 0; --i, value >>= 4) {
        text[static_cast<std::size_t>(i)] = kDigits[value & 0xFu];
    }
    return text;
}

// Tabs separate fields and line breaks separate records, so neither may appear raw in a text. The
// backslash is doubled to keep Unescaped unambiguous.
void AppendEscaped(std::string& out, std::string_view text) {
    for (const char c : text) {
        switch (c) {
            case '\\':
                out += "\\\\";
                break;
            case '\t':
                out += "\\t";
                break;
            case '\n':
                out += "\\n";
                break;
            case '\r':
                out += "\\r";
                break;
            default:
                out += c;
        }
    }
}

std::optional<std::string> Unescaped(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\\') {
            out += text[i];
            continue;
        }
        // A backslash with nothing after it, like an unknown escape below, refuses the whole text.
        if (++i == text.size()) {
            return std::nullopt;
        }
        switch (text[i]) {
            case '\\':
                out += '\\';
                break;
            case 't':
                out += '\t';
                break;
            case 'n':
                out += '\n';
                break;
            case 'r':
                out += '\r';
                break;
            default:
                return std::nullopt;
        }
    }
    return out;
}

// Writes runs as result and count: 6, 6, 6, 2 become "6x3,2". An empty list writes nothing, which
// ParseDice reads back as no dice.
void AppendDice(std::string& out, const DiceList& dice) {
    for (std::size_t i = 0; i < dice.size();) {
        std::size_t same = 1;
        while (i + same < dice.size() && dice[i + same] == dice[i]) {
            ++same;
        }
        if (i > 0) {
            out += ',';
        }
        out += std::to_string(dice[i]);
        if (same > 1) {
            out += 'x' + std::to_string(same);
        }
        i += same;
    }
}

// The whole text has to be the number: "12a", an empty text and a value too large for the type all
// fail.
template <typename Number>
bool ParseNumber(std::string_view text, Number& value) {
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    return error == std::errc() && end == text.data() + text.size();
}

bool ParseDice(std::string_view text, DiceList& dice) {
    while (!text.empty()) {
        const std::size_t comma = text.find(',');
        const std::string_view run = text.substr(0, comma);
        const std::size_t times = run.find('x');
        std::int16_t result = 0;
        std::size_t count = 1;
        // The count is checked before the insert, so a huge number in a record cannot ask for that
        // much memory. Without an "x" the count stays 1.
        if (!ParseNumber(run.substr(0, times), result) ||
            (times != std::string_view::npos && (!ParseNumber(run.substr(times + 1), count) ||
                                                 count == 0 || count > RollHistory::kMaxDice))) {
            return false;
        }
        dice.insert(dice.end(), count, result);
        if (comma == std::string_view::npos) {
            break;
        }
        text.remove_prefix(comma + 1);
        // A comma must be followed by another run, so "6x3," is refused.
        if (text.empty()) {
            return false;
        }
    }
    return dice.size() <= RollHistory::kMaxDice;
}

char KindLetter(RollKind kind) {
    return KindName(kind)[0];  // P, K, I, S
}

std::optional<RollKind> KindOfLetter(std::string_view letter) {
    for (const RollKind kind :
         {RollKind::Probe, RollKind::Karma, RollKind::Initiative, RollKind::Sonstige}) {
        if (letter.size() == 1 && letter[0] == KindLetter(kind)) {
            return kind;
        }
    }
    return std::nullopt;
}

constexpr std::size_t kFields = 18;  // with the leading "TD1" and the checksum

// One record from "TD1<tab>" to the line's end, when its checksum holds.
std::optional<StoredEntry> ParseRecord(std::string_view record) {
    // The checksum covers the text before the last tab, without that tab, exactly as JournalLine
    // computes it.
    const std::size_t lastTab = record.rfind('\t');
    if (lastTab == std::string_view::npos ||
        record.substr(lastTab + 1) != Hex8(Crc32(record.substr(0, lastTab)))) {
        return std::nullopt;
    }
    std::array<std::string_view, kFields> field{};
    std::string_view rest = record;
    for (std::size_t i = 0; i < kFields; ++i) {
        const std::size_t tab = rest.find('\t');
        // A missing tab is right for the last field and wrong for the others, so records with too
        // few or too many fields are both refused.
        if ((tab == std::string_view::npos) != (i + 1 == kFields)) {
            return std::nullopt;
        }
        field[i] = rest.substr(0, tab);
        rest.remove_prefix(tab == std::string_view::npos ? rest.size() : tab + 1);
    }
    StoredEntry stored;
    HistoryEntry& entry = stored.entry;
    const auto kind = KindOfLetter(field[5]);
    auto input = Unescaped(field[7]);
    auto run = Unescaped(field[1]);
    std::string_view flags = field[13];
    // Fields are read by position, in the order JournalLine writes them; one unreadable value
    // drops the whole record.
    if (!kind || !input || !run || !ParseNumber(field[2], entry.number) ||
        !ParseNumber(field[6], entry.mw) || !ParseDice(field[8], entry.dice) ||
        !ParseDice(field[9], entry.pool) || !ParseNumber(field[10], entry.successes) ||
        !ParseNumber(field[11], entry.ones) || !ParseNumber(field[12], entry.total) ||
        !ParseNumber(field[14], entry.luck) || !ParseNumber(field[15], entry.karmaOf) ||
        !ParseNumber(field[16], entry.karmaTotal)) {
        return std::nullopt;
    }
    entry.kind = *kind;
    entry.input = std::move(*input);
    entry.date = std::string(field[3]);
    entry.time = std::string(field[4]);
    // The flags are "P", "N", "PN", or "-" for neither.
    entry.patzer = flags.find('P') != std::string_view::npos;
    entry.poolOnly = flags.find('N') != std::string_view::npos;
    stored.run = std::move(*run);
    stored.line = record;
    return stored;
}

}  // namespace

// Stops at the first failed write and returns false. Without entries `write` is not called and the
// result is true.
bool WriteHistoryLines(const std::vector<const HistoryEntry*>& entries,
                       const std::function<bool(std::string_view)>& write) {
    // About a quarter of a megabyte at a time: few writes, and little held at once.
    constexpr std::size_t kChunk = 256 * 1024;
    std::string chunk;
    // Twice the chunk size, since the line that crosses the limit is appended whole before the
    // write.
    chunk.reserve(2 * kChunk);
    for (const HistoryEntry* entry : entries) {
        AppendEntryLine(chunk, *entry);
        chunk += '\n';
        if (chunk.size() >= kChunk) {
            if (!write(chunk)) {
                return false;
            }
            chunk.clear();
        }
    }
    return chunk.empty() || write(chunk);
}

// One record with its line break. A new or moved field needs the matching index in ParseRecord and
// the right kFields, and records in the old layout would no longer be read.
std::string JournalLine(const HistoryEntry& entry, std::string_view run) {
    std::string line(kRecordStart);
    const auto field = [&line](std::string_view text) {
        AppendEscaped(line, text);
        line += '\t';
    };
    field(run);
    field(std::to_string(entry.number));
    field(entry.date);
    field(entry.time);
    field(std::string(1, KindLetter(entry.kind)));
    field(std::to_string(entry.mw));
    field(entry.input);
    AppendDice(line, entry.dice);
    line += '\t';
    AppendDice(line, entry.pool);
    line += '\t';
    field(std::to_string(entry.successes));
    field(std::to_string(entry.ones));
    field(std::to_string(entry.total));
    field(std::string(entry.patzer ? "P" : "") + (entry.poolOnly ? "N" : "") +
          (entry.patzer || entry.poolOnly ? "" : "-"));
    char luck[32];
    // to_chars without a precision gives the shortest text that reads back as the same value, with
    // a decimal point in any locale.
    const auto written = std::to_chars(luck, luck + sizeof luck, entry.luck);
    field(std::string_view(luck, static_cast<std::size_t>(written.ptr - luck)));
    field(std::to_string(entry.karmaOf));
    // Without a tab after it, because the tab before the checksum is not part of what is summed.
    line += std::to_string(entry.karmaTotal);
    // The right side is evaluated before the append, so the checksum sees the line without tab and
    // checksum.
    line += '\t' + Hex8(Crc32(line)) + '\n';
    return line;
}

// Returns the readable records in the order of the bytes, at most one per line. A last line
// without a line break is tried too, and counts if its checksum holds.
std::vector<StoredEntry> ReadJournal(std::string_view bytes) {
    std::vector<StoredEntry> stored;
    while (!bytes.empty()) {
        const std::size_t end = bytes.find('\n');
        std::string_view line = bytes.substr(0, end);
        bytes.remove_prefix(end == std::string_view::npos ? bytes.size() : end + 1);
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        // The last record start whose checksum holds: a torn piece before it is skipped.
        for (std::size_t start = line.rfind(kRecordStart); start != std::string_view::npos;
             start = start == 0 ? std::string_view::npos : line.rfind(kRecordStart, start - 1)) {
            if (auto entry = ParseRecord(line.substr(start))) {
                stored.push_back(std::move(*entry));
                break;
            }
        }
    }
    return stored;
}

// Keeps the newest records within the limits of Add. Empty means that no readable record has to
// go, which includes a journal without records; the bytes can then stay as they are.
std::optional<std::string> CompactedJournal(std::string_view bytes) {
    const std::vector<StoredEntry> stored = ReadJournal(bytes);
    std::size_t kept = 0;
    std::size_t dice = 0;
    for (auto it = stored.rbegin(); it != stored.rend(); ++it) {
        const std::size_t more = it->entry.dice.size() + it->entry.pool.size();
        // The newest record is kept whatever its size, as kept > 0 fails for it.
        if (kept == RollHistory::kMaxEntries || (kept > 0 && dice + more > RollHistory::kMaxDice)) {
            break;
        }
        dice += more;
        ++kept;
    }
    if (kept == stored.size()) {
        return std::nullopt;
    }
    std::string out;
    // Counted from the end but written in the old order: of 5 records with 3 kept, indexes 2 to 4
    // are copied.
    for (std::size_t i = stored.size() - kept; i < stored.size(); ++i) {
        out.append(stored[i].line);
        out += '\n';
    }
    return out;
}
