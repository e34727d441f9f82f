#pragma once
// An image of 16-bit grey levels (the reconstructed intensity), as PNG and
// TIFF files hold it.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace frangeur {

struct GreyImage16 {
    int32_t width = 0;
    int32_t height = 0;
    std::vector<uint16_t> levels; // row by row from the top-left corner
};

// Whether the levels fill exactly a non-empty image of its size.
inline bool consistent(const GreyImage16& image) {
    return image.width > 0 && image.height > 0 &&
           image.levels.size() ==
               static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height);
}

} // namespace frangeur
