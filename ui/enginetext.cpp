/*
 * Reduces the locale's decimal point to one Latin-1 character, or '.' if that fails.
 */
#include "ui/enginetext.h"

#include <QLocale>

char DecimalSeparator() {
    const QString point = QLocale().decimalPoint();
    const char latin = point.size() == 1 ? point.front().toLatin1() : '\0';
    return latin != '\0' ? latin : '.';
}
