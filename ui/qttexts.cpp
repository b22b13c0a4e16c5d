/*
 * Looks for Qt's German texts in the program's own folder on Windows, then in Qt's translations
 * folder, and installs the first that loads.
 */
#include "ui/qttexts.h"

#include <QCoreApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

void LoadGermanQtTexts(QCoreApplication& app) {
    auto* texts = new QTranslator(&app);
    const QLocale german(QLocale::German);
    const QString name = QStringLiteral("qtbase");
    const QString prefix = QStringLiteral("_");
#ifdef Q_OS_WIN
    // The Windows program brings Qt's texts along, beside itself.
    const bool beside = texts->load(german, name, prefix, QCoreApplication::applicationDirPath());
#else
    const bool beside = false;
#endif
    if (beside ||
        texts->load(german, name, prefix, QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        QCoreApplication::installTranslator(texts);
    } else {
        // Being a child of the application, the unused translator would otherwise stay until the
        // program ends.
        delete texts;
    }
}
