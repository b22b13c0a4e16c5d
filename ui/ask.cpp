#include "ui/ask.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>

bool AskYesNo(const QString& text, const QString& title) {
    if (const auto& handler = ScopedYesNoAnswer::Current()) {
        return handler(text, title);
    }
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton,
                    QApplication::activeWindow());
    QPushButton* yes = box.addButton(QObject::tr("&Ja"), QMessageBox::YesRole);
    QPushButton* no = box.addButton(QObject::tr("&Nein"), QMessageBox::NoRole);
    // Deleting is the one answer that cannot be taken back, so Enter says no.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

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
