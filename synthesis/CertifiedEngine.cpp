#include "synthesis/CertifiedEngine.h"

#include "synthesis/ImageMemory.h"

#include <algorithm>
#include <atomic>

namespace frangeur {

namespace {

// Buffers of waiting bands larger than this are given back after a pass.
constexpr size_t kKeptWindowPixels = size_t{4} << 20;

// A band's estimated work in whole units, never 0.
uint64_t rawWork(double work) {
    return 1 + static_cast<uint64_t>(std::max(work, 0.0));
}

// Each band's estimated work into the jobs' weights; returns their total.
template <class Plan>
uint64_t weighBands(const Plan& plan, const BandCut& cut, const std::vector<int32_t>& bands,
                    BandJobs& jobs) {
    uint64_t total = 0;
    for (int32_t b : bands) {
        jobs.weights.push_back(rawWork(plan.workOfRows(cut.first(b), cut.end(b))));
        total += jobs.weights.back();
    }
    return total;
}

// The work a band reports as it goes, passed on to its progress in whole
// units.
class CreditTally final : public WorkTally {
  public:
    explicit CreditTally(BandCredit& credit) : credit_(credit) {}
    void add(double work) override {
        done_ += work;
        const auto whole = static_cast<uint64_t>(std::max(done_, 0.0));
        if (whole > passed_) {
            credit_.add(whole - passed_);
            passed_ = whole;
        }
    }

  private:
    BandCredit& credit_;
    double done_ = 0;
    uint64_t passed_ = 0;
};

} // namespace

std::vector<int32_t> BandCut::all() const {
    std::vector<int32_t> bands(static_cast<size_t>(count()));
    for (size_t b = 0; b < bands.size(); ++b)
        bands[b] = static_cast<int32_t>(b);
    return bands;
}

struct CertifiedEngine::Workspace {
    std::vector<CertifiedScratch> scratch; // one per worker
    // Bands waiting for their turn, left unwritten: only the pages of bands
    // really waiting are ever touched, and in large pages, since a sink that
    // lends no memory (a file being written) sends every band through here.
    std::vector<uint32_t, ImageAllocator<uint32_t>> window;

    uint32_t* windowOf(size_t pixels) {
        if (window.size() < pixels) {
            window = decltype(window)(); // the old block goes before the new one comes
            window.resize(pixels);
        }
        return window.data();
    }
};

CertifiedEngine::CertifiedEngine(unsigned threads, CertifiedLayout layout)
    : threads_(workerCount(threads)), layout_(layout) {
    layout_.bandRows = std::max(layout_.bandRows, 0);
    layout_.windowBands = std::max(layout_.windowBands, 0);
}

CertifiedEngine::~CertifiedEngine() = default;

// A pass takes the kept workspace (the first pass finds none and makes its
// own) and gives it back when it ends well.
std::unique_ptr<CertifiedEngine::Workspace> CertifiedEngine::takeWorkspace() {
    auto space = std::move(spare_);
    if (!space) space = std::make_unique<Workspace>();
    space->scratch.resize(threads_);
    return space;
}

// The bands' jobs on the workers, with the pass's progress over C rows.
void CertifiedEngine::runPass(const BandJobs& jobs, RunObserver& observer, int32_t C,
                              uint64_t total) {
    PassProgress progress(observer, C, total);
    progress.begin();
    runBands(threads_, jobs, progress, total);
    progress.end();
}

void CertifiedEngine::keepWorkspace(std::unique_ptr<Workspace> space) {
    if (space->window.size() > kKeptWindowPixels) space->window = decltype(space->window)();
    spare_ = std::move(space);
}

BandCut CertifiedEngine::cutOf(int32_t C) const {
    const int32_t automatic = C >= CertifiedLayout::kTallBandsFrom
                                  ? CertifiedPixelPlan::kBlockRows
                                  : CertifiedPixelPlan::kBlockRows / 2;
    return {std::max(C, 0), layout_.bandRows > 0 ? layout_.bandRows : automatic};
}

PassWork CertifiedEngine::passWork(const ZoneTable& table, int32_t C, bool limit,
                                   bool normalises) const {
    if (C <= 0) return {};
    // Both in terms, the units the passes' progress counts in: the costs of
    // the two plans were fitted to the same clock.
    return {normalises ? CertifiedNormalisationPlan::workOf(table, C) : 0.0,
            CertifiedPixelPlan::workOf(table, C, limit)};
}

double CertifiedEngine::normalisation(const ZoneTable& table, int32_t C, RunObserver& observer) {
    if (C <= 0) return 0;
    const CertifiedNormalisationPlan plan(table, C);
    return largestWeight(plan, cutOf(C).all(), 0, observer);
}

void CertifiedEngine::pixelRows(const ZoneTable& table, const PixelSettings& s, RowSink& sink,
                                RunObserver& observer) {
    if (s.C <= 0) return;
    const CertifiedPixelPlan plan(table, s, layout_.kernels ? *layout_.kernels : vec::bestKernels(),
                                  layout_.tiles);
    colourBands(plan, cutOf(s.C).all(), sink, observer);
}

CertifiedStats CertifiedEngine::colourBands(const CertifiedPixelPlan& plan,
                                            const std::vector<int32_t>& bands, RowSink& sink,
                                            RunObserver& observer) {
    const int32_t C = plan.side();
    const BandCut cut = cutOf(C);
    BandJobs jobs;
    const uint64_t total = weighBands(plan, cut, bands, jobs);
    const size_t bandPixels = static_cast<size_t>(cut.rows) * static_cast<size_t>(C);
    const int32_t fits = static_cast<int32_t>(std::clamp<int64_t>(
        CertifiedLayout::kWindowBytes / static_cast<int64_t>(4 * bandPixels), 1, INT32_MAX));
    const int32_t window = std::min<int32_t>(
        layout_.windowBands > 0 ? layout_.windowBands
                                : std::max(fits, 2 * static_cast<int32_t>(threads_)),
        std::max<int32_t>(static_cast<int32_t>(bands.size()), 1));
    jobs.window = window;

    // Memory first, on this thread, so that a lack of it shows at once.
    auto space = takeWorkspace();
    for (CertifiedScratch& scratch : space->scratch)
        plan.prepare(scratch);
    uint32_t* buffers = space->windowOf(static_cast<size_t>(window) * bandPixels);
    std::vector<uint32_t*> where(bands.size(), nullptr); // each band's rows
    std::vector<CertifiedStats> stats(threads_);

    jobs.run = [&](int32_t i, unsigned worker, const std::atomic<bool>& stop, BandCredit& credit) {
        const int32_t b = bands[static_cast<size_t>(i)];
        const int32_t y0 = cut.first(b), y1 = cut.end(b);
        uint32_t* out = sink.room(y0, y1 - y0);
        if (!out) out = buffers + static_cast<size_t>(i % window) * bandPixels;
        where[static_cast<size_t>(i)] = out;
        CreditTally tally(credit);
        return plan.colourRows(y0, y1, out, space->scratch[worker], stop, stats[worker], nullptr,
                               &tally);
    };
    jobs.handOn = [&](int32_t i) {
        const int32_t b = bands[static_cast<size_t>(i)];
        sink.rows(cut.first(b), cut.end(b) - cut.first(b), where[static_cast<size_t>(i)]);
    };
    runPass(jobs, observer, C, total);
    keepWorkspace(std::move(space));

    pixelStats_ = {};
    for (const CertifiedStats& s : stats)
        pixelStats_ += s;
    return pixelStats_;
}

double CertifiedEngine::largestWeight(const CertifiedNormalisationPlan& plan,
                                      const std::vector<int32_t>& bands, double known,
                                      RunObserver& observer) {
    const int32_t C = plan.side();
    const BandCut cut = cutOf(C);
    BandJobs jobs;
    const uint64_t total = weighBands(plan, cut, bands, jobs);
    auto space = takeWorkspace();
    for (CertifiedScratch& scratch : space->scratch)
        plan.prepare(scratch, cut.rows);
    std::vector<NormalisationStats> stats(threads_);
    // Each band starts from the largest weight found so far, which spares
    // it the exact sums of pixels that cannot beat it.
    std::atomic<double> best{known};
    jobs.run = [&](int32_t i, unsigned worker, const std::atomic<bool>& stop, BandCredit& credit) {
        const int32_t b = bands[static_cast<size_t>(i)];
        CreditTally tally(credit);
        const std::optional<double> m =
            plan.largestWeight(cut.first(b), cut.end(b), best.load(), space->scratch[worker], stop,
                               stats[worker], &tally);
        if (!m) return false;
        double seen = best.load();
        while (*m > seen && !best.compare_exchange_weak(seen, *m)) {
        }
        return true;
    };
    runPass(jobs, observer, C, total);
    keepWorkspace(std::move(space));

    normalisationStats_ = {};
    for (const NormalisationStats& s : stats)
        normalisationStats_ += s;
    return best.load();
}

} // namespace frangeur
