#pragma once

// What the roll history file needs from the operating system: whole lines appended by several
// copies of the program at once, and a rewrite (to keep the file bounded, or to empty it) that
// none of them can disturb. Appends share a lock on a small file beside the journal (on Windows
// they take it alone); a rewrite holds it alone, so no line goes into a file that is just being
// replaced. Paths are UTF-8.

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "platform/platform.h"

namespace platform {

// The user's own folder for what the program keeps between runs, not yet made; empty when the
// system names none. $XDG_DATA_HOME/trevask-dice or ~/.local/share/trevask-dice, on macOS
// ~/Library/Application Support/Trevask Dice, on Windows %APPDATA%\Trevask Dice.
[[nodiscard]] std::string UserDataDir();

// Adds `line` (ending in '\n') at the end of the file in one write, creating the file. Other
// copies' lines never land inside it; a kill can at worst leave the end of this one unwritten.
// Waits at most `wait` for a rewrite in progress. `sizeAfter` gets the file's size after it.
[[nodiscard]] Failure AppendLine(const std::string& path, std::string_view line,
                                 std::chrono::milliseconds wait, std::uint64_t& sizeAfter);

// Replaces the whole file with what `rewrite` makes of its present bytes (nothing, when it
// gives nothing back), while no copy can append. The new content is written beside it, flushed to
// the disk and renamed over it, so a kill or a power cut leaves the old or the new file whole.
// Waits at most `wait` for the lock.
[[nodiscard]] Failure RewriteJournal(
    const std::string& path,
    const std::function<std::optional<std::string>(std::string_view)>& rewrite,
    std::chrono::milliseconds wait);

}  // namespace platform
