#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <string>

#include "ui/buildinfo.h"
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

}  // namespace

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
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
