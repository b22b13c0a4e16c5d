/*
 * Tells changed initiative values from known ones by comparing the settings with the pair last
 * seen.
 */
#include "ui/initiativenews.h"

#include <QScopedValueRollback>

InitiativeNews::InitiativeNews(const ProgramSettings& settings, QObject* parent)
    : QObject(parent), settings_(settings), seen_(values()) {}

std::pair<std::int16_t, std::int16_t> InitiativeNews::values() const {
    return {settings_.Iniwuerfel, settings_.Reaktion};
}

void InitiativeNews::check() {
    if (values() == seen_) {
        return;
    }
    // Stored before the signal, so a nested check() finds nothing new; telling_ makes hear()
    // ignore the echo.
    seen_ = values();
    const QScopedValueRollback<bool> telling(telling_, true);
    emit changed();
}

void InitiativeNews::hear(const std::function<void()>& show) {
    if (telling_) {
        return;
    }
    seen_ = values();
    show();
}
