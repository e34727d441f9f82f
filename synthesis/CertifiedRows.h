#pragma once
// The zones of a certified pass seen row by row: the rows a zone reaches,
// the columns it covers on one row on either side of its centre, and the
// union of the covered columns of a row. Shared by the pixel pass and the
// normalisation pass, with the scratch memory that one worker owns.

#include "synthesis/VectorKernels.h"
#include "synthesis/ZoneTable.h"

#include <cstdint>
#include <vector>

namespace frangeur {

// A zone that reaches the image.
struct CertifiedZone {
    uint32_t index = 0; // in the zone table
    int64_t cx = 0, cy = 0;
    int64_t r2 = 0;       // Rayon2
    bool limited = false; // only D < Rayon2 counts
    int64_t yFirst = 0, yLast = -1;
    int64_t aLast = 0;  // largest |dy| of a reached row
    int64_t bFirst = 0; // smallest |dx| of a reached column
    int64_t bLast = 0;  // largest |dx| of a reached column
};

// One zone on one row: columns in mirror's spans, |dx| from b0 to
// b0 + count - 1.
struct ZoneRow {
    int64_t dy2 = 0;
    int64_t b0 = 0, count = 0;
    vec::Mirror mirror;
};

// Columns first..last of a row.
struct Span {
    int64_t first = 0, last = -1;
};

// The zones of `table` that reach a pixel of the C x C image, in table order.
std::vector<CertifiedZone> certifiedZones(const ZoneTable& table, int32_t C, bool limited);

// Zone z on row y; false when it covers no pixel of the row.
bool zoneOnRow(const CertifiedZone& z, int64_t y, int64_t C, ZoneRow& out);

// The columns of row y that zone z covers, as one span (its two sides meet
// at the centre); false when none.
bool zoneSpan(const CertifiedZone& z, int64_t y, int64_t C, Span& out);

// Memory of one worker: O(C) per row of a block of rows, plus O(zones).
// Prepared by a plan; one scratch per worker, never shared.
struct CertifiedScratch {
    int64_t stride = 0;                     // sums of row r of a block start at sums[r * stride]
    std::vector<double> sums;               // a block of rows
    std::vector<double> terms;              // one zone's terms on one row
    std::vector<double> columnRe, columnIm; // one zone's column phasors
    std::vector<double> rowRe, rowIm;       // its row phasors over a block
    std::vector<int32_t> codes;             // certification codes of a row
    std::vector<uint32_t> band;             // zones whose rows meet the block
    std::vector<Span> covered;              // covered columns, row after row
    std::vector<size_t> coveredFrom;        // row r's spans: [coveredFrom[r], coveredFrom[r+1])
    std::vector<double> rowBound;           // per row of a block
    std::vector<int64_t> rowZones;          // per row of a block
    std::vector<double> rowLargest;         // per row of a band (normalisation)
    std::vector<uint32_t> tiled;            // zones of the block added tile by tile
    std::vector<double> tileColumns;        // their column phasors over a strip
    std::vector<double> tileRows;           // their row phasors, real parts then imaginary

    void prepare(int64_t C, size_t zones, int64_t blockRows, int64_t bandRows);
    double* sumsOf(int64_t r) { return sums.data() + r * stride; }
};

// The zones whose rows meet [y0, y1), in order.
void zonesOfBand(const std::vector<CertifiedZone>& zones, int64_t y0, int64_t y1,
                 std::vector<uint32_t>& band);

// The union of the columns of row y that the zones of `band` cover, as
// disjoint spans in increasing order, appended to `covered`.
void coveredColumns(const std::vector<CertifiedZone>& zones, const std::vector<uint32_t>& band,
                    int64_t y, int64_t C, std::vector<Span>& covered);

// The estimated work of a zone on rows [y0, y1) of the C x C image: its
// terms (pixels), from the area of its disc, and the rows it reaches.
struct ZoneWork {
    double terms = 0, rows = 0;
};
ZoneWork zoneWork(const CertifiedZone& z, int64_t y0, int64_t y1, int64_t C);

// The estimated work of the rows of a pass, for its progress: per row, a
// cost per pixel, per covered pixel, per term (a zone's pixel on the row)
// and per zone that reaches the row. The terms of a zone are counted slice
// by slice of its rows, so that the whole is built in O(zones + C) whatever
// the zones' sizes, and the covered pixels of a row are its terms, at most C.
class RowWork {
  public:
    struct Costs {
        double pixel = 0, covered = 0, term = 0, zoneRow = 0;
    };
    RowWork() = default;
    RowWork(const std::vector<CertifiedZone>& zones, int64_t C, const Costs& costs);
    // The work of rows [y0, y1).
    double between(int64_t y0, int64_t y1) const;

  private:
    std::vector<double> before_; // work of rows [0, y)
};

// Where a band being computed reports the work it has done so far, in the
// units of its plan's workOfRows(), so that progress follows long bands.
class WorkTally {
  public:
    virtual void add(double work) = 0;

  protected:
    ~WorkTally() = default;
};

} // namespace frangeur
