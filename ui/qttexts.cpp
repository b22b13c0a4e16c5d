/*
 * Looks for the German qtbase translation in Qt's own translations folder and installs it only
 * once it has loaded.
 */
#include "ui/qttexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void LoadGermanQtTexts(QCoreApplication& app) {
    auto* texts = new QTranslator(&app);
    if (texts->load(QLocale(QLocale::German), QStringLiteral("qtbase"), QStringLiteral("_"),
                    QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(texts);
    } else {
        // Without this the unused translator would stay a child of the application until exit.
        delete texts;
    }
}
