#pragma once
// The normalisation pass, certified: the largest total zone weight of a
// pixel, M, exactly as the plain loop finds it, band by band.
//
// The weights of a band are summed in double precision on vectors; the
// rough totals differ from the plain loop's by at most a bound that depends
// only on the number of zones (CertifiedBounds.h). Only the pixels whose
// rough total comes within twice that bound of the band's rough maximum, and
// not below the maximum already known, can hold the band's maximum: only
// they are summed exactly (ExactPixel.h).

#include "synthesis/CertifiedRows.h"
#include "synthesis/VectorKernels.h"
#include "synthesis/ZoneTable.h"

#include <atomic>
#include <cstdint>
#include <optional>
#include <vector>

namespace frangeur {

struct NormalisationStats {
    uint64_t rows = 0;        // rows swept
    uint64_t exactPixels = 0; // pixels summed exactly
    NormalisationStats& operator+=(const NormalisationStats& o) {
        rows += o.rows;
        exactPixels += o.exactPixels;
        return *this;
    }
};

class CertifiedNormalisationPlan {
  public:
    // The pass over the C x C image for `table` (copied).
    CertifiedNormalisationPlan(const ZoneTable& table, int32_t C,
                               const vec::Kernels& kernels = vec::bestKernels());

    int32_t side() const { return C_; }

    // The estimated work of the whole pass over the C x C image, in the units
    // of workOfRows(), without making the plan.
    static double workOf(const ZoneTable& table, int32_t C);

    // Sizes a worker's scratch for bands of up to `rows` rows.
    void prepare(CertifiedScratch& scratch, int32_t rows) const;

    // The larger of `known` and the largest total weight of a pixel of rows
    // [y0, y1), as the plain loop sums it; `known` is 0 or a weight found
    // before (by other bands), so that the result over all bands in any
    // order is M. Checks `stop` between zones and between exactly summed
    // pixels; nothing when it is set. `tally`, when given, receives the work
    // done row by row. Thread-safe for distinct scratches.
    std::optional<double> largestWeight(int32_t y0, int32_t y1, double known,
                                        CertifiedScratch& scratch, const std::atomic<bool>& stop,
                                        NormalisationStats& stats,
                                        WorkTally* tally = nullptr) const;

    // Estimated work of rows [y0, y1), in arbitrary units proportional to
    // time, for progress.
    double workOfRows(int32_t y0, int32_t y1) const;

    // The rough total weights of row y, at scratch.sumsOf(0) over the spans
    // of scratch.covered (the other pixels lie in no zone), and the bound on
    // their distance to the exact ones.
    void roughWeights(int32_t y, CertifiedScratch& scratch) const;
    double roughError() const { return error_; }

  private:
    // roughWeights() for the zones of scratch.band; false when stopped.
    bool roughRow(int64_t y, CertifiedScratch& scratch, const std::atomic<bool>& stop) const;

    ZoneTable table_;
    int32_t C_;
    const vec::Kernels* kernels_;
    std::vector<CertifiedZone> zones_;
    std::vector<double> inverse_; // 1 / Rayon2 per zone
    double error_;                // bound on |rough - exact| of a pixel
    RowWork work_;
};

} // namespace frangeur
