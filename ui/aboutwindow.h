#pragma once

// frmAbout: title, version, homepage link, copyright and the game's trademark notice.

#include <QDialog>

class AboutWindow : public QDialog {
    Q_OBJECT

public:
    explicit AboutWindow(QWidget* parent);
};
