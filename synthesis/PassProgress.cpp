/*
 * Turns the work credited by segments into the observer's row() calls, spread evenly over the
 * pass, with idle() calls in between and a stop check after each.
 */
#include "synthesis/PassProgress.h"

#include <algorithm>

namespace frangeur {

PassProgress::PassProgress(RunObserver& observer, int32_t rows, uint64_t total)
    : observer_(observer), rows_(std::max(rows, 0)), total_(total) {}

int64_t PassProgress::dueCalls(int32_t rows, uint64_t total, uint64_t work) {
    if (rows <= 0) return 0;
    // With rows = 11, total = 1000 and work = 250 this gives 1 + 10 * 250 / 1000 = 3. The 128-bit
    // product cannot overflow for any 64-bit work.
    if (total == 0 || work >= total) return rows;
    const unsigned __int128 share = static_cast<unsigned __int128>(rows - 1) * work / total;
    return 1 + static_cast<int64_t>(share);
}

uint64_t PassProgress::credited() const {
    uint64_t inSegment = 0;
    if (segmentRaw_ > 0) {
        // Raw weight beyond the segment's total is ignored, so a segment never credits more than
        // its share.
        const uint64_t raw = std::min(raw_.load(std::memory_order_relaxed), segmentRaw_);
        inSegment =
            static_cast<uint64_t>(static_cast<unsigned __int128>(segmentWork_) * raw / segmentRaw_);
    }
    return std::min(base_ + inSegment, total_);
}

void PassProgress::call(bool step) {
    if (step) {
        ++made_;
        observer_.row();
    } else {
        observer_.idle();
    }
    lastCall_ = Clock::now();
    observer_.checkStop();
}

void PassProgress::begin() {
    observer_.checkStop();
    if (made_ == 0 && rows_ > 0) call(true);
}

void PassProgress::beginSegment(uint64_t work, uint64_t rawTotal) {
    segmentWork_ = work;
    segmentRaw_ = rawTotal;
    raw_.store(0, std::memory_order_relaxed);
}

void PassProgress::endSegment() {
    base_ = std::min(base_ + segmentWork_, total_);
    segmentWork_ = segmentRaw_ = 0;
    raw_.store(0, std::memory_order_relaxed);
}

void PassProgress::poll() {
    // The last row() call is kept for end(), so a pass never reports completion before all its
    // work is done.
    const int64_t due = std::min<int64_t>(dueCalls(rows_, total_, credited()), rows_ - 1);
    if (made_ < due) {
        while (made_ < due)
            call(true);
    } else if (Clock::now() - lastCall_ >= kIdleInterval) {
        call(false);
    } else {
        observer_.checkStop();
    }
}

void PassProgress::end() {
    while (made_ < rows_)
        call(true);
}

} // namespace frangeur
