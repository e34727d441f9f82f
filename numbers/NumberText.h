#pragma once
// The two conversions of field texts to numbers and the two display patterns.
// They accept and refuse exactly the texts the user may type in the fields,
// which no library conversion does, and never depend on the C locale.

#include <cstdint>
#include <string>
#include <string_view>

namespace frangeur {

// Whole number: leading spaces, an optional sign and decimal digits fitting
// 32 bits, or a hexadecimal value after "$", "x", "X", "0x" or "0X".
// Throws ConversionError "'%s' n'est pas une valeur entière correcte".
int32_t StrToInt(std::string_view text);
bool TryStrToInt(std::string_view text, int32_t& value);

// Decimal number with the given separator, to the nearest extended value.
// Throws ConversionError "'%s' n'est pas une valeur en virgule flottante correcte".
long double StrToFloat(std::string_view text, char separator);
bool TryStrToFloat(std::string_view text, char separator, long double& value);

// Display patterns made of '#', '0' and one '.' ("##0.###", "#0.#"): the value
// rounded half away from zero to the pattern's decimals, trailing zeros
// dropped, the separator written only when a decimal follows it.
std::string FormatFloat(std::string_view pattern, long double value, char separator);

// General number-to-text conversion: shortest form with up to 15 significant
// digits, with the given separator (used for the defaults of the fields).
std::string FloatToStr(long double value, char separator);

} // namespace frangeur
