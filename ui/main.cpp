#include <QApplication>

#include "ui/buildinfo.h"
#include "ui/enginetext.h"
#include "ui/fonts.h"
#include "ui/program.h"
#include "ui/qttexts.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(kProgramTitle));
    QApplication::setApplicationVersion(QLatin1String(kVersionText));
    // Wayland compositors match the window to the desktop entry, and so to its icon, by this.
    QGuiApplication::setDesktopFileName(QLatin1String(kAppId));

    LoadGermanQtTexts(app);
    ApplyProgramLook();

    Program program(
        SettingsPlaceFor(ToEngine(QApplication::applicationDirPath()), kInstalledProgramDir));
    program.start();
    return QApplication::exec();
}
