#include "synthesis/FastNormalisation.h"

#include "synthesis/FastWorkers.h"
#include "synthesis/FastWorkspace.h"
#include "synthesis/FastZoneReach.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <emmintrin.h>
#include <limits>
#include <vector>

namespace frangeur {

namespace {

constexpr int32_t kRowsPerUnit = 4;
constexpr double kNone = -std::numeric_limits<double>::infinity();

struct RoughZone {
    ZoneReach reach;
    double inverse; // 1 / Rayon2
};

// Adds 1 - D / Rayon2 (D = a² + dx², dx = x - cx) to w[xs..xe], two columns
// at a time. D < 2^53 is exact in a double, as are the products of integers.
void addRoughWeights(double* w, int64_t xs, int64_t xe, int64_t cx, int64_t a2, double inverse) {
    const __m128d one = _mm_set1_pd(1.0), two = _mm_set1_pd(2.0);
    const __m128d a2s = _mm_set1_pd(static_cast<double>(a2)), inv = _mm_set1_pd(inverse);
    __m128d dx = _mm_set_pd(static_cast<double>(xs + 1 - cx), static_cast<double>(xs - cx));
    int64_t x = xs;
    for (; x + 1 <= xe; x += 2) {
        const __m128d d = _mm_add_pd(a2s, _mm_mul_pd(dx, dx));
        const __m128d u = _mm_sub_pd(one, _mm_mul_pd(d, inv));
        _mm_storeu_pd(w + x, _mm_add_pd(_mm_loadu_pd(w + x), u));
        dx = _mm_add_pd(dx, two);
    }
    if (x <= xe) {
        const double d = static_cast<double>(x - cx);
        w[x] += 1.0 - (static_cast<double>(a2) + d * d) * inverse;
    }
}

// Zones between two looks at the stop flag: a few milliseconds of work at
// the largest sides.
constexpr size_t kZonesBetweenChecks = 256;

// Rough total weights of row y (w), and which of its pixels lie in a zone,
// in the columns [from, to] that some zone reaches (empty: from > to); the
// other columns are left as they were. Returns false, the row unfinished,
// when `stop` is set.
bool roughRow(const std::vector<RoughZone>& zones, int32_t y, int32_t C, double* w,
              uint8_t* covered, int64_t& from, int64_t& to, const std::atomic<bool>* stop) {
    from = C;
    to = -1;
    size_t sinceCheck = 0;
    auto clear = [&](int64_t first, int64_t last) {
        std::fill(w + first, w + last + 1, 0.0);
        std::fill(covered + first, covered + last + 1, uint8_t{0});
    };
    for (const RoughZone& z : zones) {
        if (stop && ++sinceCheck == kZonesBetweenChecks) {
            sinceCheck = 0;
            if (stop->load(std::memory_order_relaxed)) return false;
        }
        const ZoneReach& r = z.reach;
        const int64_t a = std::abs(static_cast<int64_t>(y) - r.cy);
        if (a < r.aLo || a > r.aHi) continue;
        const int64_t bEnd = r.rowReach(a);
        if (bEnd < r.bLo) continue;
        const int64_t a2 = a * a, cx = r.cx;
        const double inverse = z.inverse;
        auto span = [&](int64_t xs, int64_t xe) {
            if (xs > xe) return;
            if (from > to) {
                clear(xs, xe);
                from = xs;
                to = xe;
            }
            if (xs < from) {
                clear(xs, from - 1);
                from = xs;
            }
            if (xe > to) {
                clear(to + 1, xe);
                to = xe;
            }
            addRoughWeights(w, xs, xe, cx, a2, inverse);
            std::fill(covered + xs, covered + xe + 1, uint8_t{1});
        };
        span(std::max<int64_t>(cx + r.bLo, 0), std::min<int64_t>(cx + bEnd, C - 1));
        span(std::max<int64_t>(cx - bEnd, 0),
             std::min<int64_t>(cx - std::max<int64_t>(r.bLo, 1), C - 1));
    }
    return true;
}

// The total weight of one pixel as the plain loop sums it.
double exactWeight(const ZoneTable& table, int32_t x, int32_t y) {
    double w = 0;
    for (const THoloProp& zone : table) {
        const int64_t dx = zone.CentreX - x, dy = zone.CentreY - y;
        const int64_t D = dx * dx + dy * dy;
        if (D < zone.Rayon2) {
            long double q = static_cast<long double>(D) / static_cast<long double>(zone.Rayon2);
            w = static_cast<double>((static_cast<long double>(w) + 1.0L) - q);
        }
    }
    return w;
}

} // namespace

// Each step of either sum stays within (w + 2) * 2^-51 of the step in real
// numbers (w <= zones, one rounding of at most half an ulp per operation, in
// extended or in double), so after at most `zones` steps the two differ by
// at most zones * (zones + 2) * 2^-50; four times that is kept as margin.
double roughWeightError(size_t zones) {
    const double n = static_cast<double>(zones) + 2.0;
    return n * n * 0x1p-48;
}

namespace {

// The rough cost of each row of a sweep: its pixels, and for each zone that
// crosses it the width of the zone's square.
std::vector<uint64_t> rowCosts(const std::vector<RoughZone>& zones, int32_t C) {
    const size_t side = static_cast<size_t>(C);
    std::vector<int64_t> change(side + 1, 0);
    for (const RoughZone& z : zones) {
        const ZoneReach& r = z.reach;
        const int64_t width = std::min<int64_t>(2 * r.bHi + 1, C);
        const int64_t first = std::max<int64_t>(r.cy - r.aHi, 0);
        const int64_t last = std::min<int64_t>(r.cy + r.aHi, C - 1);
        if (first > last) continue;
        change[static_cast<size_t>(first)] += width;
        change[static_cast<size_t>(last) + 1] -= width;
    }
    std::vector<uint64_t> costs(side);
    int64_t running = 0;
    for (size_t y = 0; y < side; ++y) {
        running += change[y];
        costs[y] = static_cast<uint64_t>(running) + side;
    }
    return costs;
}

std::vector<RoughZone> roughZones(const ZoneTable& table, int32_t C) {
    std::vector<RoughZone> zones;
    for (const THoloProp& zone : table) {
        ZoneReach reach = zoneReach(zone, C, true);
        if (!reach.empty()) zones.push_back({reach, 1.0 / static_cast<double>(zone.Rayon2)});
    }
    return zones;
}

} // namespace

void roughWeightsOfRow(const ZoneTable& table, int32_t C, int32_t y, double* w, uint8_t* covered) {
    std::fill(w, w + C, 0.0);
    std::fill(covered, covered + C, uint8_t{0});
    int64_t from, to;
    roughRow(roughZones(table, C), y, C, w, covered, from, to, nullptr);
}

double fastNormalisation(const ZoneTable& table, int32_t C, unsigned workers, FastWorkspace& space,
                         RunObserver& observer) {
    if (C <= 0) return 0;
    const std::vector<RoughZone> zones = roughZones(table, C);
    const double error = roughWeightError(zones.size());
    const size_t side = static_cast<size_t>(C);
    space.prepareWorkers(workers, 1, side);
    std::vector<double> roughMax(side, kNone), exactMax(side, 0.0);
    std::atomic<size_t> roughRows{0};
    std::atomic<bool> thresholdKnown{false};
    double threshold = kNone;

    const std::atomic<bool>& stop = observer.stopFlag();
    const size_t rowUnits = (side + kRowsPerUnit - 1) / kRowsPerUnit;
    auto rowsOf = [C](size_t unit) {
        const int32_t y0 = static_cast<int32_t>(unit) * kRowsPerUnit;
        return std::make_pair(y0, std::min(C, y0 + kRowsPerUnit));
    };
    // The cost of a row grows with the zones that cross it: the weights of
    // the units follow it, so that the progress follows the work.
    std::vector<uint64_t> costs = rowCosts(zones, C);
    std::vector<uint64_t> sweepWeights(rowUnits, 0);
    uint64_t sweep = 0;
    for (size_t y = 0; y < side; ++y)
        sweepWeights[y / kRowsPerUnit] += costs[y];
    for (uint64_t w : sweepWeights)
        sweep += w;

    std::vector<FastTask> tasks(3);
    tasks[0].units = rowUnits;
    tasks[0].weights = sweepWeights;
    tasks[0].run = [&](size_t unit, unsigned worker) {
        auto [y0, y1] = rowsOf(unit);
        for (int32_t y = y0; y < y1; ++y) {
            double* w = space.rowScratch(worker);
            uint8_t* covered = space.flagScratch(worker);
            int64_t from, to;
            if (!roughRow(zones, y, C, w, covered, from, to, &stop)) return;
            double m = kNone;
            for (int64_t x = from; x <= to; ++x)
                if (covered[x] && w[x] > m) m = w[x];
            roughMax[static_cast<size_t>(y)] = m;
        }
        roughRows.fetch_add(1, std::memory_order_release);
    };
    tasks[1].units = 1;
    tasks[1].ready = [&](size_t) { return roughRows.load(std::memory_order_acquire) == rowUnits; };
    tasks[1].run = [&](size_t, unsigned) {
        const double roughM = *std::max_element(roughMax.begin(), roughMax.end());
        threshold = roughM - 2 * error;
        thresholdKnown.store(true, std::memory_order_release);
    };
    // Only rows that may hold the maximum are summed again, and exactly only
    // at their pixels that may.
    tasks[2].units = rowUnits;
    tasks[2].unitWeight = 1 + sweep / rowUnits / 16;
    tasks[2].ready = [&](size_t) { return thresholdKnown.load(std::memory_order_acquire); };
    tasks[2].run = [&](size_t unit, unsigned worker) {
        auto [y0, y1] = rowsOf(unit);
        for (int32_t y = y0; y < y1; ++y) {
            const double rough = roughMax[static_cast<size_t>(y)];
            if (rough == kNone || rough < threshold) continue;
            double* w = space.rowScratch(worker);
            uint8_t* covered = space.flagScratch(worker);
            int64_t from, to;
            if (!roughRow(zones, y, C, w, covered, from, to, &stop)) return;
            double m = 0;
            for (int64_t x = from; x <= to; ++x) {
                if (!covered[x] || w[x] < threshold) continue;
                if (stop.load(std::memory_order_relaxed)) return;
                const double exact = exactWeight(table, static_cast<int32_t>(x), y);
                if (exact > m) m = exact;
            }
            exactMax[static_cast<size_t>(y)] = m;
        }
    };
    uint64_t total = 0;
    for (const FastTask& t : tasks)
        total += t.units * t.unitWeight;
    PassProgress progress(observer, C, total);
    progress.begin();
    runFastTasks(workers, tasks, progress, total);
    progress.end();

    double M = 0;
    for (double m : exactMax)
        if (m > M) M = m;
    return M;
}

} // namespace frangeur
