#include "synthesis/FastEngine.h"

#include "synthesis/FastColour.h"
#include "synthesis/FastNormalisation.h"
#include "synthesis/FastTermTables.h"
#include "synthesis/FastWorkers.h"
#include "synthesis/FastWorkspace.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <map>
#include <memory>
#include <set>
#include <tuple>

namespace frangeur {

namespace {

constexpr int32_t kRowsPerUnit = 4;
// Larger workspaces are given back to the system after each pass.
constexpr size_t kKeptWorkspaceBytes = size_t{128} << 20;

struct Batch {
    struct Range {
        size_t group;
        int64_t d0, d1;
    };
    std::vector<TermPiece> pieces; // in table order
    std::vector<TermGroup> groups;
    std::vector<Range> ranges;
    int64_t entries = 0;
};

struct Plan {
    std::vector<Batch> batches; // at least one, maybe without pieces
    std::vector<std::unique_ptr<TermCache>> caches;
};

using TermKey = std::tuple<TermKind, uint32_t, int32_t>;

TermKey keyOf(const TermFunction& t) {
    return {t.kind, std::bit_cast<uint32_t>(t.coef), t.r2};
}

// The rows of a band, [y0, y1).
struct Band {
    int32_t y0 = 0, y1 = 0;
};

// The distances |y - cy| of the rows of the band that the zone reaches:
// [aFrom, aTo], empty when aFrom > aTo.
void bandDistances(const ZoneReach& r, const Band& band, int64_t& aFrom, int64_t& aTo) {
    const int64_t lo = band.y0 - static_cast<int64_t>(r.cy);
    const int64_t hi = band.y1 - 1 - static_cast<int64_t>(r.cy);
    if (lo > 0) {
        aFrom = lo;
        aTo = hi;
    } else if (hi < 0) {
        aFrom = -hi;
        aTo = -lo;
    } else {
        aFrom = 0;
        aTo = std::max(-lo, hi);
    }
    aFrom = std::max(aFrom, r.aLo);
    aTo = std::min(aTo, r.aHi);
}

// The number of cosines of a table whose squared distances lie in
// [dLo, dHi] and that holds `entries` of them: one per distinct D, at most
// the number of sums of two squares in that range (Landau and Ramanujan:
// about 0.764 n / sqrt(ln n) of the integers up to n).
double distinctDistances(double dLo, double dHi, double entries) {
    const double sums =
        0.764 * (dHi / std::sqrt(std::log(dHi + 3)) - dLo / std::sqrt(std::log(dLo + 3)));
    return std::min(entries, std::max(sums, 1.0));
}

// The rough cost of the zones of one plan on the rows of a band, for the
// progress only: a zone's pixels (an addition each) and table entries (a
// copy each) count little beside its cosines, one per distinct squared
// distance; zones that share a term function share some of them (within a
// batch, or through the cache), which measured runs put at about 40 %.
class PlanCost {
  public:
    PlanCost(const Band& band, int32_t C) : band_(band), C_(C) {}

    void add(const ZoneReach& r, const TermKey& key) {
        if (r.empty()) return;
        const int64_t first = std::max<int64_t>({r.cy - r.aHi, 0, band_.y0});
        const int64_t last = std::min<int64_t>({r.cy + r.aHi, C_ - 1, band_.y1 - 1});
        if (first > last) return;
        const int64_t width = std::min<int64_t>(2 * r.bHi + 1, C_);
        total_ += static_cast<uint64_t>((last - first + 1) * width);
        int64_t aFrom, aTo;
        bandDistances(r, band_, aFrom, aTo);
        if (aFrom > aTo) return;
        const int64_t entries = (aTo - aFrom + 1) * (r.bHi - r.bLo + 1);
        const double cosines = distinctDistances(static_cast<double>(aFrom * aFrom + r.bLo * r.bLo),
                                                 static_cast<double>(aTo * aTo + r.bHi * r.bHi),
                                                 static_cast<double>(entries));
        const bool shared = !seen_.insert(key).second;
        total_ += static_cast<uint64_t>(entries) +
                  static_cast<uint64_t>((shared ? 0.6 : 1.0) * 16 * cosines);
    }
    uint64_t total() const { return total_; }

  private:
    Band band_;
    int32_t C_;
    uint64_t total_ = 0;
    std::set<TermKey> seen_;
};

// The end of the plan that starts at zone `next` on the rows of a band: as
// many zones as the limits of a plan allow, so that its memory does not grow
// with the number of points (at least one zone with something in the band).
size_t planEnd(const std::vector<ZoneReach>& reaches, size_t next, const Band& band,
               const FastEngineLimits& limits) {
    const int64_t planEntries = limits.planBatches * limits.batchEntries;
    int64_t entries = 0, pieces = 0;
    for (; next < reaches.size(); ++next) {
        const ZoneReach& reach = reaches[next];
        if (reach.empty()) continue;
        int64_t aFrom, aTo;
        bandDistances(reach, band, aFrom, aTo);
        if (aFrom > aTo) continue;
        const int64_t width = reach.bHi - reach.bLo + 1;
        const int64_t rows = std::max<int64_t>(1, limits.pieceEntries / width);
        if (pieces > 0 &&
            (entries + (aTo - aFrom + 1) * width > planEntries || pieces >= limits.planPieces))
            break;
        entries += (aTo - aFrom + 1) * width;
        pieces += (aTo - aFrom + rows) / rows;
    }
    return next;
}

// Cuts the tables of the zones [first, end) restricted to the rows of the
// band into batches in table order, groups the pieces of each batch by term
// function, and keeps the terms of functions that come back in later batches
// while the budget allows.
template <class TermOf>
Plan planBatches(const ZoneTable& table, const std::vector<ZoneReach>& reaches, size_t first,
                 size_t end, const Band& band, const FastEngineLimits& limits, TermOf termOf) {
    Plan plan;
    std::vector<Batch>& batches = plan.batches;
    batches.emplace_back();
    for (size_t z = first; z < end; ++z) {
        const ZoneReach& reach = reaches[z];
        if (reach.empty()) continue;
        int64_t aFrom, aTo;
        bandDistances(reach, band, aFrom, aTo);
        if (aFrom > aTo) continue;
        const int64_t width = reach.bHi - reach.bLo + 1;
        const int64_t rows = std::max<int64_t>(1, limits.pieceEntries / width);
        for (int64_t a0 = aFrom; a0 <= aTo; a0 += rows) {
            TermPiece piece;
            piece.reach = reach;
            piece.term = termOf(table[z]);
            piece.a0 = a0;
            piece.a1 = std::min(aTo, a0 + rows - 1);
            if (!batches.back().pieces.empty() &&
                batches.back().entries + piece.entries() > limits.batchEntries)
                batches.emplace_back();
            batches.back().entries += piece.entries();
            batches.back().pieces.push_back(piece);
        }
    }
    struct KeyUse {
        size_t batches = 0;
        int64_t dLo = 0, dHi = -1;
        TermCache* cache = nullptr;
    };
    std::map<TermKey, KeyUse> uses;
    std::vector<TermKey> order; // first use first
    for (Batch& batch : batches) {
        std::map<TermKey, size_t> groupOf;
        for (size_t i = 0; i < batch.pieces.size(); ++i) {
            const TermPiece& p = batch.pieces[i];
            auto [it, added] = groupOf.emplace(keyOf(p.term), batch.groups.size());
            if (added) {
                batch.groups.emplace_back();
                batch.groups.back().term = p.term;
                batch.groups.back().dLo = p.lowestD();
            }
            TermGroup& g = batch.groups[it->second];
            g.pieces.push_back(i);
            g.dLo = std::min(g.dLo, p.lowestD());
            g.dHi = std::max(g.dHi, p.highestD());
        }
        for (const TermGroup& g : batch.groups) {
            auto [it, added] = uses.try_emplace(keyOf(g.term));
            KeyUse& use = it->second;
            if (added) {
                order.push_back(it->first);
                use.dLo = g.dLo;
            }
            ++use.batches;
            use.dLo = std::min(use.dLo, g.dLo);
            use.dHi = std::max(use.dHi, g.dHi);
        }
    }
    int64_t budget = limits.cacheEntries;
    for (const TermKey& key : order) {
        KeyUse& use = uses[key];
        const int64_t span = use.dHi - use.dLo + 1;
        if (use.batches < 2 || span > budget) continue;
        budget -= span;
        plan.caches.push_back(std::make_unique<TermCache>(use.dLo, use.dHi));
        use.cache = plan.caches.back().get();
    }
    for (Batch& batch : batches) {
        for (size_t g = 0; g < batch.groups.size(); ++g) {
            TermGroup& group = batch.groups[g];
            group.cache = uses[keyOf(group.term)].cache;
            for (int64_t d0 = group.dLo; d0 <= group.dHi; d0 += limits.rangeSpan)
                batch.ranges.push_back({g, d0, std::min(d0 + limits.rangeSpan, group.dHi + 1)});
        }
    }
    return plan;
}

// The columns of row y that piece p reaches: right of the centre (read
// forwards in the table row) and left of it (read backwards); empty when
// first > last.
struct RowSpans {
    const SplitTerm* row = nullptr; // row[b - bLo]
    int64_t rightFirst = 0, rightLast = -1, leftFirst = 0, leftLast = -1;
};

bool spansOf(const TermPiece& p, int32_t y, int32_t C, RowSpans& s) {
    const int64_t a = std::abs(static_cast<int64_t>(y) - p.reach.cy);
    if (a < p.a0 || a > p.a1) return false;
    const int64_t bLo = p.reach.bLo, bEnd = p.reach.rowReach(a);
    if (bEnd < bLo) return false;
    const int64_t cx = p.reach.cx;
    s.row = p.row(a);
    s.rightFirst = std::max<int64_t>(cx + bLo, 0);
    s.rightLast = std::min<int64_t>(cx + bEnd, C - 1);
    s.leftFirst = std::max<int64_t>(cx - bEnd, 0);
    s.leftLast = std::min<int64_t>(cx - std::max<int64_t>(bLo, 1), C - 1);
    return true;
}

// The columns of row y that any piece reaches, [first, last].
void reachedColumns(const std::vector<TermPiece>& pieces, int32_t y, int32_t C, int64_t& first,
                    int64_t& last) {
    first = C;
    last = -1;
    RowSpans s;
    for (const TermPiece& p : pieces) {
        if (!spansOf(p, y, C, s)) continue;
        if (s.rightFirst <= s.rightLast) {
            first = std::min(first, s.rightFirst);
            last = std::max(last, s.rightLast);
        }
        if (s.leftFirst <= s.leftLast) {
            first = std::min(first, s.leftFirst);
            last = std::max(last, s.leftLast);
        }
    }
}

// Adds the terms of every piece of a batch to one image row, in table order.
template <class Add>
void accumulateRow(const std::vector<TermPiece>& pieces, int32_t y, int32_t C, double* sum,
                   Add add) {
    RowSpans s;
    for (const TermPiece& p : pieces) {
        if (!spansOf(p, y, C, s)) continue;
        const int64_t cx = p.reach.cx, bLo = p.reach.bLo;
        for (int64_t x = s.rightFirst, i = x - cx - bLo; x <= s.rightLast; ++x, ++i)
            add(sum[x], s.row[i]);
        for (int64_t x = s.leftFirst, i = cx - x - bLo; x <= s.leftLast; ++x, --i)
            add(sum[x], s.row[i]);
    }
}

struct AddTerm {
    void operator()(double& sigma, const SplitTerm& term) const {
        sigma = static_cast<double>(static_cast<long double>(sigma) + joinedTerm(term));
    }
};

// The tables of two batches are in memory at once: while the rows take the
// terms of one batch, the next one is being filled.
constexpr size_t kTableBuffers = 2;

// Where the batches of a plan stand among those of their band: the first
// plan of the band starts the sums at 0, the last one finishes the rows.
struct PlanPlace {
    bool first = true, last = true;
};

// Runs the batches of a plan on the rows of a band: fill the tables of a
// batch, add them to the rows; the last batch of the band hands each
// finished row to `finish(y, sums, from, to)`, where the sums outside
// columns from..to are 0 and not stored. The units are listed as fill(0),
// fill(1), add(0), fill(2), add(1), ... and each waits only for what it
// reads: a fill for the previous fill (terms kept from batch to batch) and
// for the adds that used its buffer before; the rows of an add for the fill
// of its batch and for the same rows of the previous add. The whole stands
// for `work` of the pass's progress.
template <class Add, class Finish>
void runBatches(Plan& plan, FastWorkspace& space, const Band& band, PlanPlace place, int32_t C,
                unsigned workers, int64_t rangeSpan, PassProgress& progress, uint64_t work, Add add,
                Finish finish) {
    std::vector<Batch>& batches = plan.batches;
    const size_t n = batches.size();
    int64_t largest = 0;
    for (const Batch& b : batches)
        largest = std::max(largest, b.entries);
    for (size_t k = 0; k < n; ++k) {
        SplitTerm* next = space.table(k % kTableBuffers, static_cast<size_t>(largest));
        for (TermPiece& p : batches[k].pieces) {
            p.table = next;
            next += p.entries();
        }
    }
    const size_t side = static_cast<size_t>(C);
    const size_t bandRows = static_cast<size_t>(band.y1 - band.y0);
    // One batch in the band: each row is summed and finished at once in a
    // row of scratch; several: the sums of the band wait between batches.
    const bool keepSums = n > 1 || !place.first || !place.last;
    double* sums = keepSums ? space.sums(bandRows * side) : nullptr;
    space.prepareWorkers(workers, static_cast<size_t>(rangeSpan), side);
    auto sumsOfRow = [&](int32_t y, unsigned worker) {
        return keepSums ? sums + static_cast<size_t>(y - band.y0) * side : space.rowScratch(worker);
    };
    const std::atomic<bool>& stop = progress.stopFlag();

    // What is done: fill units and add units per batch, and per block of
    // rows the number of batches already added to it.
    const size_t rowUnits = (bandRows + kRowsPerUnit - 1) / kRowsPerUnit;
    std::unique_ptr<std::atomic<size_t>[]> filled(new std::atomic<size_t>[n]);
    std::unique_ptr<std::atomic<size_t>[]> added(new std::atomic<size_t>[n]);
    std::unique_ptr<std::atomic<size_t>[]> rowLevel(new std::atomic<size_t>[rowUnits]);
    for (size_t k = 0; k < n; ++k)
        filled[k] = added[k] = 0;
    for (size_t r = 0; r < rowUnits; ++r)
        rowLevel[r] = 0;
    auto isFilled = [&](size_t k) {
        return filled[k].load(std::memory_order_acquire) == batches[k].ranges.size();
    };
    auto isAdded = [&](size_t k) { return added[k].load(std::memory_order_acquire) == rowUnits; };

    // Rough costs in tenths of a nanosecond, for the progress only.
    auto fillTask = [&](size_t k) {
        const Batch* batch = &batches[k];
        uint64_t cost = 30 * static_cast<uint64_t>(batch->entries);
        for (const TermGroup& g : batch->groups)
            cost += 120 * static_cast<uint64_t>(g.dHi - g.dLo + 1);
        FastTask task;
        task.units = batch->ranges.size();
        task.unitWeight = 1 + cost / std::max<size_t>(task.units, 1);
        task.ready = [=, &isFilled, &isAdded](size_t) {
            return (k == 0 || isFilled(k - 1)) && (k < kTableBuffers || isAdded(k - kTableBuffers));
        };
        task.run = [=, &space, &filled, &stop](size_t unit, unsigned worker) {
            if (stop.load(std::memory_order_relaxed)) return;
            const Batch::Range& r = batch->ranges[unit];
            fillTermRange(batch->groups[r.group], batch->pieces, r.d0, r.d1, space.scratch(worker));
            filled[k].fetch_add(1, std::memory_order_release);
        };
        return task;
    };
    auto addTask = [&](size_t k) {
        const Batch* batch = &batches[k];
        const bool first = k == 0 && place.first, last = k + 1 == n && place.last;
        const uint64_t pixels = bandRows * side;
        uint64_t cost = last ? 50 * pixels : 0;
        for (const TermPiece& p : batch->pieces)
            cost += 16 * std::min<uint64_t>(4 * static_cast<uint64_t>(p.entries()), pixels);
        FastTask task;
        task.units = rowUnits;
        task.unitWeight = 1 + cost / std::max<size_t>(rowUnits, 1);
        task.ready = [=, &isFilled, &rowLevel](size_t unit) {
            return isFilled(k) && rowLevel[unit].load(std::memory_order_acquire) == k;
        };
        task.run = [=, &sumsOfRow, &rowLevel, &added, &stop](size_t unit, unsigned worker) {
            const int32_t y0 = band.y0 + static_cast<int32_t>(unit) * kRowsPerUnit;
            const int32_t y1 = std::min(band.y1, y0 + kRowsPerUnit);
            for (int32_t y = y0; y < y1; ++y) {
                if (stop.load(std::memory_order_relaxed)) return;
                double* row = sumsOfRow(y, worker);
                // With one batch only the columns that some zone reaches are
                // summed; the others keep a sum of 0.
                int64_t from = 0, to = C - 1;
                if (!keepSums) reachedColumns(batch->pieces, y, C, from, to);
                if (first && from <= to) std::fill(row + from, row + to + 1, 0.0);
                accumulateRow(batch->pieces, y, C, row, add);
                if (last) finish(y, row, from, to);
            }
            rowLevel[unit].store(k + 1, std::memory_order_release);
            added[k].fetch_add(1, std::memory_order_release);
        };
        return task;
    };
    std::vector<FastTask> tasks;
    tasks.push_back(fillTask(0));
    for (size_t k = 0; k < n; ++k) {
        if (k + 1 < n) tasks.push_back(fillTask(k + 1));
        tasks.push_back(addTask(k));
    }
    runFastTasks(workers, tasks, progress, work);
}

} // namespace

FastEngine::FastEngine(unsigned threads, FastEngineLimits limits)
    : threads_(fastWorkerCount(threads)), limits_(limits) {
    limits_.batchEntries = std::max<int64_t>(limits_.batchEntries, 1);
    limits_.pieceEntries = std::max<int64_t>(limits_.pieceEntries, 1);
    limits_.rangeSpan = std::max<int64_t>(limits_.rangeSpan, 1);
    limits_.bandSumBytes = std::max<int64_t>(limits_.bandSumBytes, 1);
    limits_.planBatches = std::max<int64_t>(limits_.planBatches, 1);
    limits_.planPieces = std::max<int64_t>(limits_.planPieces, 1);
}

FastEngine::~FastEngine() = default;

// A pass takes the kept workspace (a pass started from within row() finds
// none and makes its own) and gives it back when it ends well and is not
// too large to keep.
std::unique_ptr<FastWorkspace> FastEngine::takeWorkspace() {
    auto space = std::move(spare_);
    return space ? std::move(space) : std::make_unique<FastWorkspace>();
}

void FastEngine::keepWorkspace(std::unique_ptr<FastWorkspace> space) {
    if (space->bytes() <= kKeptWorkspaceBytes) spare_ = std::move(space);
}

double FastEngine::normalisation(const ZoneTable& table, int32_t C, RunObserver& observer) {
    if (C <= 0) return 0;
    auto space = takeWorkspace();
    double M = fastNormalisation(table, C, threads_, *space, observer);
    keepWorkspace(std::move(space));
    return M;
}

// Rows of a band: their sums, when kept between batches, stay within
// kBandSumBytes whatever the side.
int32_t FastEngine::bandRows(int32_t C) const {
    const int64_t rows = std::max<int64_t>(limits_.bandSumBytes / (8 * int64_t{C}), 1);
    const int64_t units = std::max<int64_t>(rows / kRowsPerUnit, 1);
    return static_cast<int32_t>(std::min<int64_t>(units * kRowsPerUnit, C));
}

void FastEngine::pixelPass(const ZoneTable& table, const PixelSettings& s, HoloImage& image,
                           RunObserver& observer) {
    const int32_t C = s.C;
    if (C <= 0) return;
    if (image.side() != C) image.reset(C);
    const long double phi0 = s.phi0;
    auto termOf = [&](const THoloProp& zone) {
        TermFunction t;
        t.kind = s.limit ? TermKind::WeightedCosine : TermKind::Cosine;
        t.coef = zone.CoefPhase;
        t.r2 = s.limit ? zone.Rayon2 : 0;
        t.phi0 = phi0;
        return t;
    };
    const bool simple = fastcolour::simpleRamp(s.ramp);
    // Pixels that no zone reaches are common with the limit on: their sum is
    // 0 and their colour is worked out once, as is the colour of their level.
    const uint32_t blank = fastPixelColour(0.0, s, simple);
    const double blankLevel = rampLevel(0.0, s);
    auto finish = [&](int32_t y, double* sigma, int64_t from, int64_t to) {
        uint32_t* out = image.row(y);
        if (to < from) {
            std::fill(out, out + C, blank);
            return;
        }
        std::fill(out, out + from, blank);
        std::fill(out + to + 1, out + C, blank);
        if (s.ramp.NoirBlanc) {
            for (int64_t x = from; x <= to; ++x)
                out[x] = sigma[x] >= s.threshold ? kWhite : kBlack;
            return;
        }
        // The levels first, in place of the sums (the extended arithmetic
        // pipelines well on its own), then the colours.
        for (int64_t x = from; x <= to; ++x)
            sigma[x] = rampLevel(sigma[x], s);
        for (int64_t x = from; x <= to; ++x)
            out[x] = sigma[x] == blankLevel ? blank : fastLevelColour(sigma[x], s, simple);
    };

    // The zones' reach, and the rough cost of the pass for the progress: the
    // zones' terms, plan by plan in each band, and the colours of the pixels.
    const int32_t rows = bandRows(C);
    std::vector<ZoneReach> reaches;
    reaches.reserve(table.size());
    for (const THoloProp& zone : table)
        reaches.push_back(zoneReach(zone, C, s.limit));
    auto planCost = [&](const Band& band, size_t first, size_t end) {
        PlanCost cost(band, C);
        for (size_t z = first; z < end; ++z)
            cost.add(reaches[z], keyOf(termOf(table[z])));
        return cost.total();
    };
    auto nextBand = [&](const Band& band) { return Band{band.y1, std::min(C, band.y1 + rows)}; };
    const uint64_t colourCost = 2 * static_cast<uint64_t>(C);
    uint64_t total = colourCost * static_cast<uint64_t>(C);
    for (Band band{0, std::min(C, rows)}; band.y0 < C; band = nextBand(band))
        for (size_t next = 0, end = 0; next < table.size(); next = end) {
            end = planEnd(reaches, next, band, limits_);
            total += planCost(band, next, end);
        }

    auto space = takeWorkspace();
    PassProgress progress(observer, C, total);
    progress.begin();
    for (Band band{0, std::min(C, rows)}; band.y0 < C; band = nextBand(band)) {
        size_t next = 0;
        PlanPlace place;
        do {
            const size_t end = planEnd(reaches, next, band, limits_);
            Plan plan = planBatches(table, reaches, next, end, band, limits_, termOf);
            uint64_t cost = planCost(band, next, end);
            place.last = end == table.size();
            if (place.last) cost += colourCost * static_cast<uint64_t>(band.y1 - band.y0);
            runBatches(plan, *space, band, place, C, threads_, limits_.rangeSpan, progress, cost,
                       AddTerm{}, finish);
            place.first = false;
            next = end;
        } while (!place.last);
    }
    progress.end();
    keepWorkspace(std::move(space));
}

} // namespace frangeur
