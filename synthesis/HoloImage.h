#pragma once
// The hologram image as a plain buffer: side x side colours 0x00BBGGRR, row
// by row from the top-left corner. A new image is all white.

#include "synthesis/ImageMemory.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace frangeur {

constexpr uint32_t kWhite = 0xFFFFFF;
constexpr uint32_t kBlack = 0x000000;

class HoloImage {
  public:
    using Pixels = std::vector<uint32_t, ImageAllocator<uint32_t>>;

    HoloImage() = default;
    explicit HoloImage(int32_t side) { reset(side); }

    // An image of this side whose pixels are all to be written before they
    // are read: its memory is not touched before (a run's own image, which a
    // pixel pass writes whole).
    static HoloImage unfilled(int32_t side) {
        HoloImage image;
        image.side_ = side > 0 ? side : 0;
        image.pixels_.resize(static_cast<size_t>(image.side_) * static_cast<size_t>(image.side_));
        return image;
    }

    // A new white image of this side (none for a side of 0 or less). When
    // the memory cannot be had, the image stays as it was, side and pixels.
    void reset(int32_t side) {
        const int32_t kept = side > 0 ? side : 0;
        Pixels fresh(static_cast<size_t>(kept) * static_cast<size_t>(kept), kWhite);
        pixels_.swap(fresh);
        side_ = kept;
    }

    int32_t side() const { return side_; }
    uint32_t pixel(int32_t x, int32_t y) const { return pixels_[index(x, y)]; }
    void setPixel(int32_t x, int32_t y, uint32_t colour) { pixels_[index(x, y)] = colour; }
    uint32_t* row(int32_t y) { return pixels_.data() + index(0, y); }
    const uint32_t* row(int32_t y) const { return pixels_.data() + index(0, y); }
    const Pixels& pixels() const { return pixels_; }

    friend bool operator==(const HoloImage&, const HoloImage&) = default;

  private:
    size_t index(int32_t x, int32_t y) const {
        return static_cast<size_t>(y) * static_cast<size_t>(side_) + static_cast<size_t>(x);
    }
    int32_t side_ = 0;
    Pixels pixels_;
};

} // namespace frangeur
