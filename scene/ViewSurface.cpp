/*
 * Each view is kept as a row-major vector of colours, and every pixel access is checked against
 * the 201 x 201 bounds. A revision count and a changed rectangle grow only when a write really
 * alters a colour. The window reads the rectangle back with takeChangedRect, which also empties
 * it.
 */
#include "scene/ViewSurface.h"

#include <algorithm>
#include <stdexcept>

namespace frangeur {

namespace {

size_t indexOf(int h, int v) {
    if (!ViewSurface::contains(h, v)) throw std::out_of_range("view pixel outside the surface");
    // Row-major order, so pixel (2, 1) sits at 1 * 201 + 2 = 203.
    return static_cast<size_t>(v) * ViewSurface::Size + static_cast<size_t>(h);
}

} // namespace

ViewSurface::ViewSurface() : pixels_(static_cast<size_t>(Size) * Size, ColourWhite) {}

uint32_t ViewSurface::pixel(int h, int v) const {
    return pixels_[indexOf(h, v)];
}

void ViewSurface::setPixel(int h, int v, uint32_t colour) {
    uint32_t& p = pixels_[indexOf(h, v)];
    // A write of the colour already there changes nothing, so fillWhite on a white surface leaves
    // the revision and the rectangle as they were.
    if (p == colour) return;
    p = colour;
    noteChange(h, v);
}

void ViewSurface::fillWhite() {
    for (int v = 0; v < Size; ++v)
        for (int h = 0; h < Size; ++h)
            setPixel(h, v, ColourWhite);
}

PixelRect ViewSurface::takeChangedRect() {
    PixelRect r = changed_;
    changed_ = PixelRect{};
    return r;
}

void ViewSurface::noteChange(int h, int v) {
    ++revision_;
    if (changed_.empty()) {
        changed_ = PixelRect{h, v, h, v};
        return;
    }
    changed_.left = std::min(changed_.left, h);
    changed_.top = std::min(changed_.top, v);
    changed_.right = std::max(changed_.right, h);
    changed_.bottom = std::max(changed_.bottom, v);
}

} // namespace frangeur
