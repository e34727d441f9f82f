#pragma once
// The pixel pass, certified: every pixel gets the very colour of the plain
// loop, computed from an approximate sum in double precision wherever that
// sum decides it.
//
// For each pixel the sum of its zone terms is computed with vectorised
// cosines (a rotation recurrence along the row, or one cosine per term),
// together with a bound on its distance to the plain loop's sum
// (CertifiedBounds.h). When every sum within that bound gives the same
// colour, that colour is the plain loop's; otherwise the pixel is summed
// again exactly (ExactPixel.h). Pixels that no zone covers have the sum 0
// exactly and need no bound.
//
// The work is cut into bands of rows: a plan is built once per pass, then
// any thread may colour any band with scratch memory of its own; bands
// that do not overlap may be coloured at the same time.

#include "synthesis/CertifiedRows.h"
#include "synthesis/PixelRules.h"
#include "synthesis/VectorKernels.h"
#include "synthesis/ZoneTable.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

namespace frangeur {

// How the pixels of a band were coloured.
struct CertifiedStats {
    uint64_t certified = 0; // from the approximate sum
    uint64_t exact = 0;     // summed again exactly
    uint64_t uncovered = 0; // in no zone: the sum is 0
    CertifiedStats& operator+=(const CertifiedStats& o) {
        certified += o.certified;
        exact += o.exact;
        uncovered += o.uncovered;
        return *this;
    }
};

enum class PixelPath : uint8_t { Uncovered, Certified, Exact };

class CertifiedPixelPlan {
  public:
    // Rows summed together: the column phasors of a zone serve them all.
    static constexpr int32_t kBlockRows = 64;

    // Zones added together tile by tile, over strips of this many columns:
    // their column phasors (16 bytes a column each) stay in the second-level
    // cache, and each tile's sums are read and written once per group.
    static constexpr int64_t kTileZones = 64;
    static constexpr int64_t kTileColumns = 512;

    // The pass of `table` with settings `s` (s.N and s.f set); the table is
    // copied. `kernels` chooses the instruction set (tests try each one);
    // without `tiles`, every zone's terms go through the whole rows of a
    // block one zone after another (the former way, kept for comparison).
    CertifiedPixelPlan(const ZoneTable& table, const PixelSettings& s,
                       const vec::Kernels& kernels = vec::bestKernels(), bool tiles = true);

    int32_t side() const { return s_.C; }
    const char* kernelName() const { return kernels_->name; }

    // The estimated work of the whole pass over the C x C image, in the units
    // of workOfRows(), without making the plan.
    static double workOf(const ZoneTable& table, int32_t C, bool limit);

    // Sizes a worker's scratch (colourRows() does it too).
    void prepare(CertifiedScratch& scratch) const;

    // Writes the colours of rows [y0, y1) to out[(y - y0) * C + x] and adds
    // to `stats`; `paths`, when given, receives how each pixel was coloured
    // (same layout), and `tally` the work done as the zones are summed.
    // Checks `stop` between zones and between exactly summed pixels, and
    // returns false as soon as it is set (the band is then unfinished).
    // Thread-safe for disjoint bands with distinct scratches. Bands of
    // kBlockRows rows or more make the best use of the phasors.
    bool colourRows(int32_t y0, int32_t y1, uint32_t* out, CertifiedScratch& scratch,
                    const std::atomic<bool>& stop, CertifiedStats& stats,
                    PixelPath* paths = nullptr, WorkTally* tally = nullptr) const;

    // Estimated work of rows [y0, y1), in arbitrary units proportional to
    // time, for progress.
    double workOfRows(int32_t y0, int32_t y1) const;

    // The approximate sums of rows [y0, y1), at most kBlockRows of them: row
    // y's sums at scratch.sumsOf(y - y0) over its covered spans
    // (scratch.covered[coveredFrom[y - y0] .. coveredFrom[y - y0 + 1]]; the
    // other pixels lie in no zone), and their bound scratch.rowBound[y - y0]:
    // every pixel's exact sum lies within it of its approximate sum. False
    // when stopped.
    bool approximateRows(int32_t y0, int32_t y1, CertifiedScratch& scratch,
                         const std::atomic<bool>& stop, WorkTally* tally = nullptr) const;

  private:
    struct ZoneConstants {
        double coef = 0;    // CoefPhase
        double inverse = 0; // 1 / Rayon2
        double rotationCos = 1, rotationSin = 0;
        int64_t steps = 1;
        bool steady = false; // one bound for every row
        double bound = 0;    // per term, when steady
        // Every squared distance, Rayon2 and phasor square of the zone exact
        // in double; otherwise its pixels are summed exactly.
        bool exactInDouble = true;
        int phaseRoundings = 1; // of the plain loop's phase (termBound)
    };
    enum class Rendering { BlackWhite, Ramp, OneColour, ExactOnly };

    void addSteadyZone(const CertifiedZone& z, const ZoneConstants& k, int64_t y0, int64_t r0,
                       int64_t r1, CertifiedScratch& scratch) const;
    void addTiledZones(const uint32_t* ids, size_t n, int64_t y0, int64_t y1,
                       CertifiedScratch& scratch) const;
    void addIrregularZone(const CertifiedZone& z, const ZoneConstants& k, int64_t y0, int64_t r0,
                          int64_t r1, CertifiedScratch& scratch) const;
    void colourSpan(int32_t y, const double* sums, const Span& span, double bound,
                    CertifiedScratch& scratch, uint32_t* row, PixelPath* paths,
                    CertifiedStats& stats, const std::atomic<bool>& stop, bool& stopped) const;
    uint32_t exactColour(int32_t x, int32_t y) const;

    ZoneTable table_;
    PixelSettings s_;
    const vec::Kernels* kernels_;
    bool tiles_;
    std::vector<CertifiedZone> zones_;
    std::vector<ZoneConstants> constants_;
    RowWork work_;
    Rendering rendering_ = Rendering::ExactOnly;
    std::array<uint32_t, 256> levelColour_{}; // colour of the levels in (k, k + 1)
    std::array<uint32_t, 256> blackWhite_{};  // codes 0 and 1 of black and white
    uint32_t blank_ = 0;                      // colour of the sum 0
};

} // namespace frangeur
