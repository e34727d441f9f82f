#pragma once
// The two passes over the image. The reference engine is the plain loop,
// pixel by pixel and point by point; faster engines must give the very same
// pixels for every input.

#include "synthesis/HoloCos.h"
#include "synthesis/HoloImage.h"
#include "synthesis/PixelRules.h"
#include "synthesis/RunObserver.h"
#include "synthesis/ZoneTable.h"

namespace frangeur {

class SynthesisEngine {
  public:
    virtual ~SynthesisEngine() = default;
    // Largest total zone weight of a pixel of the C x C image.
    virtual double normalisation(const ZoneTable& table, int32_t C, RunObserver& observer) = 0;
    // Writes every pixel of `image`, which has side s.C.
    virtual void pixelPass(const ZoneTable& table, const PixelSettings& s, HoloImage& image,
                           RunObserver& observer) = 0;
};

class ReferenceEngine : public SynthesisEngine {
  public:
    using Cosine = long double (*)(long double);
    // The synthesis's own cosine; the benchmarks time the same loop with the
    // C library's to show what a straightforward port costs.
    explicit ReferenceEngine(Cosine cosine = &holoCos) : cosine_(cosine) {}

    double normalisation(const ZoneTable& table, int32_t C, RunObserver& observer) override;
    void pixelPass(const ZoneTable& table, const PixelSettings& s, HoloImage& image,
                   RunObserver& observer) override;

  private:
    Cosine cosine_;
};

} // namespace frangeur
