#include <QApplication>

#include "ui/buildinfo.h"
#include "ui/enginetext.h"
#include "ui/fonts.h"
#include "ui/program.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(kProgramTitle));
    QApplication::setApplicationVersion(QLatin1String(kVersionText));
    ApplyProgramLook();

    Program program(SettingsPlaceFor(ToEngine(QApplication::applicationDirPath())));
    program.start();
    return QApplication::exec();
}
