/*
 * Holds the engine's shared parts: the sink that writes rows into an image, the plain loop's work
 * estimate, and pixelPass().
 */
#include "synthesis/SynthesisEngine.h"

#include <algorithm>

namespace frangeur {

void ImageRows::rows(int32_t y0, int32_t count, const uint32_t* colours) {
    uint32_t* to = image_.row(y0);
    // When the pass wrote into room() in place, colours is the image row itself and the copy is
    // skipped.
    if (colours != to) std::copy(colours, colours + static_cast<size_t>(count) * image_.side(), to);
}

uint32_t* ImageRows::room(int32_t y0, int32_t) {
    return image_.row(y0);
}

PassWork SynthesisEngine::passWork(const ZoneTable& table, int32_t C, bool, bool normalises) const {
    // 10 zones on a 100-pixel side give 1e5 terms: normalisation 1e5 when it runs, pixels 4e5.
    const double terms = static_cast<double>(table.size()) * std::max(C, 0) * std::max(C, 0);
    return {normalises ? terms : 0.0, 4 * terms};
}

void SynthesisEngine::pixelPass(const ZoneTable& table, const PixelSettings& s, HoloImage& image,
                                RunObserver& observer) {
    // The image is reset only when its side differs.
    if (image.side() != std::max(s.C, 0)) image.reset(s.C);
    ImageRows sink(image);
    pixelRows(table, s, sink, observer);
}

} // namespace frangeur
