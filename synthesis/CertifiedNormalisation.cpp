/*
 * Finds a band's largest total zone weight of a pixel in two sweeps. The first sweep builds each
 * row's rough weights with roughRow() and keeps each row's maximum. From those maxima and `known`
 * it derives a threshold. The second sweep rebuilds the rough sums of only the rows that reach it,
 * and sums exactly only the pixels at or above it. The constructor fixes the zones, their inverse
 * radii, the rough error bound and the work estimate that every later call reads.
 */
#include "synthesis/CertifiedNormalisation.h"

#include "synthesis/CertifiedBounds.h"
#include "synthesis/ExactPixel.h"

#include <algorithm>
#include <limits>

namespace frangeur {

namespace {

// Start of every maximum: a row or band with no covered pixel keeps it, which tells it apart from
// any real weight.
constexpr double kNone = -std::numeric_limits<double>::infinity();
// Relative costs for progress, in rough weights (about 0.2 ns each), fitted
// like the pixel pass's.
constexpr RowWork::Costs kWork{0.25, 0.0, 1.0, 450.0};

} // namespace

CertifiedNormalisationPlan::CertifiedNormalisationPlan(const ZoneTable& table, int32_t C,
                                                       const vec::Kernels& kernels)
    : table_(table), C_(C), kernels_(&kernels) {
    zones_ = certifiedZones(table_, C_, true);
    // Stays true only if every zone's Rayon2 is within kExactDoubleDistance; one larger zone
    // selects the looser bound.
    bool exactInDouble = true;
    for (const CertifiedZone& z : zones_) {
        inverse_.push_back(1.0 / static_cast<double>(z.r2));
        // The rough weights take the zone's pixels only, all of them at a
        // squared distance below Rayon2.
        exactInDouble = exactInDouble && z.r2 <= bounds::kExactDoubleDistance;
    }
    error_ = bounds::roughWeightBound(static_cast<int64_t>(zones_.size()), exactInDouble);
    work_ = RowWork(zones_, C_, kWork);
}

void CertifiedNormalisationPlan::prepare(CertifiedScratch& scratch, int32_t rows) const {
    scratch.prepare(C_, zones_.size(), 1, rows);
}

bool CertifiedNormalisationPlan::roughRow(int64_t y, CertifiedScratch& scratch,
                                          const std::atomic<bool>& stop) const {
    // Only the covered spans are zeroed and summed; pixels outside them lie in no zone and are
    // never read.
    scratch.covered.clear();
    coveredColumns(zones_, scratch.band, y, C_, scratch.covered);
    double* S = scratch.sumsOf(0);
    for (const Span& span : scratch.covered)
        std::fill(S + span.first, S + span.last + 1, 0.0);
    ZoneRow zr;
    for (uint32_t i : scratch.band) {
        // Checked before each zone, so a stop is seen within one zone's work.
        if (stop.load(std::memory_order_relaxed)) return false;
        if (zoneOnRow(zones_[i], y, C_, zr))
            kernels_->addRoughWeights(S, zr.mirror, static_cast<double>(zr.dy2), inverse_[i]);
    }
    return true;
}

void CertifiedNormalisationPlan::roughWeights(int32_t y, CertifiedScratch& scratch) const {
    prepare(scratch, 1);
    zonesOfBand(zones_, y, y + 1, scratch.band);
    // Never set, so this roughRow() cannot return false.
    const std::atomic<bool> running{false};
    roughRow(y, scratch, running);
}

std::optional<double>
CertifiedNormalisationPlan::largestWeight(int32_t y0, int32_t y1, double known,
                                          CertifiedScratch& scratch, const std::atomic<bool>& stop,
                                          NormalisationStats& stats, WorkTally* tally) const {
    y0 = std::max(y0, 0);
    y1 = std::min(y1, C_);
    // An empty or out-of-range band leaves `known` unchanged.
    if (y1 <= y0) return known;
    prepare(scratch, y1 - y0);
    zonesOfBand(zones_, y0, y1, scratch.band);
    double* rowLargest = scratch.rowLargest.data();
    double bandLargest = kNone;
    for (int32_t y = y0; y < y1; ++y) {
        if (!roughRow(y, scratch, stop)) return std::nullopt;
        double m = kNone;
        for (const Span& s : scratch.covered)
            m = std::max(m, kernels_->largest(scratch.sumsOf(0) + s.first, s.last - s.first + 1));
        rowLargest[y - y0] = m;
        bandLargest = std::max(bandLargest, m);
        ++stats.rows;
        if (tally) tally->add(work_.between(y, y + 1));
    }
    if (bandLargest == kNone) return known;
    // A pixel whose rough total is below either threshold has an exact total
    // below the band's largest or below `known` (one error_ on each side; the
    // third one covers the roundings of these subtractions).
    const double threshold = std::max(bandLargest - 3 * error_, known - 2 * error_);
    double best = known;
    for (int32_t y = y0; y < y1; ++y) {
        if (rowLargest[y - y0] < threshold) continue;
        // The scratch holds one row of sums, so a surviving row's rough weights must be rebuilt
        // here.
        if (!roughRow(y, scratch, stop)) return std::nullopt;
        const double* S = scratch.sumsOf(0);
        for (const Span& s : scratch.covered)
            for (int64_t x = s.first; x <= s.last; ++x) {
                if (S[x] < threshold) continue;
                if (stop.load(std::memory_order_relaxed)) return std::nullopt;
                best = std::max(best, exactPixelWeight(table_, static_cast<int32_t>(x), y));
                ++stats.exactPixels;
            }
    }
    return best;
}

double CertifiedNormalisationPlan::workOf(const ZoneTable& table, int32_t C) {
    // Builds the zones itself, so the cost is known before any plan exists.
    return RowWork(certifiedZones(table, C, true), C, kWork).between(0, C);
}

double CertifiedNormalisationPlan::workOfRows(int32_t y0, int32_t y1) const {
    return work_.between(y0, y1);
}

} // namespace frangeur
