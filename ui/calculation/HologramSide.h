#pragma once
// The sides the hologram may have. The field accepts any whole number, but
// the image of a side holds side x side colours of four bytes and the window
// shows it at one screen pixel per image pixel: a side of 0 or less has no
// image at all, and beyond 16384 pixels (a gigabyte for the image alone,
// 69 cm printed at 600 dpi) the image, the window's own buffer and the
// synthesis's tables no longer fit a desktop's memory.

#include <cstdint>
#include <string>

namespace frangeur {

inline constexpr int32_t kLargestCoteHolo = 16384;

// The message that refuses a side outside 1..kLargestCoteHolo.
std::string sideRangeMessage();

// Throws Error with that message when the side is outside the range.
void checkHologramSide(int32_t side);

} // namespace frangeur
