/*
 * Both functions first look for a scoped handler and build a modal box only when none is in force,
 * so with a handler in place no nested event loop starts here.
 */
#include "ui/showmessage.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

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

bool AskYesNo(const QString& text, const QString& title) {
    if (const auto& handler = ScopedQuestionHandler::Current()) {
        return handler(text, title);
    }
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* yes = box.addButton(QObject::tr("&Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QObject::tr("&Nein"), QMessageBox::NoRole);
    // On the untouched box Enter means Nein, and Escape or closing the box counts as Nein too, so
    // true needs a deliberate Ja.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}
