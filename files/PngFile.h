#pragma once
// 16-bit greyscale PNG files, for the reconstructed intensity: linear
// levels, no gamma, and the printer resolution as pixels per metre.

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <vector>

namespace frangeur {

struct GreyImage16 {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> levels; // row by row from the top-left corner
};

// The file's bytes. Throws Error when the image is empty or its levels do
// not match its size, or when encoding fails.
std::vector<uint8_t> png16Bytes(const GreyImage16& image, int32_t dotsPerInch);

// Writes beside the target and puts the file in place only once complete.
// Throws Error with a message naming the file, or RunStopped when `stop` is
// found set before the end.
void savePng16(const std::filesystem::path& name, const GreyImage16& image, int32_t dotsPerInch,
               const std::atomic<bool>* stop = nullptr);

// Reads back a 16-bit greyscale PNG, levels as stored (for tests and
// tools). Throws Error when the file is not one.
GreyImage16 loadPng16(const std::filesystem::path& name);

} // namespace frangeur
