// Writing one key into arbitrary file bytes. The input holds the section, the key and the value,
// each ended by a NUL byte, and then the file. After the write the value reads back exactly,
// every other key reads as before, and no byte outside the changed line has moved.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "settings/inifile.h"

namespace {

[[noreturn]] void Fail() {
    std::abort();
}

char Lower(char c) {
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string Trim(std::string_view text) {
    while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) {
        text.remove_prefix(1);
    }
    while (!text.empty() && (text.back() == ' ' || text.back() == '\t')) {
        text.remove_suffix(1);
    }
    return std::string(text);
}

bool Same(std::string_view a, std::string_view b) {
    const std::string x = Trim(a), y = Trim(b);
    return x.size() == y.size() && std::equal(x.begin(), x.end(), y.begin(),
                                              [](char p, char q) { return Lower(p) == Lower(q); });
}

// Every (section, key) name pair a file mentions, found independently of the library.
std::vector<std::pair<std::string, std::string>> NamesIn(std::string_view content) {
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

bool HasLineBreak(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string_view parts[3];
    for (std::string_view& part : parts) {
        const std::size_t nul = input.find('\0');
        if (nul == std::string_view::npos) {
            return 0;
        }
        part = input.substr(0, nul);
        input.remove_prefix(nul + 1);
    }
    const auto [section, key, value] = parts;
    const std::string_view content = input;
    if (HasLineBreak(section) || HasLineBreak(key) || HasLineBreak(value)) {
        return 0;  // single-line texts only; those with line breaks are refused, tested apart
    }
    const auto written = IniReplace(content, section, key, value);
    if (!written) {
        const std::string s = Trim(section), k = Trim(key);
        const bool refusable = s.empty() || k.empty() || s.find(']') != std::string::npos ||
                               k.find('=') != std::string::npos || k[0] == '[' || k[0] == ';' ||
                               value.size() > kMaxValueLength;
        if (!refusable) {
            Fail();
        }
        return 0;
    }
    if (IniLookup(*written, section, key) != value) {
        Fail();
    }
    for (const auto& [otherSection, otherKey] : NamesIn(content)) {
        if (Same(otherSection, section) && Same(otherKey, key)) {
            continue;
        }
        if (IniLookup(*written, otherSection, otherKey) !=
            IniLookup(content, otherSection, otherKey)) {
            Fail();
        }
    }
    // Outside one span the bytes are the same; the old part of that span is at most one line.
    std::size_t prefix = 0;
    while (prefix < content.size() && prefix < written->size() &&
           content[prefix] == (*written)[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < content.size() - prefix && suffix < written->size() - prefix &&
           content[content.size() - 1 - suffix] == (*written)[written->size() - 1 - suffix]) {
        ++suffix;
    }
    if (HasLineBreak(content.substr(prefix, content.size() - prefix - suffix))) {
        Fail();
    }
    return 0;
}
