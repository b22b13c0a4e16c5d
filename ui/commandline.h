#pragma once

// What the program makes of its command line and its surroundings before any window exists:
// --help and --version answer and end, a word it does not know ends it with a one-line reason,
// and Qt's own options pass through to Qt. Without a display it ends with one line, too,
// rather than with the toolkit's abort.

#include <functional>
#include <string>
#include <vector>

// Exit codes: 0 done, 1 no display, 2 a wrong command line.
inline constexpr int kExitNoDisplay = 1;
inline constexpr int kExitUsage = 2;

struct CommandLine {
    enum class Action { Run, Help, Version, Refuse };
    Action action = Action::Run;
    std::string refusal;   // the line that says why, for Refuse
    std::string platform;  // the value of Qt's -platform option, when given
};

// `args` without the program's name.
[[nodiscard]] CommandLine ReadCommandLine(const std::vector<std::string>& args);

// The short German usage text that --help prints.
[[nodiscard]] std::string UsageText();
// "Trevask Dice 1.5.0".
[[nodiscard]] std::string VersionLine();

// Looks up an environment variable; empty when it is unset.
using Environment = std::function<std::string(const char* name)>;
[[nodiscard]] Environment ProcessEnvironment();

struct DisplayCheck {
    bool found = true;
    // With no platform chosen, no X display but a Wayland one: the program asks Qt for Wayland.
    bool useWayland = false;
};

// Whether the platform Qt will use (the -platform option, else QT_QPA_PLATFORM, else the
// desktop's) has a display to show on: an X display for xcb, a Wayland socket for wayland.
// Platforms without a display (offscreen, vnc, a framebuffer) always count as found.
[[nodiscard]] DisplayCheck CheckDisplay(const std::string& platformOption, const Environment& env,
                                        const std::function<bool(const std::string&)>& exists);

// The line printed when no display was found; `reason` is the toolkit's, when there is one.
[[nodiscard]] std::string NoDisplayLine(const std::string& reason = {});
