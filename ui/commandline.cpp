/*
 * Decides from the arguments and the environment whether the program can start, and words the
 * lines it prints if not. ReadCommandLine checks the arguments and picks out the platform, which
 * CheckDisplay then takes as its first choice. Nothing here prints or exits: the functions return
 * results for the caller to act on. The environment and the file test are passed in as functions,
 * so CheckDisplay touches neither directly.
 */
#include "ui/commandline.h"

#include <cstdlib>
#include <sstream>

#include "ui/buildinfo.h"

namespace {

constexpr char kName[] = "trevask-dice";

// Qt's options (QGuiApplication and QApplication) that the program hands on. Those taking a
// value take it as the next word or after "=".
const char* const kQtOptionsWithValue[] = {"platform",
                                           "platformpluginpath",
                                           "platformtheme",
                                           "plugin",
                                           "qwindowgeometry",
                                           "qwindowicon",
                                           "qwindowtitle",
                                           "display",
                                           "style",
                                           "stylesheet",
                                           "session",
                                           "name",
                                           "title"};
const char* const kQtFlags[] = {"reverse", "nograb", "dograb", "sync", "widgetcount"};

template <std::size_t N>
bool Contains(const char* const (&names)[N], const std::string& name) {
    for (const char* known : names) {
        if (name == known) {
            return true;
        }
    }
    return false;
}

std::string Quoted(const std::string& word) {
    return "„" + word + "“";
}

// Empty parts are dropped: "a;;b" gives "a" and "b", and ";" gives nothing.
std::vector<std::string> Split(const std::string& text, char separator) {
    std::vector<std::string> parts;
    std::stringstream stream(text);
    for (std::string part; std::getline(stream, part, separator);) {
        if (!part.empty()) {
            parts.push_back(part);
        }
    }
    return parts;
}

}  // namespace

// Words are read from left to right and the first that settles the matter ends the reading, so
// "foo --help" is refused while "--help foo" shows the help.
CommandLine ReadCommandLine(const std::vector<std::string>& args) {
    CommandLine line;
    const auto refuse = [&line](const std::string& why) {
        line.action = CommandLine::Action::Refuse;
        line.refusal =
            std::string(kName) + ": " + why + " – " + kName + " --help zeigt die Optionen.";
        return line;
    };
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg == "--help" || arg == "-h") {
            line.action = CommandLine::Action::Help;
            return line;
        }
        if (arg == "--version") {
            line.action = CommandLine::Action::Version;
            return line;
        }
        // The length test comes first because an empty word has no arg[0], and a lone "-" has no
        // arg[1] for the line below.
        if (arg.size() < 2 || arg[0] != '-' || arg == "--") {
            return refuse("unbekanntes Argument " + Quoted(arg));
        }
        // Qt takes its options with one dash or two.
        std::string name = arg.substr(arg[1] == '-' ? 2 : 1);
        std::string value;
        const std::size_t equals = name.find('=');
        const bool inlineValue = equals != std::string::npos;
        // Only the first "=" splits, so "-platform=xcb:a=b" gives the value "xcb:a=b".
        if (inlineValue) {
            value = name.substr(equals + 1);
            name.resize(equals);
        }
        // A flag with a value, such as "-reverse=1", falls through and is refused as unknown.
        if (Contains(kQtFlags, name) && !inlineValue) {
            continue;
        }
        if (!Contains(kQtOptionsWithValue, name)) {
            return refuse("unbekannte Option " + Quoted(arg));
        }
        if (!inlineValue) {
            if (i + 1 == args.size()) {
                return refuse("die Option " + Quoted(arg) + " braucht einen Wert");
            }
            // The next word is the value whatever it looks like: in "-style --help" it is the
            // style's value and no call for help.
            value = args[++i];
        }
        // Other values are read only to step over them. If the platform is given twice, the last
        // one counts.
        if (name == "platform") {
            line.platform = value;
        }
    }
    return line;
}

// The exit codes in this text must agree with kExitNoDisplay and kExitUsage.
std::string UsageText() {
    return std::string("Aufruf: ") + kName +
           " [OPTION]\n"
           "Würfelt für Shadowrun: W6 mit explodierenden Sechsen gegen einen Mindestwurf,\n"
           "Pool, Karma, Initiative und freie Würfe.\n"
           "\n"
           "  -h, --help     diese Hilfe zeigen\n"
           "      --version  die Version zeigen\n"
           "\n"
           "Optionen von Qt wie -platform NAME, -style NAME und -reverse gehen an Qt.\n"
           "Exit-Status: 0 in Ordnung, 1 keine Anzeige gefunden, 2 falscher Aufruf.\n"
           "Mehr in der Handbuchseite: man " +
           kName + "\n";
}

std::string VersionLine() {
    return std::string(kProgramTitle) + " " + kVersionText;
}

Environment ProcessEnvironment() {
    return [](const char* name) {
        // getenv() returns null for an unset variable, from which a std::string must not be built.
        const char* value = std::getenv(name);
        return std::string(value != nullptr ? value : "");
    };
}

DisplayCheck CheckDisplay(const std::string& platformOption, const Environment& env,
                          const std::function<bool(const std::string&)>& exists) {
    const bool x11 = !env("DISPLAY").empty();
    // A Wayland client without WAYLAND_DISPLAY connects to "wayland-0" in the runtime folder.
    const std::string socket =
        env("WAYLAND_DISPLAY").empty() ? "wayland-0" : env("WAYLAND_DISPLAY");
    // An absolute name is used as it stands. Otherwise the runtime folder is needed:
    // "/run/user/1000" and no WAYLAND_DISPLAY lead to "/run/user/1000/wayland-0".
    const bool wayland = socket.front() == '/' ? exists(socket)
                                               : !env("XDG_RUNTIME_DIR").empty() &&
                                                     exists(env("XDG_RUNTIME_DIR") + "/" + socket);
    DisplayCheck check;
    const std::string chosen = !platformOption.empty() ? platformOption : env("QT_QPA_PLATFORM");
    if (chosen.empty()) {
        check.found = x11 || wayland;
        // X11 wins when both are there.
        check.useWayland = !x11 && wayland;
        return check;
    }
    // "wayland;xcb" tries each in turn; "xcb:option" gives the platform an option.
    check.found = false;
    // One usable entry is enough: "wayland;xcb" with only DISPLAY set is found through xcb.
    // useWayland stays false, as the platform has been chosen already.
    for (const std::string& entry : Split(chosen, ';')) {
        const std::string name = entry.substr(0, entry.find(':'));
        if (name == "xcb") {
            check.found = check.found || x11;
        } else if (name.rfind("wayland", 0) == 0) {
            // The prefix test also takes in names such as "wayland-egl".
            check.found = check.found || wayland;
        } else {
            check.found = true;  // offscreen, minimal, vnc, eglfs, linuxfb …: no display asked
        }
    }
    return check;
}

std::string NoDisplayLine(const std::string& reason) {
    std::string line = std::string(kName) +
                       ": keine Anzeige gefunden (weder X11 über DISPLAY noch Wayland über "
                       "WAYLAND_DISPLAY)";
    if (!reason.empty()) {
        // A given reason replaces the hint about the two variables.
        line = std::string(kName) + ": keine Anzeige gefunden: " + reason;
    }
    return line;
}
