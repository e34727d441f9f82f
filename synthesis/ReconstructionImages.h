#pragma once
// Turning a reconstructed intensity into pictures: a 16-bit image for files,
// whose linear scale lets files at different depths be compared, and an
// 8-bit image with automatic contrast for the screen.

#include <cstdint>
#include <vector>

namespace frangeur {

// Linear scale that brings the brightest value to 65535 (rounded to the
// nearest level); an intensity that is zero everywhere stays zero.
std::vector<uint16_t> intensityToSixteenBits(const std::vector<float>& intensity);

// Linear scale that brings the value at `percentile` (0..1, by rank) to 255
// and clips what lies above: a focused point then shows white and the
// weaker light around it stays visible. When that value is zero the
// brightest value is used instead.
std::vector<uint8_t> intensityToDisplay(const std::vector<float>& intensity,
                                        double percentile = 0.999);

} // namespace frangeur
