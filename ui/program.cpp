#include "ui/program.h"

#include <QCoreApplication>
#include <QMetaObject>
#include <utility>

#include "ui/mainwindow.h"
#include "ui/placement.h"
#include "ui/showmessage.h"
#include "ui/splashwindow.h"

Program::Program(SettingsPlace place)
    : place_(std::move(place)),
      writer_(settings_, MessageBoxSink(), [](std::function<void()> show) {
          // The writer's messages are shown by the windows' thread.
          QMetaObject::invokeMethod(QCoreApplication::instance(), std::move(show),
                                    Qt::QueuedConnection);
      }) {}

Program::~Program() {
    writer_.Finish();  // at most 2 s for changes not yet written, then names the lost ones
    if (splash_ != nullptr) {
        splash_->disconnect(this);
        delete splash_.data();
    }
}

SplashWindow* Program::splashWindow() const {
    return splash_;
}

void Program::start() {
    if (!ReadSplashSetting(settings_, place_)) {
        showMainWindow();
        return;
    }
    splash_ = new SplashWindow;
    connect(splash_, &SplashWindow::finished, this, &Program::showMainWindow);
    splash_->show();
    splash_->activateWindow();
}

void Program::showMainWindow() {
    if (main_ != nullptr) {
        return;
    }
    main_ = std::make_unique<MainWindow>(settings_, writer_);
    main_->keepHistoryIn(HistoryFilePath(place_));
    connect(main_.get(), &MainWindow::unloading, this, &Program::unloadOtherWindows);
    main_->show();
    CentreOnScreen(main_.get());
    main_->activateWindow();
}

void Program::unloadOtherWindows() {
    if (splash_ != nullptr) {
        splash_->disconnect(this);  // closing it must not hand over to the main window again
        splash_->close();
    }
}
