#pragma once
// The finished bands of a pass on their way from the thread that computes
// them to the thread that sends or writes them: a few buffers of one band
// each, filled in band order. The computing thread waits while every buffer
// is taken, so that it never runs more than that many bands ahead of what
// the other thread has passed on.

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <deque>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

namespace frangeur::calc {

class BandQueue {
  public:
    struct Band {
        int32_t band = 0;
        int32_t rows = 0;
        uint32_t* colours = nullptr; // rows x side, until release()
    };

    BandQueue(size_t buffers, size_t bandPixels);

    // On the computing thread: a copy of the band's pixels (rows x side of
    // them) in a free buffer. Throws RunStopped when `stop` is set while it
    // waits for one.
    void put(int32_t band, int32_t rows, const uint32_t* colours, size_t pixels,
             const std::atomic<bool>& stop);
    // No more bands will come.
    void close();

    // The oldest band put and not yet taken, waiting up to `wait` for one;
    // nothing when none came (or the queue is closed and empty).
    std::optional<Band> take(std::chrono::microseconds wait);
    // The buffer of a taken band is free again.
    void release(uint32_t* colours);
    // Closed, and every band taken.
    bool drained();

  private:
    std::mutex mutex_;
    std::condition_variable changed_;
    std::vector<std::unique_ptr<uint32_t[]>> storage_;
    std::vector<uint32_t*> free_;
    std::deque<Band> filled_;
    bool closed_ = false;
};

} // namespace frangeur::calc
