/*
 * Runs the certified normalisation and pixel passes for the benchmarks. Rows are cut into bands of
 * bandRows_ and dealt out in turn to the workers. With 2 threads and 64 rows, worker 0 takes rows
 * 0–63, 128–191 and so on, and worker 1 takes 64–127, 192–255 and so on. Each worker writes only
 * its own slot of the result, statistics and scratch vectors. The slots are merged after every
 * worker has joined.
 */
#include "bench/CertifiedBenchEngine.h"

#include <algorithm>
#include <atomic>
#include <thread>

namespace frangeur::bench {

namespace {

// Runs work(worker) on `threads` threads, the calling one included.
template <class Work> void onThreads(unsigned threads, Work work) {
    // Worker 0 is the calling thread itself; the joins hold the return until every band is done.
    std::vector<std::thread> others;
    for (unsigned w = 1; w < threads; ++w)
        others.emplace_back(work, w);
    work(0u);
    for (std::thread& t : others)
        t.join();
}

} // namespace

CertifiedBenchEngine::CertifiedBenchEngine(unsigned threads, int32_t bandRows)
    : threads_(std::max(threads, 1u)), bandRows_(std::max(bandRows, 1)), scratch_(threads_) {}

double CertifiedBenchEngine::normalisation(const ZoneTable& table, int32_t C, RunObserver&) {
    const CertifiedNormalisationPlan plan(table, C);
    std::vector<double> largest(threads_, 0.0);
    std::vector<NormalisationStats> stats(threads_);
    // Never set, so each pass always runs to its end.
    const std::atomic<bool> stop{false};
    onThreads(threads_, [&](unsigned w) {
        for (int32_t y0 = static_cast<int32_t>(w) * bandRows_; y0 < C;
             y0 += static_cast<int32_t>(threads_) * bandRows_)
            largest[w] = *plan.largestWeight(y0, std::min(C, y0 + bandRows_), largest[w],
                                             scratch_[w], stop, stats[w]);
    });
    normalisationStats = {};
    for (const NormalisationStats& s : stats)
        normalisationStats += s;
    // Workers with no band keep 0.0, which leaves the maximum unchanged as long as some weight is
    // at least 0.
    return *std::max_element(largest.begin(), largest.end());
}

void CertifiedBenchEngine::pixelPass(const ZoneTable& table, const PixelSettings& s,
                                     HoloImage& image, RunObserver&) {
    const int32_t C = s.C;
    // A side of zero or less returns with the image left as it was.
    if (C <= 0) return;
    // The image is resized only when its side differs, so it is reused across runs of the same
    // side.
    if (image.side() != C) image.reset(C);
    const CertifiedPixelPlan plan(table, s);
    std::vector<CertifiedStats> stats(threads_);
    const std::atomic<bool> stop{false};
    onThreads(threads_, [&](unsigned w) {
        for (int32_t y0 = static_cast<int32_t>(w) * bandRows_; y0 < C;
             y0 += static_cast<int32_t>(threads_) * bandRows_)
            plan.colourRows(y0, std::min(C, y0 + bandRows_), image.row(y0), scratch_[w], stop,
                            stats[w]);
    });
    pixelStats = {};
    for (const CertifiedStats& st : stats)
        pixelStats += st;
}

} // namespace frangeur::bench
