#pragma once

#include <QString>

// Hands a web address to the desktop's browser. Only http and https addresses are passed on,
// so the text can never make the system run something else. Failure is not reported.
void OpenWebAddress(const QString& address);
