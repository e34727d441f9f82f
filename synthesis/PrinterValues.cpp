/*
 * Checks printer-model values given from outside against one rule per kind of value: a range, and
 * the words a refusal uses for what was expected. The number check quotes the refused value
 * reformatted with a point. The text check first parses the text with a point as decimal
 * separator, and quotes the text as given whether parsing or the range refuses it.
 */
#include "synthesis/PrinterValues.h"

#include "numbers/Errors.h"
#include "numbers/NumberText.h"

namespace frangeur {

namespace {

struct PrinterValueRule {
    ValueRange range;
    const char* expected; // what a refusal says the value must be
};

// Both transmissions fall through to the closing return and share the range 0 to 1.
PrinterValueRule ruleOf(PrinterValue which) {
    switch (which) {
    case PrinterValue::TrueResolution:
        return {{kSmallestTrueResolution, kLargestTrueResolution},
                "un nombre positif de points par pouce"};
    case PrinterValue::DotDiameter:
        return {{kSmallestDotUm, kLargestDotUm}, "un diamètre de 0.01 à 1000 micromètres"};
    case PrinterValue::TonerTransmission:
    case PrinterValue::FilmTransmission:
        break;
    }
    return {{0, 1}, "une valeur de 0 à 1"};
}

double checked(PrinterValue which, double value, std::string_view name, std::string_view given) {
    const PrinterValueRule rule = ruleOf(which);
    if (!rule.range.holds(value)) throw InvalidValue(name, rule.expected, given);
    return value;
}

} // namespace

ValueRange printerRange(PrinterValue which) {
    return ruleOf(which).range;
}

double checkedPrinterValue(PrinterValue which, double value, std::string_view name) {
    return checked(which, value, name, FloatToStr(value, '.'));
}

double checkedPrinterValueText(PrinterValue which, std::string_view text, std::string_view name) {
    long double read = 0;
    if (!TryStrToFloat(text, '.', read)) throw InvalidValue(name, ruleOf(which).expected, text);
    return checked(which, static_cast<double>(read), name, text);
}

} // namespace frangeur
