/*
 * Turns a locale's decimal point into the one byte the field conversions use.
 */
#include "ui/platform/DecimalSeparator.h"

#include <QLocale>

namespace frangeur {

char decimalSeparatorOf(const QLocale& locale) {
    const QString point = locale.decimalPoint();
    // Only one printable, non-digit ASCII character passes: a comma gives ',', a space gives '.'.
    if (point.size() == 1 && point[0].unicode() > u' ' && point[0].unicode() < 0x7F &&
        !point[0].isDigit())
        return static_cast<char>(point[0].unicode());
    return '.';
}

char systemDecimalSeparator() {
    return decimalSeparatorOf(QLocale::system());
}

} // namespace frangeur
