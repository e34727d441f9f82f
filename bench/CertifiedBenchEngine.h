#pragma once
// The certified passes behind the engine interface, for the benchmarks only:
// the rows are cut into bands dealt out in turn to a fixed number of
// std::threads, each with its own scratch; no progress is reported. The
// program's own driver (bands streamed in order, stop, progress) is not
// this one.

#include "synthesis/CertifiedNormalisation.h"
#include "synthesis/CertifiedPixels.h"
#include "synthesis/SynthesisEngine.h"

#include <cstdint>
#include <vector>

namespace frangeur::bench {

class CertifiedBenchEngine : public SynthesisEngine {
  public:
    explicit CertifiedBenchEngine(unsigned threads = 2, int32_t bandRows = 64);

    double normalisation(const ZoneTable& table, int32_t C, RunObserver& observer) override;
    void pixelPass(const ZoneTable& table, const PixelSettings& s, HoloImage& image,
                   RunObserver& observer) override;

    // How the last passes went.
    CertifiedStats pixelStats;
    NormalisationStats normalisationStats;

  private:
    unsigned threads_;
    int32_t bandRows_;
    std::vector<CertifiedScratch> scratch_; // one per thread, kept from pass to pass
};

} // namespace frangeur::bench
