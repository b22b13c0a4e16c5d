#pragma once

// frmSplash: shown at start when "Splash" is "1", for about three seconds. A typed key or a
// click on the picture closes it sooner.

#include <QWidget>

class QLabel;
class QTimer;

class SplashWindow : public QWidget {
    Q_OBJECT

public:
    SplashWindow();

    [[nodiscard]] int splashTicks() const { return splashTicks_; }

signals:
    // The splash window closed: the main window takes over.
    void finished();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void tmrSplashTimer();

    QLabel* imgLogo_ = nullptr;
    QTimer* tmrSplash_ = nullptr;
    qint16 splashTicks_ = 0;
    bool finished_ = false;
};
