// Writing one key into arbitrary file bytes. The input holds the section, the key and the value,
// each ended by a NUL byte, and then the file. After the write the value reads back exactly,
// every other key reads as before, and no byte outside the changed line has moved.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ini_names.h"
#include "settings/inifile.h"

using namespace fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = SplitWriteInput({reinterpret_cast<const char*>(data), size});
    if (!input) {
        return 0;
    }
    const auto [section, key, value, content] = *input;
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
    // The file always ends with a line end; one is added where its last line had none.
    const auto endsLine = [](std::string_view text) {
        return !text.empty() && (text.back() == '\n' || text.back() == '\r');
    };
    if (!endsLine(*written)) {
        Fail();
    }
    std::string_view compared = *written;
    if (!content.empty() && !endsLine(content)) {
        compared.remove_suffix(
            compared.size() >= 2 && compared.substr(compared.size() - 2) == "\r\n" ? 2 : 1);
    }
    // Outside one span the bytes are the same; the old part of that span is at most one line.
    std::size_t prefix = 0;
    while (prefix < content.size() && prefix < compared.size() &&
           content[prefix] == compared[prefix]) {
        ++prefix;
    }
    std::size_t suffix = 0;
    while (suffix < content.size() - prefix && suffix < compared.size() - prefix &&
           content[content.size() - 1 - suffix] == compared[compared.size() - 1 - suffix]) {
        ++suffix;
    }
    if (HasLineBreak(content.substr(prefix, content.size() - prefix - suffix))) {
        Fail();
    }
    return 0;
}
