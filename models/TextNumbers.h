#pragma once
// Numbers written in model and point-cloud files: a decimal point whatever
// the locale, an optional sign and exponent, the whole token and nothing
// else. Infinities, NaN and values beyond the range of a double are refused.

#include <cstdint>
#include <string_view>

namespace frangeur {

bool parseNumber(std::string_view token, double& value);

// Decimal digits with an optional sign, fitting 64 bits.
bool parseInteger(std::string_view token, int64_t& value);

} // namespace frangeur
