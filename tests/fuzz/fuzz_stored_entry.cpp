// A name of any bytes in a stored list: written into a settings line and read back, it comes
// back unchanged; and any stored text, however damaged, is read without a crash.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "settings/inifile.h"
#include "settings/storedlist.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);

    // As a stored value: every part reads or is refused, never crashes.
    if (const auto parts = SplitStoredFields(input, 4)) {
        for (std::size_t i = 0; i + 1 < parts->size(); ++i) {
            (void)ReadStoredNumber((*parts)[i]);
        }
        if (const auto name = DecodeStoredName(parts->back())) {
            if (DecodeStoredName(EncodeStoredName(*name)) != *name) {
                std::abort();
            }
        }
    }

    // As a name: the line the file gets holds it exactly, NUL and line breaks included.
    const std::string value = "6;3;4;" + EncodeStoredName(input);
    if (value.size() <= kMaxValueLength) {
        const auto content = IniReplace("[Settings]\nSplash=0\n", "Proben", "Probe1", value);
        const std::string stored = content ? IniLookup(*content, "Proben", "Probe1") : "";
        if (stored != value) {
            std::abort();
        }
        const auto parts = SplitStoredFields(stored, 4);
        if (!parts || DecodeStoredName(parts->back()) != std::string(input)) {
            std::abort();
        }
    }
    return 0;
}
