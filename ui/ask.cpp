/*
 * Puts a question to the handler if one is set, else to a modal box over the active window; an
 * accepted empty line returns an empty text, not nullopt as a cancel does.
 */
#include "ui/ask.h"

#include <QApplication>
#include <QInputDialog>

std::optional<QString> AskText(const QString& label, const QString& title,
                               const QString& suggested) {
    if (const auto& handler = ScopedTextAnswer::Current()) {
        return handler(label, title, suggested);
    }
    QInputDialog dialog(QApplication::activeWindow());
    dialog.setWindowTitle(title);
    dialog.setLabelText(label);
    dialog.setTextValue(suggested);
    dialog.setOkButtonText(QObject::tr("OK"));
    dialog.setCancelButtonText(QObject::tr("Abbrechen"));
    if (dialog.exec() != QDialog::Accepted) {
        return std::nullopt;
    }
    return dialog.textValue();
}
