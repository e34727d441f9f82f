#pragma once
// A count given from outside (an option of the command-line renderer, an
// argument of a binding), checked against its range with the message that
// names it as its giver does: "--threads attend un nombre de 0 à 256".

#include <cstdint>
#include <string_view>

namespace frangeur {

// The value if it lies from lowest to highest; else throws InvalidValue. A
// text that is no whole number (StrToInt's) is refused the same way.
int64_t checkedCount(int64_t value, int64_t lowest, int64_t highest, std::string_view name);
int64_t checkedCountText(std::string_view text, int64_t lowest, int64_t highest,
                         std::string_view name);

} // namespace frangeur
