#pragma once
// A team of worker threads that runs a list of tasks while the calling
// thread only reports progress. Each task is cut into units, claimed in order
// within the task; a worker takes the next unit of the first task (near the
// front of the list) whose next unit may run now, as its task's `ready`
// says. Every unit's inputs must come from units earlier in the list, so the
// work always moves on. The calling thread only polls the pass's progress
// (row() and idle() calls, the stop request).

#include "synthesis/PassProgress.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace frangeur {

struct FastTask {
    size_t units = 0;
    uint64_t unitWeight = 1;       // estimated cost of one unit, for the progress
    std::vector<uint64_t> weights; // or of each unit, when they differ
    uint64_t weightOf(size_t unit) const { return weights.empty() ? unitWeight : weights[unit]; }
    uint64_t totalWeight() const;
    // Whether a unit may run now; empty for always. Looked at again each
    // time another unit finishes.
    std::function<bool(size_t unit)> ready;
    // Runs one unit; `worker` is the index of the thread (0 .. workers-1), so
    // that it can use scratch memory of its own. Must not throw. A long unit
    // looks at the run's stop flag every few milliseconds and returns early
    // when it is set: the run is then abandoned.
    std::function<void(size_t unit, unsigned worker)> run;
};

// Runs the tasks on `workers` threads (at least one) as one segment of the
// pass's progress that stands for `work`, and returns when all are done. An
// exception thrown by the observer (RunStopped among them) stops the workers
// at their next unit, and is passed on once they have all ended.
void runFastTasks(unsigned workers, const std::vector<FastTask>& tasks, PassProgress& progress,
                  uint64_t work);

// The number of worker threads for a requested count: 0 means every core.
unsigned fastWorkerCount(unsigned requested);

} // namespace frangeur
