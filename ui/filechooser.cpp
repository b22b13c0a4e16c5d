#include "ui/filechooser.h"

#include <QFileDialog>
#include <utility>

namespace {

ScopedFileChooser::Handler& CurrentHandler() {
    static ScopedFileChooser::Handler handler;
    return handler;
}

}  // namespace

QString ChooseSaveFile(QWidget* parent, const QString& caption, const QString& suggested,
                       const QString& filter) {
    if (const auto& handler = CurrentHandler()) {
        return handler();
    }
    return QFileDialog::getSaveFileName(parent, caption, suggested, filter);
}

ScopedFileChooser::ScopedFileChooser(Handler handler)
    : previous_(std::exchange(CurrentHandler(), std::move(handler))) {}

ScopedFileChooser::~ScopedFileChooser() {
    CurrentHandler() = std::move(previous_);
}
