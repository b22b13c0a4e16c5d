#include "ui/showmessage.h"

#include <QApplication>
#include <QMessageBox>
#include <utility>

namespace {

ScopedMessageHandler::Handler& CurrentHandler() {
    static ScopedMessageHandler::Handler handler;
    return handler;
}

}  // namespace

void ShowMessage(const QString& text, const QString& title) {
    if (const auto& handler = CurrentHandler()) {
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

ScopedMessageHandler::ScopedMessageHandler(Handler handler)
    : previous_(std::exchange(CurrentHandler(), std::move(handler))) {}

ScopedMessageHandler::~ScopedMessageHandler() {
    CurrentHandler() = std::move(previous_);
}
