#pragma once
// What a run shows while it works, and how it is stopped. Every call comes
// on the thread that started the run, in this order: runStarting,
// preparation, passesPlanned, one row() per row of the normalisation pass if
// it runs, pixelPassStarting, one row() per row of the pixel pass; idle() in
// between whenever a pass has not called the observer for a while.
//
// The rows of a pass are progress steps: a pass makes exactly C calls of
// row(), each once the share of its work that it stands for is done (the
// first one before any work), never ahead of the work. idle() lets a caller
// that waits on the run do something else between steps on long runs.

#include "numbers/RunStopped.h"

#include <atomic>
#include <cstdint>

namespace frangeur {

class RunObserver {
  public:
    virtual ~RunObserver() = default;
    // Before any field is read: the start time of the run.
    virtual void runStarting() {}
    // The parameters are read: "Préparation", progress up to the side C.
    virtual void preparation(int32_t side) { (void)side; }
    // The estimated work of the two passes, in the same units (0 for a pass
    // that does not run), so that the progress of the whole run can be told.
    virtual void passesPlanned(double normalisationWork, double pixelWork) {
        (void)normalisationWork;
        (void)pixelWork;
    }
    // Start of a row of either pass: a progress step.
    virtual void row() {}
    // The level factor is known: "Calcul", progress 0.
    virtual void pixelPassStarting() {}
    // No step for a while (at most 50 ms apart while a pass works): nothing
    // to tell, a moment for a caller that waits on the run.
    virtual void idle() {}

    RunObserver() = default;
    // An observer whose stop request is `stop`, a flag set elsewhere (the
    // job the run belongs to): the run and its workers then read it
    // directly, with no delay.
    explicit RunObserver(const std::atomic<bool>& stop) : flag_(&stop) {}
    RunObserver(const RunObserver&) = delete;
    RunObserver& operator=(const RunObserver&) = delete;

    // Asks the run to stop. Safe from any thread and from a signal handler
    // (a lock-free atomic store): the run checks the request after each call
    // above, its workers at least every few milliseconds, and then throws
    // RunStopped. An observer on a flag of elsewhere is stopped there only.
    void requestStop() noexcept { stop_.store(true, std::memory_order_relaxed); }
    bool stopRequested() const noexcept { return flag_->load(std::memory_order_relaxed); }
    const std::atomic<bool>& stopFlag() const noexcept { return *flag_; }
    // Throws RunStopped when a stop was asked for.
    void checkStop() const {
        if (stopRequested()) throw RunStopped();
    }

  private:
    static_assert(std::atomic<bool>::is_always_lock_free);
    std::atomic<bool> stop_{false};
    const std::atomic<bool>* flag_ = &stop_;
};

} // namespace frangeur
