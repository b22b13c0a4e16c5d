/*
 * Looks up and sets INI keys by moving whole file contents through memory. A read takes the bytes
 * from the platform layer, strips a byte-order mark or converts UTF-16, and hands the text to
 * IniLookup. A write runs in rounds: take the lock, stamp, read, apply the changes with
 * IniReplace, commit through SafeWriter, and start over if the commit reports a change from
 * outside. Afterwards the values are read back through the same path that readers use. Refusals on
 * the way become a WriteResult with a German reason.
 */
#include "settings/datfiles.h"

#include <algorithm>
#include <chrono>
#include <optional>

#include "platform/platform.h"
#include "settings/inifile.h"

namespace {

// None of the marks contains a NUL byte, so each view gets its full length from the literal: 3, 2
// and 2 bytes.
constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LittleMark = "\xFF\xFE";
constexpr std::string_view kUtf16BigMark = "\xFE\xFF";

bool StartsWith(std::string_view text, std::string_view prefix) {
    // substr clamps the count, so a text shorter than the prefix compares unequal instead of being
    // read past its end.
    return text.substr(0, prefix.size()) == prefix;
}

// Expects a code point that is no surrogate; FromUtf16 replaces those beforehand. For example
// U+20AC takes the three-byte branch and gives E2 82 AC.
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
        // Without the unsigned cast a byte from 0x80 up could be sign-extended and spoil the other
        // half of the unit.
        const auto a = static_cast<unsigned char>(bytes[i]);
        const auto b = static_cast<unsigned char>(bytes[i + 1]);
        return bigEndian ? char32_t(a) << 8 | b : char32_t(b) << 8 | a;
    };
    // An odd byte at the end forms no unit and is dropped.
    for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t c = unit(i);
        // The second bound makes sure that a whole low unit follows before it is read.
        if (c >= 0xD800 && c < 0xDC00 && i + 3 < bytes.size()) {
            const char32_t low = unit(i + 2);
            if (low >= 0xDC00 && low < 0xE000) {
                // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = U+1F600.
                c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                i += 2;
            }
        }
        // Joined pairs are at least 0x10000 by now, so whatever is still in the surrogate range
        // had no partner.
        AppendUtf8(text, c >= 0xD800 && c < 0xE000 ? char32_t(0xFFFD) : c);
    }
    return text;
}

enum class Utf16 { No, Little, Big };

// UTF-16 by its mark, or without one by its NUL bytes: the high bytes of the letters of an INI
// file, so NUL in every other place and nowhere else. Text of one byte per letter holds no NUL.
Utf16 Utf16Order(std::string_view bytes, bool& marked) {
    // An output for the caller: it stays true only on the two returns for a mark, so that IniText
    // knows whether two bytes must be skipped.
    marked = true;
    if (StartsWith(bytes, kUtf16LittleMark)) {
        return Utf16::Little;
    }
    if (StartsWith(bytes, kUtf16BigMark)) {
        return Utf16::Big;
    }
    marked = false;
    // Rounded down to an even count, so that even and odd places are equally many; 7 bytes give a
    // sample of 6.
    const std::size_t sample = std::min<std::size_t>(bytes.size(), 512) & ~std::size_t{1};
    std::size_t evenNuls = 0;
    std::size_t oddNuls = 0;
    for (std::size_t i = 0; i < sample; ++i) {
        if (bytes[i] == '\0') {
            ++(i % 2 == 0 ? evenNuls : oddNuls);
        }
    }
    const std::size_t pairs = sample / 2;
    // Without this an empty or one-byte text would pass the next test, as 0 * 2 >= 0, and count as
    // little-endian.
    if (pairs == 0) {
        return Utf16::No;
    }
    // Half of the pairs is enough, since letters beyond U+00FF have no NUL high byte. With 5
    // pairs, 3 NULs in odd places suffice, but a single one in an even place rules this order out.
    if (evenNuls == 0 && oddNuls * 2 >= pairs) {
        return Utf16::Little;
    }
    if (oddNuls == 0 && evenNuls * 2 >= pairs) {
        return Utf16::Big;
    }
    return Utf16::No;
}

bool IsUtf16(std::string_view bytes) {
    bool marked = false;
    return Utf16Order(bytes, marked) != Utf16::No;
}

// The INI text of a file: without its byte-order mark, UTF-16 turned into UTF-8.
std::string IniText(std::string_view bytes) {
    // Tested before the NUL pattern, so a text with this mark is taken as UTF-8 whatever bytes
    // follow.
    if (StartsWith(bytes, kUtf8Mark)) {
        return std::string(bytes.substr(kUtf8Mark.size()));
    }
    bool marked = false;
    if (const Utf16 order = Utf16Order(bytes, marked); order != Utf16::No) {
        return FromUtf16(bytes.substr(marked ? 2 : 0), order == Utf16::Big);
    }
    return std::string(bytes);
}

// For refusals that have no platform failure of their own; callers can tell them apart only by the
// text.
WriteResult Failed(const char* reason) {
    return {false, reason, platform::Failure::Other};
}

WriteResult Failed(platform::Failure failure) {
    return {false, FailureReason(failure), failure};
}

}  // namespace

std::string ReadSetting(const std::string& file, std::string_view section, std::string_view key) {
    // A file over the limit still reads: `complete` is not looked at here, so keys in the part
    // that was read are found.
    const auto content = platform::ReadFile(file, kMaxSettingsFileBytes);
    return content ? IniLookup(IniText(content->bytes), section, key) : std::string();
}

WriteResult WriteSetting(const std::string& file, std::string_view section, std::string_view key,
                         std::string_view value, std::string_view startContent) {
    return WriteSettings(file, {{std::string(section), std::string(key), std::string(value)}},
                         startContent);
}

WriteResult WriteSettings(const std::string& file, const std::vector<SettingChange>& changes,
                          std::string_view startContent, std::chrono::milliseconds lockWait) {
    // Another program may change the file while we work on it, or another copy may create it;
    // then we start over from its new content, a few times at most.
    const platform::FileKind folder = platform::KindOf(platform::DirectoryOf(file));
    // Only these two kinds are refused. A real folder passes as Other, which is how the Win32
    // KindOf reports a directory.
    if (folder == platform::FileKind::Missing) {
        return Failed(platform::Failure::FolderNotWritable);
    }
    if (folder == platform::FileKind::Plain) {
        return Failed(platform::Failure::FolderIsFile);
    }
    for (int attempt = 0;; ++attempt) {
        // Held from before the read until after the commit, so that another copy taking the lock
        // cannot start from the same old content. It is released at the end of each round, and
        // each new round may wait the full `lockWait` again.
        const auto lock = platform::LockFile(file, lockWait);
        if (!lock) {
            return Failed(platform::Failure::Locked);
        }
        platform::CleanUpAfterKilledWriters(file);
        // Must come before the read: a stamp taken later could already cover a change that `old`
        // lacks, and the commit would then overwrite it unnoticed.
        const std::optional<platform::FileStamp> stamp = platform::StampOf(file);
        std::string old;
        const platform::FileKind kind = platform::KindOf(file);
        if (kind == platform::FileKind::Other) {
            const platform::SafeWriter refused(file);  // it tells what stands there
            const platform::Failure failure = refused.Status();
            // Status looks at the path anew and may find nothing wrong by then; the write is
            // refused all the same.
            return Failed(failure == platform::Failure::None ? platform::Failure::NotAFile
                                                             : failure);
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
            // The defaults go through the same checks and changes as content read from disk.
            old = startContent;
        }
        if (IsUtf16(old)) {
            // Rewriting it in another encoding would garble it for the program that wrote it.
            return Failed("Die Datei ist in UTF-16 gespeichert.");
        }

        // A byte-order mark stays where it is, in front of the first section.
        const std::string_view mark = StartsWith(old, kUtf8Mark) ? kUtf8Mark : std::string_view{};
        // IniReplace works on the text without the mark, just as IniText gives it to a reader.
        std::string text(std::string_view(old).substr(mark.size()));
        for (const SettingChange& change : changes) {
            // Each change builds on the result of the one before. A refusal returns before
            // anything is written, so a batch is never stored in part.
            auto updated = IniReplace(text, change.section, change.key, change.value);
            if (!updated) {
                return Failed("Der Name oder der Wert lässt sich so nicht speichern.");
            }
            text = std::move(*updated);
        }
        const std::string bytes = std::string(mark) + text;
        // Nothing to write, but the values are still read back below. A missing file is written
        // even when the bytes equal the defaults, because they are not on disk yet.
        if (kind == platform::FileKind::Plain && bytes == old) {
            break;
        }
        if (IsUtf16(bytes)) {
            // NUL bytes that the new line moved into the pattern of UTF-16: it would not read
            // back, so it is not written.
            return Failed("Der Wert ließ sich danach nicht zurücklesen.");
        }
        platform::SafeWriter out(file);
        out.Append(bytes);
        const platform::Failure failure = out.Commit(stamp);
        if (failure == platform::Failure::None) {
            break;
        }
        if (failure != platform::Failure::Changed) {
            return Failed(failure);
        }
        // Counting from 0, this is the eleventh round; the caller then gets Locked, not Changed.
        if (attempt == 10) {
            return Failed(platform::Failure::Locked);
        }
    }
    for (const SettingChange& change : changes) {
        // Compares with what a reader would get, after IniLookup has trimmed and unquoted the
        // value.
        if (ReadSetting(file, change.section, change.key) != change.value) {
            // A later change of the same key in the same batch wins.
            bool later = false;
            for (const SettingChange& other : changes) {
                // The addresses tell the order, as both elements lie in the same vector. With x=1
                // and then x=2 in one section, the file reads 2: the first change differs but has
                // a later one, and the second matches.
                later = later || (&other > &change && other.section == change.section &&
                                  other.key == change.key);
            }
            if (!later) {
                return Failed("Der Wert ließ sich danach nicht zurücklesen.");
            }
        }
    }
    return {true, {}};
}

const char* FailureReason(platform::Failure failure) {
    using platform::Failure;
    // There is no default case, so compilers that check enum switches can point out a new Failure
    // without a text. None leaves the switch and gives the empty text.
    switch (failure) {
        case Failure::None:
            break;
        case Failure::Locked:
            return "Die Datei wird gerade von einem anderen Programm benutzt.";
        case Failure::ReadOnly:
            return "Die Datei ist schreibgeschützt.";
        case Failure::NotAFile:
            return "An ihrer Stelle steht ein Ordner.";
        case Failure::FolderNotWritable:
            return "Der Ordner fehlt oder nimmt keine neue Datei auf.";
        case Failure::NoSpace:
            return "Der Datenträger ist voll.";
        case Failure::Other:
            return "Das Betriebssystem hat das Schreiben abgelehnt.";
        case Failure::TooLarge:
            return "Die Datei würde größer, als das System diesem Programm erlaubt.";
        case Failure::Device:
            return "An ihrer Stelle steht ein Gerät oder eine Pipe, keine Datei.";
        case Failure::FolderIsFile:
            return "Im Pfad des Ordners steht eine Datei, wo ein Ordner sein müsste.";
        case Failure::DanglingLink:
            return "Die Datei ist eine Verknüpfung, deren Ziel fehlt.";
        case Failure::ForeignLink:
            return "Die Datei ist eine Verknüpfung eines anderen Benutzers; der Administrator "
                   "folgt ihr nicht.";
        case Failure::Changed:
            return "Ein anderes Programm ändert die Datei fortwährend.";
    }
    return "";
}
