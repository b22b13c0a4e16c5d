/*
 * Lets a current handler supply the path, and opens the save dialog only without one.
 */
#include "ui/filechooser.h"

#include <QFileDialog>

QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& suggested,
                       const QString& filter) {
    if (const auto& handler = ScopedFileChooser::Current()) {
        return handler();
    }
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}
