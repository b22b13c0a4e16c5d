/*
 * Finds and changes one key in INI text held in memory, without touching files. Lookup and
 * replacement both rest on Locate, which walks the lines and notes where the key stands or where
 * it would belong, so they agree on which of several equal names counts. Positions are byte
 * offsets into the original content, and a replacement works on a copy of it, which is how
 * comments, blank lines and other keys come through unchanged. Names are compared without regard
 * to ASCII case.
 */
#include "settings/inifile.h"

#include "text/blanks.h"

#include <algorithm>

namespace {

char AsciiLower(char c) {
    // Only A to Z change. The bytes of UTF-8 letters stay as they are, so "Ä" and "ä" are
    // different names.
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

bool SameName(std::string_view a, std::string_view b) {
    // The sizes must be compared first, because std::equal reads as many characters from b as a
    // has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return AsciiLower(x) == AsciiLower(y);
           });
}

// Offsets of one line in the content, with begin <= end <= next. In "ab\r\ncd" the lines are 0, 2,
// 4 and 4, 6, 6; end equals next only for a last line without a line end.
struct Line {
    std::size_t begin;  // first byte
    std::size_t end;    // one past the last byte before the line end
    std::size_t next;   // start of the following line
};

enum class LineKind { Other, Section, Key };

struct ParsedLine {
    LineKind kind = LineKind::Other;
    // Both views point into the parsed text and are valid only as long as it is.
    std::string_view name;   // section or key name, trimmed
    std::string_view value;  // raw value, trimmed
};

ParsedLine Parse(std::string_view text) {
    text = TrimBlanks(text);
    if (text.empty() || text.front() == ';') {
        return {};
    }
    if (text.front() == '[') {
        text.remove_prefix(1);
        // Text after the bracket is ignored. Without a closing bracket find returns npos and the
        // whole rest is the name, so "[Dice" still opens the section "Dice".
        return {LineKind::Section, TrimBlanks(text.substr(0, text.find(']'))), {}};
    }
    // The first equals sign divides the line: "a=b=c" is the key "a" with the value "b=c".
    const std::size_t equals = text.find('=');
    if (equals == std::string_view::npos) {
        return {};
    }
    const std::string_view name = TrimBlanks(text.substr(0, equals));
    if (name.empty()) {
        return {};
    }
    return {LineKind::Key, name, TrimBlanks(text.substr(equals + 1))};
}

// Where a key stands, or would stand, in the content.
struct Location {
    // While this is false, lastLineOfSection holds only zeros and says nothing about the content.
    bool sectionFound = false;
    std::optional<Line> keyLine;
    Line lastLineOfSection{0, 0, 0};  // the header, or the section's last key
};

// Hands over each line until the visitor returns false. Content that ends in a line end gives no
// extra empty line after it.
template <typename Visit>
void ForEachLine(std::string_view content, Visit visit) {
    std::size_t pos = 0;
    while (pos < content.size()) {
        const std::size_t eol = content.find_first_of("\r\n", pos);
        if (eol == std::string_view::npos) {
            visit(Line{pos, content.size(), content.size()});
            return;
        }
        std::size_t next = eol + 1;
        // CR LF counts as one line end; taken apart, it would produce an empty line after every
        // real one.
        if (content[eol] == '\r' && next < content.size() && content[next] == '\n') {
            ++next;
        }
        if (!visit(Line{pos, eol, next})) {
            return;
        }
        pos = next;
    }
}

Location Locate(std::string_view content, std::string_view section, std::string_view key) {
    Location where;
    bool inSection = false;
    ForEachLine(content, [&](const Line& line) {
        const ParsedLine parsed = Parse(content.substr(line.begin, line.end - line.begin));
        if (parsed.kind == LineKind::Section) {
            // Reached at the next header, even one that repeats the name, so keys further down are
            // never seen.
            if (inSection) {
                return false;  // only the first section of a name counts
            }
            inSection = SameName(parsed.name, section);
            if (inSection) {
                where.sectionFound = true;
                where.lastLineOfSection = line;
            }
        } else if (inSection && parsed.kind == LineKind::Key) {
            // The first key of the name wins. Other keys move lastLineOfSection forward but
            // comments and blank lines do not, so a new key goes in directly after the last key,
            // ahead of a blank line before the next section.
            if (SameName(parsed.name, key)) {
                where.keyLine = line;
                return false;
            }
            where.lastLineOfSection = line;
        }
        return true;
    });
    return where;
}

std::string_view Unquoted(std::string_view value) {
    // The size check keeps a lone quote from matching itself. Only one pair is removed, so quotes
    // inside it survive.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') &&
        value.back() == value.front()) {
        return value.substr(1, value.size() - 2);
    }
    return value;
}

// The line end the file already uses; a new file gets CR LF.
std::string_view LineEndOf(std::string_view content) {
    // The first line end decides for the whole text, even if later lines use another.
    const std::size_t eol = content.find_first_of("\r\n");
    if (eol == std::string_view::npos) {
        return "\r\n";
    }
    if (content[eol] == '\n') {
        return "\n";
    }
    return eol + 1 < content.size() && content[eol + 1] == '\n' ? "\r\n" : "\r";
}

bool HasLineBreakOrNul(std::string_view text) {
    // The length is given because the view would otherwise end at the NUL and not search for it.
    return text.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos;
}

// A value that trimming or unquoting would change is written inside quotes.
std::string StoredValue(std::string_view value) {
    // The value 'a' is stored as "'a'", and reading takes off only the outer pair. A value with a
    // single quote mark at its start needs nothing added.
    const bool needsQuotes =
        TrimBlanks(value).size() != value.size() || Unquoted(value).size() != value.size();
    return needsQuotes ? "\"" + std::string(value) + "\"" : std::string(value);
}

}  // namespace

std::string IniLookup(std::string_view content, std::string_view section, std::string_view key) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    const Location where = Locate(content, section, key);
    if (!where.keyLine) {
        return {};
    }
    const Line& line = *where.keyLine;
    std::string_view value =
        Unquoted(Parse(content.substr(line.begin, line.end - line.begin)).value);
    // Without a NUL, find returns npos and the value stays whole.
    value = value.substr(0, value.find('\0'));
    return std::string(value.substr(0, kMaxValueLength));
}

std::optional<std::string> IniReplace(std::string_view content, std::string_view section,
                                      std::string_view key, std::string_view value) {
    section = TrimBlanks(section);
    key = TrimBlanks(key);
    // Refuses what would not read back as given: a line break would start a new line, "]" would
    // end the section name early, "=" would split the key, and a key beginning with "[" or ";"
    // would be taken for a header or a comment. A longer value would be cut by IniLookup.
    if (section.empty() || key.empty() || HasLineBreakOrNul(section) || HasLineBreakOrNul(key) ||
        HasLineBreakOrNul(value) || section.find(']') != std::string_view::npos ||
        key.find('=') != std::string_view::npos || key.front() == '[' || key.front() == ';' ||
        value.size() > kMaxValueLength) {
        return std::nullopt;
    }
    const Location where = Locate(content, section, key);
    // Views a string literal, not the content, so it remains valid while the result is changed.
    const std::string_view eol = LineEndOf(content);
    std::string result(content);
    // Whatever is added, the file's last line must end with a line end.
    const auto endLastLine = [&result, eol] {
        if (!result.empty() && result.back() != '\n' && result.back() != '\r') {
            result += eol;
        }
    };
    if (where.keyLine) {
        // The key keeps the spelling the file gives it; only its value changes.
        const Line& line = *where.keyLine;
        const std::string_view spelled =
            Parse(content.substr(line.begin, line.end - line.begin)).name;
        // The range stops before the line end, which therefore stays as it was. Setting "Sides =
        // 6" to 8 gives "Sides=8": the spelling is kept, the blanks around the sign are not.
        result.replace(line.begin, line.end - line.begin,
                       std::string(spelled) + "=" + StoredValue(value));
        endLastLine();
        return result;
    }
    const std::string keyLine = std::string(key) + "=" + StoredValue(value);
    if (where.sectionFound) {
        const Line& after = where.lastLineOfSection;
        std::string inserted;
        // Adding y=2 to "[a]\nx=1" finds end and next both at 7, so "\ny=2\n" is inserted there;
        // without the leading line end the result would read "x=1y=2".
        if (after.next == after.end) {
            inserted = eol;  // the section's last line was the file's and had no line end
        }
        inserted += keyLine;
        inserted += eol;
        result.insert(after.next, inserted);
        // Still needed when the unfinished last line lies further down, such as a comment after
        // the section's last key.
        endLastLine();
        return result;
    }
    // Adds nothing to empty content, so a new file begins directly with the section header.
    endLastLine();
    result += "[" + std::string(section) + "]";
    result += eol;
    result += keyLine;
    result += eol;
    return result;
}
