#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include "ui/buildinfo.h"
#include "ui/enginetext.h"
#include "ui/fonts.h"
#include "ui/program.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(kProgramTitle));
    QApplication::setApplicationVersion(QLatin1String(kVersionText));
    // Wayland compositors match the window to the desktop entry, and so to its icon, by this.
    QGuiApplication::setDesktopFileName(QLatin1String(kAppId));

    // The program speaks German, so Qt's own texts do too: the fields' context menus, the
    // buttons of message boxes.
    QTranslator qtTexts;
    if (qtTexts.load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                     QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QApplication::installTranslator(&qtTexts);
    }
    ApplyProgramLook();

    Program program(SettingsPlaceFor(ToEngine(QApplication::applicationDirPath())));
    program.start();
    return QApplication::exec();
}
