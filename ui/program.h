#pragma once

// Start-up and shutdown. The splash window comes first: it fixes where the settings file is and
// reads "Splash"; it then either shows itself or hands over to the main window at once. Loading
// the main window reads the other settings. Closing the main window closes every other window,
// and the program ends with its last window. Nothing is written to the settings file on the way.

#include <QObject>
#include <QPointer>
#include <memory>

#include "settings/programsettings.h"
#include "settings/settingswriter.h"

class MainWindow;
class SplashWindow;

class Program : public QObject {
    Q_OBJECT

public:
    // `place` is where the settings file is, as SettingsPlaceFor finds it for the program's
    // folder.
    explicit Program(SettingsPlace place);
    ~Program() override;

    void start();

    [[nodiscard]] ProgramSettings& settings() { return settings_; }
    [[nodiscard]] SettingsWriter& settingsWriter() { return writer_; }
    [[nodiscard]] MainWindow* mainWindow() const { return main_.get(); }
    [[nodiscard]] SplashWindow* splashWindow() const;

private:
    void showMainWindow();
    void unloadOtherWindows();

    SettingsPlace place_;
    ProgramSettings settings_;
    SettingsWriter writer_;
    std::unique_ptr<MainWindow> main_;
    QPointer<SplashWindow> splash_;
};
