#pragma once

// Start-up and shutdown. The splash window comes first: it fixes where the settings file is and
// reads "Splash"; it then either shows itself or hands over to the main window at once. Loading
// the main window reads the other settings. Closing the main window closes every other window,
// and the program ends with its last window. Nothing is written to the settings file on the way.

#include <QObject>
#include <QPointer>
#include <QString>
#include <memory>

#include "settings/programsettings.h"

class MainWindow;
class SplashWindow;

class Program : public QObject {
    Q_OBJECT

public:
    // `programDir` holds the settings file.
    explicit Program(const QString& programDir);
    ~Program() override;

    void start();

    [[nodiscard]] ProgramSettings& settings() { return settings_; }
    [[nodiscard]] MainWindow* mainWindow() const { return main_.get(); }
    [[nodiscard]] SplashWindow* splashWindow() const;

private:
    void showMainWindow();
    void unloadOtherWindows();

    QString programDir_;
    ProgramSettings settings_;
    std::unique_ptr<MainWindow> main_;
    QPointer<SplashWindow> splash_;
};
