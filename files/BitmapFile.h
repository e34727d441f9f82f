#pragma once
// The hologram image as a Windows bitmap file: 24 bits a pixel, uncompressed,
// the colours exactly as shown, and the printer resolution as pixels per
// metre so that other programs print it at its true size. BmpWriter writes
// it row by row from these pieces.

#include <cstdint>
#include <vector>

namespace frangeur {

// Throws Error when an image of this side would not fit a bitmap file (whose
// sizes are 32-bit): checked before a long computation rather than after it.
void checkBitmapSide(int32_t side);

// The bytes of one row as the file stores them: blue, green, red, padded
// with zeros to a multiple of four bytes (bitmapRowBytes).
constexpr uint32_t kBitmapHeaderBytes = 14 + 40;
uint32_t bitmapRowBytes(int32_t side);
void bitmapRow(const uint32_t* colours, int32_t side, uint8_t* out);
// The headers before the rows (kBitmapHeaderBytes); throws Error for a side that does not fit.
std::vector<uint8_t> bitmapHeader(int32_t side, int32_t dotsPerInch);

} // namespace frangeur
