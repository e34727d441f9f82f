#pragma once
// The user's decimal separator, read once from the system locale and handed
// to the main window, which uses it for every field conversion and display.

class QLocale;

namespace frangeur {

// The separator of a locale, as the one byte the conversions take; a locale
// whose separator is not a plain ASCII character falls back to ".".
char decimalSeparatorOf(const QLocale& locale);

// The separator of the system locale.
char systemDecimalSeparator();

} // namespace frangeur
