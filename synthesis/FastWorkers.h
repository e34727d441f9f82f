#pragma once
// A team of worker threads that runs a list of tasks while the calling
// thread only reports progress. Each task is cut into units, claimed in order
// within the task; a worker takes the next unit of the first task (near the
// front of the list) whose next unit may run now, as its task's `ready`
// says. Every unit's inputs must come from units earlier in the list, so the
// work always moves on. The calling thread makes exactly `rows` calls of
// RunObserver::row(): the first before any work, the others as the share of
// finished work grows, and at least every 50 ms while work remains and calls
// are left (row() processes the window's events).

#include "RunObserver.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace frangeur {

struct FastTask {
    size_t units = 0;
    uint64_t unitWeight = 1; // estimated cost of one unit, for the progress
    // Whether a unit may run now; empty for always. Looked at again each
    // time another unit finishes.
    std::function<bool(size_t unit)> ready;
    // Runs one unit; `worker` is the index of the thread (0 .. workers-1), so
    // that it can use scratch memory of its own. Must not throw.
    std::function<void(size_t unit, unsigned worker)> run;
};

// Runs the tasks on `workers` threads (at least one) and returns when all
// are done. An exception thrown by row() stops the workers at their next
// unit, and is passed on once they have all ended.
void runFastTasks(unsigned workers, const std::vector<FastTask>& tasks, int32_t rows,
                  RunObserver& observer);

// The number of worker threads for a requested count: 0 means every core.
unsigned fastWorkerCount(unsigned requested);

} // namespace frangeur
