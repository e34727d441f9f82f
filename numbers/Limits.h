#pragma once
// The largest sizes the program takes, each set by what has to hold it.

#include <cstddef>
#include <cstdint>

namespace frangeur {

// The largest hologram side any image or project holds: a project stores the
// side in 16 bits. The command-line renderer writes its images row by row,
// so only the formats' own limits (a bitmap's 4 GiB) bound it below that.
inline constexpr int32_t kLargestSide = 65535;

// The largest side the window takes: it shows the image at one screen pixel
// per image pixel, and beyond this (a gigabyte for the image alone, 69 cm
// printed at 600 dpi) the image, the window's own buffer and the synthesis's
// tables no longer fit a desktop's memory.
inline constexpr int32_t kLargestWindowSide = 16384;

// The most points a project holds: it stores their count in 16 bits.
inline constexpr size_t kMaxPoints = 65535;

} // namespace frangeur
