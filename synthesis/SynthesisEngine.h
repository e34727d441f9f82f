#pragma once
// The two passes over the image. The reference engine is the plain loop,
// pixel by pixel and point by point; faster engines must give the very same
// pixels for every input.

#include "synthesis/HoloCos.h"
#include "synthesis/HoloImage.h"
#include "synthesis/PixelRules.h"
#include "synthesis/RowSink.h"
#include "synthesis/RunObserver.h"
#include "synthesis/ZoneTable.h"

namespace frangeur {

class SynthesisEngine {
  public:
    virtual ~SynthesisEngine() = default;
    // Largest total zone weight of a pixel of the C x C image.
    virtual double normalisation(const ZoneTable& table, int32_t C, RunObserver& observer) = 0;
    // Computes every pixel of the s.C x s.C image and hands the rows to
    // `sink` in row order, each as soon as the rows before it are done.
    virtual void pixelRows(const ZoneTable& table, const PixelSettings& s, RowSink& sink,
                           RunObserver& observer) = 0;
    // Writes every pixel of `image`, which is given the side s.C.
    void pixelPass(const ZoneTable& table, const PixelSettings& s, HoloImage& image,
                   RunObserver& observer);
};

class ReferenceEngine : public SynthesisEngine {
  public:
    using Cosine = long double (*)(long double);
    // The synthesis's own cosine; the benchmarks time the same loop with the
    // x87 unit's to show what the former cosine cost.
    explicit ReferenceEngine(Cosine cosine = &holoCos) : cosine_(cosine) {}

    double normalisation(const ZoneTable& table, int32_t C, RunObserver& observer) override;
    void pixelRows(const ZoneTable& table, const PixelSettings& s, RowSink& sink,
                   RunObserver& observer) override;

  private:
    Cosine cosine_;
};

} // namespace frangeur
