/*
 * Sends each message to the handler in force, or else to a modal box that holds the caller until
 * it is dismissed. MessageBoxSink() converts the core's UTF-8 strings and takes the same path.
 */
#include "ui/showmessage.h"

#include <QApplication>
#include <QMessageBox>

void ShowMessage(const QString& text, const QString& title) {
    if (const auto& handler = ScopedMessageHandler::Current()) {
        handler(text, title);
        return;
    }
    QMessageBox box(QMessageBox::NoIcon, title, text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

MessageSink MessageBoxSink() {
    return [](const std::string& text, const std::string& title) {
        ShowMessage(QString::fromStdString(text), QString::fromStdString(title));
    };
}
