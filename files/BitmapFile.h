#pragma once
// The hologram image as a Windows bitmap file: 24 bits a pixel, uncompressed,
// the colours exactly as shown, and the printer resolution as pixels per
// metre so that other programs print it at its true size.

#include "HoloImage.h"

#include <cstdint>
#include <filesystem>
#include <vector>

namespace frangeur {

std::vector<uint8_t> bitmapBytes(const HoloImage& image, int32_t dotsPerInch);

// Writes beside the target and puts the file in place only once complete, so
// a failed export never leaves a partial file. Throws Error with a message
// naming the file.
void saveBitmap(const std::filesystem::path& name, const HoloImage& image, int32_t dotsPerInch);

// Reads back a 24-bit bitmap written by saveBitmap (for tests and tools).
// Throws Error when the file is not one.
HoloImage loadBitmap(const std::filesystem::path& name);

} // namespace frangeur
