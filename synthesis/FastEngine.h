#pragma once
// The synthesis on every core, with the very pixels and normaliser of the
// plain loop.
//
// Pixel pass: a zone's term depends only on the squared distance D from its
// centre, so it is computed once per distinct D (for all the zones that
// share the same term function, that is the same depth) and copied into a
// quadrant table whose entry (|dy|, |dx|) serves four pixels. The tables are
// then added to the image rows in parallel: each pixel still receives the
// terms in table order, with the same rounding after each addition. Zones
// are taken in batches whose tables fit the shared cache; a zone too large
// for a table of its own is cut into bands of rows. The memory is bounded
// whatever the side: three batches of tables, the sums of the image when
// there are several batches, and a capped store of terms kept from batch to
// batch.
//
// Normalisation pass: rough sums and exact sums of the few pixels that may
// hold the maximum (FastNormalisation.h).
//
// The calling thread only reports progress (row()).

#include "SynthesisEngine.h"

#include <cstdint>
#include <memory>

namespace frangeur {

class FastWorkspace;

// How the work is cut; the defaults suit the machine's caches, tests shrink
// them to reach every path with small images.
struct FastEngineLimits {
    int64_t batchEntries = int64_t{2} << 20;  // table entries (16 bytes) of one batch
    int64_t pieceEntries = int64_t{8} << 20;  // a larger zone table is cut into row bands
    int64_t rangeSpan = 32768;                // squared distances per table-filling unit
    int64_t cacheEntries = int64_t{16} << 20; // terms (17 bytes) kept from batch to batch
};

class FastEngine : public SynthesisEngine {
  public:
    // `threads` workers; 0 for one per core.
    explicit FastEngine(unsigned threads = 0, FastEngineLimits limits = {});
    ~FastEngine() override;

    double normalisation(const ZoneTable& table, int32_t C, RunObserver& observer) override;
    void pixelPass(const ZoneTable& table, const PixelSettings& s, HoloImage& image,
                   RunObserver& observer) override;

    unsigned threads() const { return threads_; }

  private:
    std::unique_ptr<FastWorkspace> takeWorkspace();
    void keepWorkspace(std::unique_ptr<FastWorkspace> space);

    unsigned threads_;
    FastEngineLimits limits_;
    std::unique_ptr<FastWorkspace> spare_; // buffers kept from the last pass
};

} // namespace frangeur
