#pragma once
// The plain loop of the reference engine with the C library's cosl in place
// of the x87 cosine: what a straightforward port would run. Benchmarks only.

#include "SynthesisEngine.h"

namespace frangeur::bench {

class CoslLoopEngine : public SynthesisEngine {
  public:
    double normalisation(const ZoneTable& table, int32_t C, RunObserver& observer) override;
    void pixelPass(const ZoneTable& table, const PixelSettings& s, HoloImage& image,
                   RunObserver& observer) override;
};

} // namespace frangeur::bench
