// Writing one key into a real settings file in a temporary folder, through the whole writer:
// locking, byte-order marks, UTF-16, replacing the file. The input holds the section, the key
// and the value, each ended by a NUL byte, and then the file. A write that succeeds reads back
// exactly and leaves every other key as it was; a write that fails leaves every byte.
#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "ini_names.h"
#include "settings/datfiles.h"

using namespace fuzz;

namespace {

const std::string& Folder() {
    static const std::string folder = [] {
        std::string pattern =
            (std::filesystem::temp_directory_path() / "trevask-fuzz-XXXXXX").string();
        if (::mkdtemp(pattern.data()) == nullptr) {
            Fail();
        }
        return pattern;
    }();
    return folder;
}

std::string Bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The text the reader sees: the UTF-8 mark skipped. UTF-16 files are only ever read, not
// written, so their names need no reading of our own.
std::string_view IniPart(std::string_view content) {
    return content.substr(0, 3) == "\xEF\xBB\xBF" ? content.substr(3) : content;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const auto input = SplitWriteInput({reinterpret_cast<const char*>(data), size});
    if (!input) {
        return 0;
    }
    const std::string file = Folder() + "/trevask_dice.dat";
    std::ofstream(file, std::ios::binary | std::ios::trunc)
        .write(input->content.data(), static_cast<std::streamsize>(input->content.size()));

    const std::string before = Bytes(file);
    const bool utf16 = before.substr(0, 2) == "\xFF\xFE" || before.substr(0, 2) == "\xFE\xFF";
    // Every other key with its value; names may hold any byte, NUL included.
    struct Other {
        std::string section, key, value;
    };
    std::vector<Other> others;
    if (!utf16) {
        for (const auto& [section, key] : NamesIn(IniPart(before))) {
            if (!(Same(section, input->section) && Same(key, input->key))) {
                others.push_back({section, key, ReadSetting(file, section, key)});
            }
        }
    }

    const WriteResult result = WriteSetting(file, input->section, input->key, input->value);
    const std::string after = Bytes(file);
    if (!result) {
        if (after != before || result.reason.empty()) {
            Fail();
        }
        return 0;
    }
    if (utf16 || ReadSetting(file, input->section, input->key) != input->value) {
        Fail();
    }
    if ((before.substr(0, 3) == "\xEF\xBB\xBF") != (after.substr(0, 3) == "\xEF\xBB\xBF")) {
        Fail();  // the byte-order mark stays, and none appears
    }
    for (const Other& other : others) {
        if (ReadSetting(file, other.section, other.key) != other.value) {
            Fail();
        }
    }
    return 0;
}
