#pragma once

class QWidget;

// Puts a window in the middle of its screen.
void CentreOnScreen(QWidget* window);
