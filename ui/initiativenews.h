#pragma once

// Reaktion and Iniwuerfel are shown in Einstellungen and in Statistiken. A window that changes
// one tells the main window, which passes the news to the other windows; the window's own news
// coming back must leave its fields as the player left them, a refused text included.

#include <QObject>
#include <cstdint>
#include <functional>
#include <utility>

#include "settings/programsettings.h"

class InitiativeNews : public QObject {
    Q_OBJECT

public:
    InitiativeNews(const ProgramSettings& settings, QObject* parent);

    // After each of the window's handlers: emits changed() when a value is not the one last seen.
    void check();
    // Another window's news: `show` brings the fields up to date; news from here is ignored.
    void hear(const std::function<void()>& show);

signals:
    void changed();

private:
    [[nodiscard]] std::pair<std::int16_t, std::int16_t> values() const;

    const ProgramSettings& settings_;
    std::pair<std::int16_t, std::int16_t> seen_;
    bool telling_ = false;
};
