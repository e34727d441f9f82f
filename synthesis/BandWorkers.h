#pragma once
// A team of worker threads that computes the bands of rows of a pass while
// the calling thread only reports progress and hands the finished bands on,
// in band order. The workers take the bands in order, each as a whole, with
// memory of their own; a band finished ahead of its turn waits until every
// earlier one is handed on, and a window bounds how many bands may be taken
// ahead of the first one not yet handed on, so that the memory of the bands
// in waiting stays bounded whatever the order in which they finish.

#include "synthesis/PassProgress.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <vector>

namespace frangeur {

// The progress of the band a worker is computing, credited as it goes, so
// that long bands do not leave the progress behind until they end: at most
// the band's weight in all; the rest is credited when the band ends.
class BandCredit {
  public:
    BandCredit(PassProgress& progress, uint64_t weight) : progress_(progress), weight_(weight) {}
    void add(uint64_t raw) {
        raw = std::min(raw, weight_ - credited_);
        credited_ += raw;
        progress_.addRaw(raw);
    }
    void finish() { add(weight_); }

  private:
    PassProgress& progress_;
    uint64_t weight_;
    uint64_t credited_ = 0;
};

struct BandJobs {
    // Bands 0 .. weights.size() - 1, and the estimated work of each, for
    // the progress.
    std::vector<uint64_t> weights;
    // At most this many bands taken and not yet handed on; 0 for no bound.
    int32_t window = 0;
    // Computes band `band` on worker `worker` (0 .. workers - 1), which may
    // use memory of its own, and may credit its progress as it goes; returns
    // false when it saw `stop` set, leaving the band unfinished. Called on
    // the workers. An exception it throws ends the pass, and is passed on.
    std::function<bool(int32_t band, unsigned worker, const std::atomic<bool>& stop,
                       BandCredit& credit)>
        run;
    // Hands a finished band on, on the calling thread, once every earlier
    // band is handed on. May throw: the pass then ends with that exception.
    // Empty when the bands leave nothing to hand on.
    std::function<void(int32_t band)> handOn;
};

// Runs the bands on `workers` threads (at least one) as one segment of the
// pass's progress that stands for `work`, and returns once every band is
// handed on. A stop request or an exception (from the observer, from
// handOn or from a worker) raises `stop` for the workers, which leave their
// band within a few milliseconds; it is passed on once they have all ended.
void runBands(unsigned workers, const BandJobs& jobs, PassProgress& progress, uint64_t work);

// The number of worker threads for a requested count: 0 means every core.
unsigned workerCount(unsigned requested);

} // namespace frangeur
