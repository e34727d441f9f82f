#pragma once
// The sides the window's hologram may have. The field accepts any whole
// number, but a side of 0 or less has no image at all, and the window takes
// no more than kLargestWindowSide.

#include "numbers/Limits.h"

#include <cstdint>
#include <string>

namespace frangeur {

// The message that refuses a side outside 1..kLargestWindowSide.
std::string sideRangeMessage();

// Throws Error with that message when the side is outside the range.
void checkHologramSide(int32_t side);

} // namespace frangeur
