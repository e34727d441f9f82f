#pragma once
// A team of worker threads that runs a fixed list of phases, one after the
// other, while the calling thread only reports progress. Each phase is cut
// into units that the workers claim in any order; no worker starts a phase
// before every unit of the previous one is done. The calling thread makes
// exactly `rows` calls of RunObserver::row(): the first before any work, the
// others as the share of finished work grows, and at least every 50 ms while
// work remains and calls are left (row() processes the window's events).

#include "RunObserver.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace frangeur {

struct FastPhase {
    size_t units = 0;
    uint64_t unitWeight = 1; // estimated cost of one unit, for the progress
    // Runs one unit; `worker` is the index of the thread (0 .. workers-1), so
    // that it can use scratch memory of its own. Must not throw.
    std::function<void(size_t unit, unsigned worker)> run;
};

// Runs the phases on `workers` threads (at least one) and returns when all
// are done. An exception thrown by row() stops the workers at their next
// unit, and is passed on once they have all ended.
void runFastPhases(unsigned workers, const std::vector<FastPhase>& phases, int32_t rows,
                   RunObserver& observer);

// The number of worker threads for a requested count: 0 means every core.
unsigned fastWorkerCount(unsigned requested);

} // namespace frangeur
