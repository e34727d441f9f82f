#pragma once
// Words and numbers of text model files. Numbers have a decimal point
// whatever the locale, an optional sign and exponent, and make the whole
// word; infinities, NaN and values beyond the range of a double are refused.

#include <cstdint>
#include <string_view>
#include <vector>

namespace frangeur {

// The words of a line, separated by spaces, tabs and carriage returns.
void splitWords(std::string_view line, std::vector<std::string_view>& words);

bool parseNumber(std::string_view token, double& value);

// Decimal digits with an optional sign, fitting 64 bits.
bool parseInteger(std::string_view token, int64_t& value);

// Text with no control characters but white space.
bool isPlainText(std::string_view bytes);

} // namespace frangeur
