#pragma once
// The progress of one pass of a run, as the observer sees it: exactly
// `rows` calls of row(), the first before any work and each later one once
// the share of the work it stands for is done, never ahead of it; idle()
// whenever the observer has not been called for kIdleInterval; and the stop
// request checked after every call.
//
// The work of a pass is counted in units of its own choosing, whose total is
// known when the pass begins. It is done in segments (one team of workers
// each): a segment stands for a part of the total and counts its own raw
// weights, which the workers add as they finish pieces of it.

#include "synthesis/RunObserver.h"

#include <atomic>
#include <chrono>
#include <cstdint>

namespace frangeur {

class PassProgress {
  public:
    using Clock = std::chrono::steady_clock;
    static constexpr std::chrono::milliseconds kIdleInterval{50};

    // `total` is the work of the whole pass (0 when it has none).
    PassProgress(RunObserver& observer, int32_t rows, uint64_t total);

    // The first row() call, before any work.
    void begin();
    // A segment that stands for `work` of the total and whose pieces weigh
    // `rawTotal` in all.
    void beginSegment(uint64_t work, uint64_t rawTotal);
    // A piece of the current segment is done (any thread).
    void addRaw(uint64_t raw) { raw_.fetch_add(raw, std::memory_order_relaxed); }
    // The whole segment is done.
    void endSegment();
    // On the calling thread: the row() calls now due, or idle() when the
    // observer was not called for a while; throws RunStopped on request.
    void poll();
    // All the work is done: the calls left.
    void end();

    const std::atomic<bool>& stopFlag() const { return observer_.stopFlag(); }
    RunObserver& observer() { return observer_; }

    // The work credited so far and the calls made, for the tests.
    uint64_t credited() const;
    int64_t calls() const { return made_; }
    // Calls due once `work` of `total` is done, for `rows` calls in all.
    static int64_t dueCalls(int32_t rows, uint64_t total, uint64_t work);

  private:
    void call(bool step);

    RunObserver& observer_;
    const int32_t rows_;
    const uint64_t total_;
    int64_t made_ = 0;
    uint64_t base_ = 0; // work of the segments ended
    uint64_t segmentWork_ = 0, segmentRaw_ = 0;
    std::atomic<uint64_t> raw_{0};
    Clock::time_point lastCall_ = Clock::now();
};

} // namespace frangeur
