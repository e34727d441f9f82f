#pragma once
// The synthesis on every core, with the very pixels and normaliser of the
// plain loop.
//
// Pixel pass: a zone's term depends only on the squared distance D from its
// centre, so it is computed once per distinct D (for all the zones that
// share the same term function, that is the same depth) and copied into a
// quadrant table whose entry (|dy|, |dx|) serves four pixels. The tables are
// then added to the image rows in parallel: each pixel still receives the
// terms in table order, with the same rounding after each addition.
//
// The image is made in bands of rows, one after the other, so that the rows
// are finished in order. In a band, the zones are planned a few hundred
// million table entries at a time, taken in batches whose tables fit the
// shared cache; a zone too large for a table of its own is cut into pieces
// of rows. The memory is bounded whatever the side and the number of
// points: two batches of tables (256 MiB at most), the sums of one band
// (64 MiB), one plan, and a capped store of terms kept from batch to batch
// (136 MiB): under 512 MiB in all besides the image.
//
// Normalisation pass: rough sums and exact sums of the few pixels that may
// hold the maximum (FastNormalisation.h).
//
// The calling thread only reports progress and looks for a stop request;
// the workers look at the stop flag between pieces of work of a few
// milliseconds at most, so a run stops within a small fraction of a second.

#include "synthesis/SynthesisEngine.h"

#include <cstdint>
#include <memory>

namespace frangeur {

class FastWorkspace;

// How the work is cut; the defaults suit the machine's caches, tests shrink
// them to reach every path with small images.
struct FastEngineLimits {
    int64_t batchEntries = int64_t{2} << 20;  // table entries (16 bytes) of one batch
    int64_t pieceEntries = int64_t{8} << 20;  // a larger zone table is cut into pieces of rows
    int64_t rangeSpan = 32768;                // squared distances per table-filling unit
    int64_t cacheEntries = int64_t{8} << 20;  // terms (17 bytes) kept from batch to batch
    int64_t bandSumBytes = int64_t{64} << 20; // sums of the rows of one band
    int64_t planBatches = 64;                 // batches of one plan, at most
    int64_t planPieces = 65536;               // pieces of one plan, at most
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
    int32_t bandRows(int32_t C) const;
    std::unique_ptr<FastWorkspace> takeWorkspace();
    void keepWorkspace(std::unique_ptr<FastWorkspace> space);

    unsigned threads_;
    FastEngineLimits limits_;
    std::unique_ptr<FastWorkspace> spare_; // buffers kept from the last pass
};

} // namespace frangeur
