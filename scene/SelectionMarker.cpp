#include "scene/SelectionMarker.h"

namespace frangeur {

namespace {

std::array<RingOffset, RingOffsetCount> makeRing() {
    std::array<RingOffset, RingOffsetCount> ring{};
    size_t n = 0;
    for (int i = -4; i <= 4; ++i)
        for (int j = -4; j <= 4; ++j)
            if (i * i + j * j <= 24) ring[n++] = RingOffset{i, j};
    return ring;
}

// Repaints the pixels of the disc that hold `from` with `to`; positions off
// the view are neither read nor written.
void recolourDisc(ViewSurface& surface, int h, int v, uint32_t from, uint32_t to) {
    for (const RingOffset& o : ringOffsets()) {
        int ph = h + o.i;
        int pv = v + o.j;
        if (ViewSurface::contains(ph, pv) && surface.pixel(ph, pv) == from)
            surface.setPixel(ph, pv, to);
    }
}

void recolourRing(SceneViews& views, const THoloObj& p, uint32_t from, uint32_t to) {
    // Offset by offset the original paints front then side; the views are
    // independent, so doing one view after the other gives the same pixels.
    recolourDisc(views.ImageXY, p.X, p.Y, from, to);
    recolourDisc(views.ImageZY, p.Z, p.Y, from, to);
}

template <class SameProjection> bool aloneOnPixel(const Scene& scene, SameProjection same) {
    const THoloObj& sel = scene.selected();
    for (int32_t k = 0; k < scene.NbObjets(); ++k)
        if (k != scene.Selection && same(scene.Objets[static_cast<size_t>(k)], sel)) return false;
    return true;
}

} // namespace

const std::array<RingOffset, RingOffsetCount>& ringOffsets() {
    static const std::array<RingOffset, RingOffsetCount> ring = makeRing();
    return ring;
}

void MarquerSelection(SceneViews& views, const THoloObj& point) {
    recolourRing(views, point, ColourWhite, ColourYellow);
}

void EffacerMarque(SceneViews& views, const THoloObj& point) {
    recolourRing(views, point, ColourYellow, ColourWhite);
}

bool SeulEnXY(const Scene& scene) {
    return aloneOnPixel(
        scene, [](const THoloObj& a, const THoloObj& b) { return a.X == b.X && a.Y == b.Y; });
}

bool SeulEnZY(const Scene& scene) {
    return aloneOnPixel(
        scene, [](const THoloObj& a, const THoloObj& b) { return a.Z == b.Z && a.Y == b.Y; });
}

} // namespace frangeur
