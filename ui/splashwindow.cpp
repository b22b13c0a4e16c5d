#include "ui/splashwindow.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QTimer>

#include "ui/fonts.h"
#include "ui/pictures.h"
#include "ui/placement.h"

SplashWindow::SplashWindow() : QWidget(nullptr, Qt::SplashScreen | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmSplash"));
    setAttribute(Qt::WA_DeleteOnClose);
    setFixedSize(400, 214);
    setAutoFillBackground(true);
    // White under every desktop theme, so its text is black under every theme too.
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    white.setColor(QPalette::WindowText, Qt::black);
    setPalette(white);
    setFocusPolicy(Qt::StrongFocus);  // the window itself takes every key press

    imgLogo_ = new QLabel(this);
    imgLogo_->setObjectName(QStringLiteral("imgLogo"));
    imgLogo_->setGeometry(0, 0, 400, 213);
    imgLogo_->setPixmap(LoadPicture(QStringLiteral("splash"), devicePixelRatioF()));
    imgLogo_->installEventFilter(this);

    const QString motto =
        QStringLiteral("Sometimes it is only the roll of a dice that keeps you alive. ");
    auto* label1 = new QLabel(motto, this);
    label1->setObjectName(QStringLiteral("Label1"));
    label1->setGeometry(32, 0, 345, 17);
    label1->setAutoFillBackground(true);
    label1->setPalette(white);
    label1->setFont(ProgramFont("MS Sans Serif", 8.25, true, true));
    ShrinkFontToFit(label1, motto, label1->width());

    tmrSplash_ = new QTimer(this);
    tmrSplash_->setInterval(1000);
    // A coarse timer may tick up to 5 % early, which would cut the three seconds short.
    tmrSplash_->setTimerType(Qt::PreciseTimer);
    connect(tmrSplash_, &QTimer::timeout, this, &SplashWindow::tmrSplashTimer);
    splashTicks_ = 0;
    tmrSplash_->start();

    CentreOnScreen(this);
}

void SplashWindow::tmrSplashTimer() {
    ++splashTicks_;
    // With one tick a second, the ticks at 1 and 2 seconds only count and the one at 3 closes.
    if (splashTicks_ >= 3) {
        close();
    }
}

void SplashWindow::keyPressEvent(QKeyEvent* event) {
    // Keys that type a character close it (Space, Enter, Escape and Backspace among them);
    // function keys and modifiers alone do not.
    if (!event->text().isEmpty()) {
        close();
        return;
    }
    QWidget::keyPressEvent(event);
}

bool SplashWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == imgLogo_ && event->type() == QEvent::MouseButtonPress) {
        close();
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void SplashWindow::closeEvent(QCloseEvent* event) {
    tmrSplash_->stop();
    // close() can come again before the deferred deletion, for instance from a key press after the
    // last tick. The flag is set before the signal, so finished goes out only once.
    if (!finished_) {
        finished_ = true;
        emit finished();
    }
    event->accept();
}
