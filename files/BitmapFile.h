#pragma once
// The hologram image as a Windows bitmap file: 24 bits a pixel, uncompressed,
// the colours exactly as shown, and the printer resolution as pixels per
// metre so that other programs print it at its true size.

#include "files/ByteStreams.h"
#include "synthesis/HoloImage.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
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

// Writes the file row by row; false when the sink refused some bytes.
// Throws Error for a side that does not fit.
bool writeBitmap(ByteSink& sink, const HoloImage& image, int32_t dotsPerInch);
std::vector<uint8_t> bitmapBytes(const HoloImage& image, int32_t dotsPerInch);

// Writes beside the target and puts the file in place only once complete, so
// a failed export never leaves a partial file. Throws Error with a message
// naming the file, or RunStopped when `stop` is set before the end (see
// replaceFileContent).
void saveBitmap(const std::filesystem::path& name, const HoloImage& image, int32_t dotsPerInch,
                const std::atomic<bool>* stop = nullptr);

// Reads back a 24-bit bitmap written by saveBitmap (for tests and tools).
// Throws Error when the file is not one.
HoloImage loadBitmap(const std::filesystem::path& name);

} // namespace frangeur
