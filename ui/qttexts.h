#pragma once

class QCoreApplication;

// The program speaks German, so Qt's own texts do too: the fields' context menus, the buttons
// of message boxes. Loads Qt's German translation where the system has it installed
// (qt6-translations-l10n on Debian); without it Qt's texts stay English.
void LoadGermanQtTexts(QCoreApplication& app);
