#pragma once
// The engine the program and the renderer compute with: the certified passes
// (CertifiedPixels.h, CertifiedNormalisation.h) on every core, with the very
// pixels and normaliser of the plain loop.
//
// A pass cuts the image into bands of rows. A team of workers takes the
// bands in order, each worker with scratch memory of its own, while the
// calling thread only reports progress (from the work of the bands done),
// looks for a stop request and hands the finished rows on to a RowSink in
// row order. A band finished ahead of its turn waits, written in place when
// the sink gives room for it (an image) and otherwise in a buffer of a
// window of bounded size; no worker takes a band past that window. The
// memory besides the image is therefore bounded whatever the number of
// points: per worker the sums of one block of rows (8 bytes a pixel), and
// the window.
//
// The work is split so that bands can be spread further: a plan colours any
// band on any thread (or in any process that builds the same plan), and a
// pass is a list of bands run here; pixelRows() and normalisation() run all
// of them.

#include "synthesis/BandWorkers.h"
#include "synthesis/CertifiedNormalisation.h"
#include "synthesis/CertifiedPixels.h"
#include "synthesis/SynthesisEngine.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace frangeur {

// The rows of a C x C image cut into bands of `rows` rows, the last one
// shorter: band b holds rows [first(b), end(b)).
struct BandCut {
    int32_t side = 0;
    int32_t rows = 1;

    int32_t count() const { return side > 0 ? (side - 1) / rows + 1 : 0; }
    int32_t first(int32_t band) const { return band * rows; }
    int32_t end(int32_t band) const { return side - band * rows > rows ? (band + 1) * rows : side; }
    // Every band, in order.
    std::vector<int32_t> all() const;
};

// How an engine cuts its passes; the defaults suit the machine's caches,
// tests shrink them to reach every path with small images.
struct CertifiedLayout {
    // 0: kBlockRows from side kTallBandsFrom on (the tiles' column phasors
    // then serve twice as many rows), half as many below, where more bands
    // spread the work over the workers better.
    int32_t bandRows = 0;
    static constexpr int32_t kTallBandsFrom = 2048;
    // Bands that may wait for their turn in buffers; 0 for as many as
    // kWindowBytes holds (at least two per worker).
    int32_t windowBands = 0;
    static constexpr int64_t kWindowBytes = int64_t{64} << 20;
    // The pixel pass's instruction set (nullptr: the processor's best) and
    // whether it adds its zones tile by tile (CertifiedPixelPlan); the
    // benchmark compares them.
    const vec::Kernels* kernels = nullptr;
    bool tiles = true;
};

class CertifiedEngine : public SynthesisEngine {
  public:
    // `threads` workers; 0 for one per core.
    explicit CertifiedEngine(unsigned threads = 0, CertifiedLayout layout = {});
    ~CertifiedEngine() override;

    PassWork passWork(const ZoneTable& table, int32_t C, bool limit,
                      bool normalises) const override;
    double normalisation(const ZoneTable& table, int32_t C, RunObserver& observer) override;
    void pixelRows(const ZoneTable& table, const PixelSettings& s, RowSink& sink,
                   RunObserver& observer) override;

    // The bands of a pass over a C x C image.
    BandCut cutOf(int32_t C) const;
    // Colours the bands `bands` (increasing numbers of cutOf(plan.side()))
    // and hands their rows to `sink` in that order, each band as soon as
    // those before it are handed on; exactly plan.side() row() calls over
    // their work. Throws RunStopped on a stop request.
    CertifiedStats colourBands(const CertifiedPixelPlan& plan, const std::vector<int32_t>& bands,
                               RowSink& sink, RunObserver& observer);
    // The larger of `known` and the largest total weight of a pixel of the
    // bands `bands` of cutOf(plan.side()); exactly plan.side() row() calls.
    double largestWeight(const CertifiedNormalisationPlan& plan, const std::vector<int32_t>& bands,
                         double known, RunObserver& observer);

    unsigned threads() const { return threads_; }
    // How the last passes went, for the benchmarks.
    const CertifiedStats& lastPixelStats() const { return pixelStats_; }
    const NormalisationStats& lastNormalisationStats() const { return normalisationStats_; }

  private:
    struct Workspace;
    std::unique_ptr<Workspace> takeWorkspace();
    void keepWorkspace(std::unique_ptr<Workspace> space);
    void runPass(const BandJobs& jobs, RunObserver& observer, int32_t C, uint64_t total);

    unsigned threads_;
    CertifiedLayout layout_;
    std::unique_ptr<Workspace> spare_; // memory kept from the last pass
    CertifiedStats pixelStats_;
    NormalisationStats normalisationStats_;
};

} // namespace frangeur
