#pragma once
// Every coordinate the editing sets lies in the cube, 0..200 on each axis.

#include <algorithm>
#include <cstdint>

namespace frangeur {

inline constexpr int GridMax = 200;

inline uint8_t clampToGrid(int value) {
    return static_cast<uint8_t>(std::clamp(value, 0, GridMax));
}

} // namespace frangeur
