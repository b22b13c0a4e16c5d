#pragma once

// What the write fuzz targets share: their own reading of an INI text, written apart from the
// library so that the library is checked against something it does not share, and the way an
// input is split into section, key, value and file.

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace fuzz {

[[noreturn]] inline void Fail() {
    std::abort();
}

inline char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

inline std::string Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

inline bool Same(std::string_view a, std::string_view b) {
    const std::string x = Trim(a), y = Trim(b);
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(),
                                              [](char p, char q) { return Lower(p) == Lower(q); });
}

// Every (section, key) name pair a file mentions, found independently of the library.
inline std::vector<std::pair<std::string, std::string>> NamesIn(std::string_view content) {
    std::vector<std::pair<std::string, std::string>> names;
    std::string section;
    std::size_t pos = 0;
    while (pos <= content.size()) {
        std::size_t end = content.find_first_of("\r\n", pos);
        if (end == std::string_view::npos) {
            end = content.size();
        }
        const std::string line = Trim(content.substr(pos, end - pos));
        if (!line.empty() && line[0] == '[') {
            section = Trim(std::string_view(line).substr(1, line.find(']') - 1));
        } else if (!line.empty() && line[0] != ';' && line.find('=') != std::string::npos) {
            names.emplace_back(section, Trim(std::string_view(line).substr(0, line.find('='))));
        }
        pos = end + 1;
    }
    return names;
}

inline bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

struct WriteInput {
    std::string_view section;
    std::string_view key;
    std::string_view value;
    std::string_view content;
};

// The section, the key and the value, each ended by a NUL byte, then the file. Empty for an
// input without three NULs, or with a line break in a name or the value: those are refused,
// which the unit tests cover.
inline std::optional<WriteInput> SplitWriteInput(std::string_view input) {
    std::string_view parts[3];
    for (std::string_view& part : parts) {
        const std::size_t nul = input.find('\0');
        if (nul == std::string_view::npos) {
            return std::nullopt;
        }
        part = input.substr(0, nul);
        input.remove_prefix(nul + 1);
    }
    for (std::string_view part : parts) {
        if (part.find_first_of("\r\n") != std::string_view::npos) {
            return std::nullopt;
        }
    }
    return WriteInput{parts[0], parts[1], parts[2], input};
}

}  // namespace fuzz
