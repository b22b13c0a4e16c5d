#pragma once

#include <Qt>

class QWidget;

// A fixed-size dialog's title bar: its title, the system menu and Close, nothing to resize.
constexpr Qt::WindowFlags kFixedDialogFlags = Qt::Dialog | Qt::WindowTitleHint |
                                              Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint |
                                              Qt::MSWindowsFixedSizeDialogHint;

// Puts a window in the middle of its screen.
void CentreOnScreen(QWidget* window);
