#include <QApplication>

#include "ui/buildinfo.h"
#include "ui/look.h"
#include "ui/program.h"

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    QApplication::setApplicationName(QLatin1String(kProgramTitle));
    QApplication::setApplicationVersion(
        QStringLiteral("%1.%2.%3").arg(kVersionMajor).arg(kVersionMinor).arg(kVersionRevision));
    ApplyProgramLook();

    Program program(QApplication::applicationDirPath());
    program.start();
    return QApplication::exec();
}
