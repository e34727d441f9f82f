#pragma once
// Splits a loop over rows between a few threads: the per-depth work around
// the transform (transfer function, products, intensities) is as heavy as
// the transform itself and must not run on one core.

#include <algorithm>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace frangeur {

// Calls work(begin, end) on consecutive slices of [0, count), one slice per
// thread, the first on the calling thread; returns when all are done. An
// exception thrown by any slice is passed on to the caller once all are done.
template <class Work> void forEachSlice(int count, int threads, const Work& work) {
    threads = std::clamp(threads, 1, std::max(count, 1));
    auto bound = [&](int i) {
        return static_cast<int>(static_cast<long long>(count) * i / threads);
    };
    std::exception_ptr failure;
    std::mutex failureLock;
    auto guarded = [&](int begin, int end) {
        try {
            work(begin, end);
        } catch (...) {
            std::lock_guard lock(failureLock);
            if (!failure) failure = std::current_exception();
        }
    };
    {
        std::vector<std::jthread> helpers;
        helpers.reserve(static_cast<size_t>(threads - 1));
        for (int i = 1; i < threads; ++i)
            helpers.emplace_back(guarded, bound(i), bound(i + 1));
        guarded(0, bound(1));
    }
    if (failure) std::rethrow_exception(failure);
}

} // namespace frangeur
