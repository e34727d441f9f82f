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

// The rows of a pass written straight into an image of the pass's side: the
// pass writes them in place.
class ImageRows : public RowSink {
  public:
    explicit ImageRows(HoloImage& image) : image_(image) {}
    void rows(int32_t y0, int32_t count, const uint32_t* colours) override;
    uint32_t* room(int32_t y0, int32_t count) override;

  private:
    HoloImage& image_;
};

// The estimated work of the two passes of a run, in one unit for both (0 for
// a pass that does not run): the share of the whole run done, for the time
// it still needs.
struct PassWork {
    double normalisation = 0;
    double pixels = 0;
};

class SynthesisEngine {
  public:
    virtual ~SynthesisEngine() = default;
    // The work of the passes over the C x C image; `normalises` tells whether
    // the normalisation pass runs. The plain loop's: every zone at every
    // pixel, a cosine costing some four weights.
    virtual PassWork passWork(const ZoneTable& table, int32_t C, bool limit, bool normalises) const;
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
    // The same loop over rows [y0, y1) only (clipped to the image), handed
    // to `sink` one by one: the pixels of a band of a large image, checked
    // without computing the rest.
    void rowsBetween(const ZoneTable& table, const PixelSettings& s, int32_t y0, int32_t y1,
                     RowSink& sink, RunObserver& observer);

  private:
    Cosine cosine_;
};

} // namespace frangeur
