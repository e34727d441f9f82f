/*
 * Hands a fixed pool of band buffers from the computing thread to the routing thread. put() takes
 * a free buffer, copies a band into it and queues it; take() gives the oldest queued band;
 * release() puts its buffer back. One mutex guards the free list, the queue and the closed flag,
 * and one condition variable wakes either side on any change.
 */
#include "app/calc-mpi/BandQueue.h"

#include "numbers/RunStopped.h"

#include <algorithm>

namespace frangeur::calc {

BandQueue::BandQueue(size_t buffers, size_t bandPixels) {
    // There is at least one buffer even when none is asked for, and each holds bandPixels pixels,
    // which is the most put() may copy.
    for (size_t i = 0; i < std::max<size_t>(buffers, 1); ++i) {
        storage_.emplace_back(new uint32_t[bandPixels]);
        free_.push_back(storage_.back().get());
    }
}

void BandQueue::put(int32_t band, int32_t rows, const uint32_t* colours, size_t pixels,
                    const std::atomic<bool>& stop) {
    uint32_t* buffer = nullptr;
    {
        std::unique_lock lock(mutex_);
        // The stop flag is polled: a signal handler cannot notify.
        while (free_.empty()) {
            if (stop.load(std::memory_order_relaxed)) throw RunStopped();
            changed_.wait_for(lock, std::chrono::milliseconds(5));
        }
        buffer = free_.back();
        free_.pop_back();
    }
    // The copy runs unlocked because the buffer has left the free list, so no other thread reaches
    // it until it is queued.
    std::copy(colours, colours + pixels, buffer);
    {
        std::lock_guard lock(mutex_);
        filled_.push_back({band, rows, buffer});
    }
    changed_.notify_all();
}

void BandQueue::close() {
    {
        std::lock_guard lock(mutex_);
        closed_ = true;
    }
    changed_.notify_all();
}

std::optional<BandQueue::Band> BandQueue::take(std::chrono::microseconds wait) {
    std::unique_lock lock(mutex_);
    // A zero wait makes take() a poll that never blocks, which is how both routing loops call it.
    if (filled_.empty() && !closed_ && wait.count() > 0)
        changed_.wait_for(lock, wait, [this] { return !filled_.empty() || closed_; });
    if (filled_.empty()) return std::nullopt;
    const Band band = filled_.front();
    filled_.pop_front();
    return band;
}

void BandQueue::release(uint32_t* colours) {
    {
        std::lock_guard lock(mutex_);
        free_.push_back(colours);
    }
    changed_.notify_all();
}

bool BandQueue::drained() {
    std::lock_guard lock(mutex_);
    return closed_ && filled_.empty();
}

} // namespace frangeur::calc
