#pragma once

// Asks the player where to save a file: the system's file dialog, or what a test says instead.

#include <QString>

#include "ui/scopedhandler.h"

class QWidget;

// The chosen path, or the empty text when the player cancelled.
[[nodiscard]] QString ChooseSaveFile(QWidget* parent, const QString& caption,
                                     const QString& suggested, const QString& filter);

// While it lives, ChooseSaveFile answers with `handler` instead of a dialog.
using ScopedFileChooser = ScopedHandler<struct FileChooserTag, QString()>;
