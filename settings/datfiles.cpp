/*
 * Reads and writes single keys of an INI file, joining the file access of the platform layer to
 * the text editing of the INI functions. A read loads the file, turns its content into UTF-8
 * without a byte-order mark and looks the key up. A write takes the lock first, then loads, edits
 * in memory, replaces the file if its bytes changed and reads the key back. The lock is held until
 * the function returns, so the content that was edited is still the current one when it is
 * replaced.
 */
#include "settings/datfiles.h"

#include <chrono>

#include "platform/platform.h"
#include "settings/inifile.h"

namespace {

constexpr std::chrono::milliseconds kLockWait{2000};

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr stops at the end of the text, so a file shorter than the mark simply compares
    // unequal.
    return text.substr(0, prefix.size()) == prefix;
}

// Expects a code point that is not a surrogate; FromUtf16 replaces those first. U+00FC takes the
// two-byte branch and gives C3 BC, U+1F3B2 the last one and gives F0 9F 8E B2.
void AppendUtf8(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// A UTF-16 file (as Notepad may save one) read as UTF-8; a lone surrogate becomes U+FFFD.
std::string FromUtf16(std::string_view bytes, bool bigEndian) {
    std::string text;
    text.reserve(bytes.size() / 2);
    const auto unit = [&](std::size_t i) -> char32_t {
        // char may be signed; without the cast a byte such as AC would be widened with its sign
        // and spoil the upper bits.
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? char32_t(a) << 8 | b : char32_t(b) << 8 | a;
    };
    // An odd byte at the end is half a unit and is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        // The second bound makes sure the following unit is complete before it is read.
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // D83C DFB2 gives 0x10000 + 0xF000 + 0x3B2 = 0x1F3B2. The extra step of 2 then
                // keeps the low half from being read again as a lone surrogate.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        AppendUtf8(text, c >= 0xD800 && c < 0xE000 ? char32_t(0xFFFD) : c);
    }
    return text;
}

// Goes by the mark alone; UTF-16 without one is handled as plain bytes.
bool IsUtf16(std::string_view bytes) {
    return StartsWith(bytes, kUtf16LittleMark) || StartsWith(bytes, kUtf16BigMark);
}

// The INI text of a file: without its byte-order mark, UTF-16 turned into UTF-8.
std::string IniText(std::string_view bytes) {
    if (StartsWith(bytes, kUtf8Mark)) {
        return std::string(bytes.substr(kUtf8Mark.size()));
    }
    if (IsUtf16(bytes)) {
        return FromUtf16(bytes.substr(2), StartsWith(bytes, kUtf16BigMark));
    }
    return std::string(bytes);
}

// Never returns null, which matters because Failed builds a std::string from the result. With no
// default case, a compiler that checks enum switches can point out a missing reason.
const char* ReasonOf(platform::Failure failure) {
    switch (failure) {
        case platform::Failure::None:
            break;
        case platform::Failure::Locked:
            return "Die Datei wird gerade von einem anderen Programm benutzt.";
        case platform::Failure::ReadOnly:
            return "Die Datei ist schreibgeschützt.";
        case platform::Failure::NotAFile:
            return "An ihrer Stelle steht ein Ordner oder ein Gerät.";
        case platform::Failure::FolderNotWritable:
            return "Der Ordner fehlt oder nimmt keine neue Datei auf.";
        case platform::Failure::NoSpace:
            return "Der Datenträger ist voll.";
        case platform::Failure::Other:
            return "Das Betriebssystem hat das Schreiben abgelehnt.";
    }
    return "";
}

WriteResult Failed(const char* reason) {
    return {false, reason};
}

WriteResult Failed(platform::Failure failure) {
    return Failed(ReasonOf(failure));
}

}  // namespace

std::string ReadSetting(const std::string& file, std::string_view section, std::string_view key) {
    // Takes no lock, so WriteSetting can call this while holding its own. A missing key and a key
    // with an empty value look the same to the caller.
    const auto content = platform::ReadFile(file, kMaxSettingsFileBytes);
    return content ? IniLookup(IniText(content->bytes), section, key) : std::string();
}

WriteResult WriteSetting(const std::string& file, std::string_view section, std::string_view key,
                         std::string_view value, std::string_view startContent) {
    const std::string folder = platform::DirectoryOf(file);
    // LockFile would return null for a missing folder too, and the user would be told that another
    // program is using the file.
    if (platform::KindOf(folder) == platform::FileKind::Missing) {
        return Failed(platform::Failure::FolderNotWritable);
    }
    const auto lock = platform::LockFile(file, kLockWait);
    if (!lock) {
        return Failed(platform::Failure::Locked);
    }

    std::string old;
    // Looked at only under the lock, since another copy may have created or changed the file
    // during the wait.
    const platform::FileKind kind = platform::KindOf(file);
    if (kind == platform::FileKind::Other) {
        return Failed(platform::Failure::NotAFile);
    }
    if (kind == platform::FileKind::Plain) {
        const auto content = platform::ReadFile(file, kMaxSettingsFileBytes);
        if (!content) {
            return Failed(platform::Failure::ReadOnly);
        }
        if (!content->complete) {
            return Failed("Die Datei ist zu groß und wohl beschädigt.");
        }
        old = content->bytes;
    } else {
        // The defaults go through the same checks and the same edit as a file's content, so a new
        // file holds them together with the key.
        old = startContent;
    }
    if (IsUtf16(old)) {
        // Rewriting it in another encoding would garble it for the program that wrote it.
        return Failed("Die Datei ist in UTF-16 gespeichert.");
    }

    // A byte-order mark stays where it is, in front of the first section.
    const std::string_view mark = StartsWith(old, kUtf8Mark) ? kUtf8Mark : std::string_view{};
    // The mark is cut off for the edit, as the first line would otherwise begin with EF instead of
    // "[" and its section would not be recognised.
    const auto updated = IniReplace(std::string_view(old).substr(mark.size()), section, key, value);
    if (!updated) {
        return Failed("Der Name oder der Wert lässt sich so nicht speichern.");
    }
    const std::string bytes = std::string(mark) + *updated;
    // A missing file is written even if the edit changed nothing: when the defaults already hold
    // the wanted value, the file still has to be created.
    if (kind == platform::FileKind::Missing || bytes != old) {
        if (const auto failure = platform::ReplaceContent(file, bytes);
            failure != platform::Failure::None) {
            return Failed(failure);
        }
    }
    // Also checks a file that needed no write. Quotes added for storing are gone again here, so
    // the comparison is with the value as the caller gave it.
    if (ReadSetting(file, section, key) != value) {
        return Failed("Der Wert ließ sich danach nicht zurücklesen.");
    }
    return {true, {}};
}
