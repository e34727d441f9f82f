#pragma once
// One projection view as a pixel surface: 201 x 201 pixels of 24-bit colour
// (0x00BBGGRR). The views are the only picture of the scene; the editing reads
// pixels back to decide what to paint, so the colours are kept exactly.

#include <cstdint>
#include <vector>

namespace frangeur {

inline constexpr uint32_t ColourWhite = 0xFFFFFF;
inline constexpr uint32_t ColourBlack = 0x000000;
inline constexpr uint32_t ColourYellow = 0x00FFFF;

// Pixels changed since the window last repainted, inclusive bounds.
struct PixelRect {
    int left = 0;
    int top = 0;
    int right = -1;
    int bottom = -1;
    bool empty() const { return right < left || bottom < top; }
    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class ViewSurface {
  public:
    static constexpr int Size = 201;

    ViewSurface();

    static bool contains(int h, int v) { return h >= 0 && h < Size && v >= 0 && v < Size; }

    // Both throw std::out_of_range outside the surface.
    uint32_t pixel(int h, int v) const;
    void setPixel(int h, int v, uint32_t colour);

    void fillWhite();

    // Row-major pixels, for a window that copies the whole surface at once.
    const std::vector<uint32_t>& pixels() const { return pixels_; }

    // Counts pixel changes (a write of the colour already there is none), so a
    // window can tell cheaply whether it must repaint at all.
    uint64_t revision() const { return revision_; }

    // The bounding box of the pixels changed since the last call, then resets it.
    PixelRect takeChangedRect();

  private:
    void noteChange(int h, int v);

    std::vector<uint32_t> pixels_;
    uint64_t revision_ = 0;
    PixelRect changed_;
};

} // namespace frangeur
