// Reading arbitrary settings-file bytes: never crashes, never returns more than a read may, and
// never returns a line break or a NUL.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/inifile.h"

namespace {

void Check(std::string_view content, std::string_view section, std::string_view key) {
    const std::string value = IniLookup(content, section, key);
    if (value.size() > kMaxValueLength ||
        value.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view content(reinterpret_cast<const char*>(data), size);
    static const char* const kKeys[][2] = {{"Settings", "Splash"},
                                           {"Settings", "Patzer"},
                                           {"Settings", "ResultDivide"},
                                           {"Initiative", "Iniwuerfel"},
                                           {"Initiative", "Reaktion"}};
    for (const auto& key : kKeys) {
        Check(content, key[0], key[1]);
    }
    // Names taken from the input itself, so that lookups also hit what the file holds.
    const std::size_t first = content.find('\n');
    const std::string_view line = content.substr(0, first);
    const std::size_t equals = line.find('=');
    Check(content, line.substr(0, equals),
          equals == std::string_view::npos ? line : line.substr(equals + 1));
    const std::size_t open = content.find('[');
    const std::size_t close = content.find(']', open == std::string_view::npos ? 0 : open);
    if (open != std::string_view::npos && close != std::string_view::npos) {
        const std::string_view section = content.substr(open + 1, close - open - 1);
        const std::size_t next = content.find('\n', close);
        if (next != std::string_view::npos) {
            const std::string_view rest = content.substr(next + 1);
            Check(content, section, rest.substr(0, rest.find('=')));
        }
    }
    return 0;
}
