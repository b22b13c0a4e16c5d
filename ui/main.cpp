#include <QApplication>
#include <QByteArray>
#include <QDir>
#include <QFileInfo>
#include <QList>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "ui/buildinfo.h"
#include "ui/commandline.h"
#include "ui/enginetext.h"
#include "ui/fonts.h"
#include "ui/program.h"
#include "ui/qttexts.h"

namespace {

// Where installing put the program. On Windows the installer leaves a note beside it; a
// portable copy (the zip) has none and keeps its settings beside itself.
std::string InstalledProgramDir(const QString& programDir) {
#ifdef Q_OS_WIN
    return QFileInfo::exists(programDir + QLatin1String("/trevask-dice.installed"))
               ? ToEngine(programDir)
               : std::string();
#else
    (void)programDir;
    return kInstalledProgramDir;
#endif
}

// What Qt says while it connects to the display, held back: if it cannot connect, one line of
// ours takes the place of its messages and its abort; if it can, its messages follow as usual.
struct HeldMessage {
    QtMsgType type;
    QByteArray category;
    QString text;
};
QList<HeldMessage>* held = nullptr;
QtMessageHandler qtHandler = nullptr;

void HoldMessage(QtMsgType type, const QMessageLogContext& context, const QString& text) {
    if (type == QtFatalMsg) {
        // The first of the platform's own complaints names the reason best.
        QString reason;
        for (const HeldMessage& message : *held) {
            if (message.category.startsWith("qt.qpa")) {
                reason = message.text.section(QLatin1Char('\n'), 0, 0);
                break;
            }
        }
        std::fprintf(stderr, "%s\n", NoDisplayLine(reason.toStdString()).c_str());
        std::fflush(stderr);
        std::_Exit(kExitNoDisplay);
    }
    held->append({type, QByteArray(context.category), text});
}

void ReleaseMessages() {
    qInstallMessageHandler(qtHandler);
    for (const HeldMessage& message : *held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        qt_message_output(message.type, context, message.text);
    }
    delete held;
    held = nullptr;
}

}  // namespace

int main(int argc, char* argv[]) {
    const CommandLine line = ReadCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    switch (line.action) {
        case CommandLine::Action::Help:
            std::fputs(UsageText().c_str(), stdout);
            return EXIT_SUCCESS;
        case CommandLine::Action::Version:
            std::printf("%s\n", VersionLine().c_str());
            return EXIT_SUCCESS;
        case CommandLine::Action::Refuse:
            std::fprintf(stderr, "%s\n", line.refusal.c_str());
            return kExitUsage;
        case CommandLine::Action::Run:
            break;
    }
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN)
    const DisplayCheck display =
        CheckDisplay(line.platform, ProcessEnvironment(), [](const std::string& path) {
            std::error_code error;
            return std::filesystem::exists(path, error);
        });
    if (!display.found) {
        std::fprintf(stderr, "%s\n", NoDisplayLine().c_str());
        return kExitNoDisplay;
    }
    if (display.useWayland) {
        qputenv("QT_QPA_PLATFORM", "wayland");
    }
#endif

    held = new QList<HeldMessage>;
    qtHandler = qInstallMessageHandler(HoldMessage);
    QApplication app(argc, argv);
    ReleaseMessages();
    QApplication::setApplicationName(QLatin1String(kProgramTitle));
    QApplication::setApplicationVersion(QLatin1String(kVersionText));
    // Wayland compositors match the window to the desktop entry, and so to its icon, by this.
    QGuiApplication::setDesktopFileName(QLatin1String(kAppId));

    LoadGermanQtTexts(app);
    ApplyProgramLook();

    // "C:\Games\Trevask Dice" on Windows, as a player reads it in a message.
    const QString programDir = QDir::toNativeSeparators(QApplication::applicationDirPath());
    Program program(SettingsPlaceFor(ToEngine(programDir), InstalledProgramDir(programDir)));
    program.start();
    return QApplication::exec();
}
