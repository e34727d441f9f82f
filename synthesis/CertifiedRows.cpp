/*
 * Turns a zone table into per-zone row and column extents for the certified pixel pass and answers
 * per-row questions about them. certifiedZones runs once per pass; zoneOnRow feeds the kernels
 * mirrored halves of a zone's row, while zoneSpan and coveredColumns give the merged columns any
 * zone touches. CertifiedScratch::prepare sizes a worker's buffers, which only ever grow. RowWork
 * estimates each row's cost from zone chords and keeps running totals, so between() answers any
 * range of rows with two lookups.
 */
#include "synthesis/CertifiedRows.h"

#include "synthesis/FastZoneReach.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace frangeur {

// Empty when C <= 0. Zones with an empty reach are skipped, so index keeps the table position.
// yFirst and yLast are clipped to the image's rows.
std::vector<CertifiedZone> certifiedZones(const ZoneTable& table, int32_t C, bool limited) {
    std::vector<CertifiedZone> zones;
    if (C <= 0) return zones;
    for (size_t i = 0; i < table.size(); ++i) {
        const ZoneReach reach = zoneReach(table[i], C, limited);
        if (reach.empty()) continue;
        CertifiedZone z;
        z.index = static_cast<uint32_t>(i);
        z.cx = reach.cx;
        z.cy = reach.cy;
        z.r2 = reach.r2;
        z.limited = limited;
        z.yFirst = std::max<int64_t>(0, z.cy - reach.aHi);
        z.yLast = std::min<int64_t>(C - 1, z.cy + reach.aHi);
        z.aLast = reach.aHi;
        z.bFirst = reach.bLo;
        z.bLast = reach.bHi;
        zones.push_back(z);
    }
    return zones;
}

namespace {

// Largest |dx| of the zone on a row at |dy| = a; below 0 when none.
int64_t rowReach(const CertifiedZone& z, int64_t a2) {
    if (!z.limited) return int64_t{1} << 40; // beyond any column
    // A limited zone's pixels keep dx² + dy² <= r2 - 1, so room < 0 means the row misses the disc.
    // For example, r2 = 10 and a = 2 give room 5 and reach 2.
    const int64_t room = z.r2 - 1 - a2;
    return room < 0 ? -1 : floorSqrt(room);
}

} // namespace

bool zoneOnRow(const CertifiedZone& z, int64_t y, int64_t C, ZoneRow& out) {
    if (y < z.yFirst || y > z.yLast) return false;
    const int64_t a = y - z.cy, a2 = a * a;
    const int64_t reach = rowReach(z, a2);
    if (reach < 0) return false;
    const int64_t cx = z.cx;
    vec::Mirror& m = out.mirror;
    m.cx = cx;
    // The right half takes dx >= 0 and the left half only columns below cx, so column cx is
    // counted once. b0 and count span the smallest to largest |dx| of both halves, so one array of
    // terms serves both. For example, cx = 3, reach 5 and C = 6 give right 3..5 (b 0..2) and left
    // 0..2 (b 1..3), hence b0 = 0 and count 4.
    m.rightFirst = std::max<int64_t>(cx, 0);
    m.rightLast = std::min<int64_t>(cx + reach, C - 1);
    m.leftFirst = std::max<int64_t>(cx - reach, 0);
    m.leftLast = std::min<int64_t>(cx - 1, C - 1);
    const bool right = m.rightFirst <= m.rightLast, left = m.leftFirst <= m.leftLast;
    if (!right && !left) return false;
    // These sentinels are always replaced, since at least one half is non-empty here.
    int64_t b0 = INT64_MAX, bEnd = -1;
    if (right) {
        b0 = m.rightFirst - cx;
        bEnd = m.rightLast - cx;
    }
    if (left) {
        b0 = std::min(b0, cx - m.leftLast);
        bEnd = std::max(bEnd, cx - m.leftFirst);
    }
    out.dy2 = a2;
    out.b0 = b0;
    out.count = bEnd - b0 + 1;
    return true;
}

bool zoneSpan(const CertifiedZone& z, int64_t y, int64_t C, Span& out) {
    if (y < z.yFirst || y > z.yLast) return false;
    const int64_t a = y - z.cy;
    const int64_t reach = rowReach(z, a * a);
    if (reach < 0) return false;
    out.first = std::max<int64_t>(z.cx - reach, 0);
    out.last = std::min<int64_t>(z.cx + reach, C - 1);
    return out.first <= out.last;
}

// sums holds blockRows rows of stride C + padding each. coveredFrom needs one more entry than rows
// to mark where the last row's spans end.
void CertifiedScratch::prepare(int64_t C, size_t zones, int64_t blockRows, int64_t bandRows) {
    const int64_t width = std::max<int64_t>(C, 0) + vec::kPadding;
    stride = width;
    auto atLeast = [](auto& v, int64_t n) {
        if (v.size() < static_cast<size_t>(n)) v.resize(static_cast<size_t>(n));
    };
    atLeast(sums, width * std::max<int64_t>(blockRows, 1));
    atLeast(terms, width);
    atLeast(columnRe, width);
    atLeast(columnIm, width);
    atLeast(rowRe, blockRows + vec::kPadding);
    atLeast(rowIm, blockRows + vec::kPadding);
    atLeast(codes, width);
    atLeast(rowBound, blockRows);
    atLeast(rowZones, blockRows);
    atLeast(coveredFrom, blockRows + 1);
    atLeast(rowLargest, bandRows);
    band.reserve(zones);
}

void zonesOfBand(const std::vector<CertifiedZone>& zones, int64_t y0, int64_t y1,
                 std::vector<uint32_t>& band) {
    band.clear();
    for (size_t i = 0; i < zones.size(); ++i)
        if (zones[i].yFirst < y1 && zones[i].yLast >= y0) band.push_back(static_cast<uint32_t>(i));
}

void coveredColumns(const std::vector<CertifiedZone>& zones, const std::vector<uint32_t>& band,
                    int64_t y, int64_t C, std::vector<Span>& covered) {
    const size_t from = covered.size();
    Span s;
    for (uint32_t i : band)
        if (zoneSpan(zones[i], y, C, s)) covered.push_back(s);
    // Zero or one new span needs no merging. Only spans appended for this row, from index `from`
    // on, are sorted and merged, so earlier rows' spans stay intact. Spans that overlap or touch
    // are joined: [0,4] and [5,9] become [0,9].
    if (covered.size() - from < 2) return;
    std::sort(covered.begin() + static_cast<std::ptrdiff_t>(from), covered.end(),
              [](const Span& a, const Span& b) { return a.first < b.first; });
    size_t kept = from;
    for (size_t i = from + 1; i < covered.size(); ++i) {
        if (covered[i].first <= covered[kept].last + 1)
            covered[kept].last = std::max(covered[kept].last, covered[i].last);
        else
            covered[++kept] = covered[i];
    }
    covered.resize(kept + 1);
}

namespace {

// Slices of a zone's rows with one estimated width each.
constexpr int64_t kSlices = 16;

// The area of the disc of radius R between heights -inf and a.
double discArea(double R, double a) {
    // Clamping keeps asin's argument within [-1, 1], and the area saturates at 0 below the disc
    // and at πR² above it.
    a = std::clamp(a, -R, R);
    return a * std::sqrt(R * R - a * a) + R * R * std::asin(a / R) + R * R * std::numbers::pi / 2;
}

// The radius of the disc of a limited zone's pixels (dx² + dy² <= Rayon2 - 1),
// half a pixel wider for the pixels' extent.
double discRadius(const CertifiedZone& z) {
    return std::sqrt(static_cast<double>(std::max<int64_t>(z.r2 - 1, 0))) + 0.5;
}

// The chord of a limited zone on the row at `a` rows from its centre,
// clipped to the image's columns (a continuous estimate).
double clippedChord(const CertifiedZone& z, double R, double a, double width) {
    const double half = std::sqrt(std::max(R * R - a * a, 0.0));
    const double cx = static_cast<double>(z.cx);
    return std::max(std::min(cx + half, width - 0.5) - std::max(cx - half, -0.5), 0.0);
}

} // namespace

ZoneWork zoneWork(const CertifiedZone& z, int64_t y0, int64_t y1, int64_t C) {
    y0 = std::max(y0, z.yFirst);
    y1 = std::min(y1, z.yLast + 1);
    if (y1 <= y0) return {};
    const double rows = static_cast<double>(y1 - y0), width = static_cast<double>(C);
    if (!z.limited) return {rows * width, rows};
    // The mean chord over the rows from the disc's area, clipped to the
    // image's columns.
    const double R = discRadius(z);
    // Rows y0..y1-1 cover heights a0..a1 once each pixel's half-row extent is included. The area
    // between them divided by that height is the mean chord. Halving it gives the half-width about
    // cx, which is then clipped to the image's columns [-0.5, C - 0.5].
    const double a0 = static_cast<double>(y0 - z.cy) - 0.5;
    const double a1 = static_cast<double>(y1 - 1 - z.cy) + 0.5;
    const double half = (discArea(R, a1) - discArea(R, a0)) / (a1 - a0) / 2;
    const double cx = static_cast<double>(z.cx);
    const double chord = std::min(cx + half, width - 0.5) - std::max(cx - half, -0.5);
    return {std::max(chord, 0.0) * rows, rows};
}

RowWork::RowWork(const std::vector<CertifiedZone>& zones, int64_t C, const Costs& costs) {
    // Both arrays are difference arrays: add() puts a value at `first` and removes it at `end`, so
    // running sums over y give each row's total. before_[y] is the summed cost of rows 0..y-1.
    const size_t rows = static_cast<size_t>(std::max<int64_t>(C, 0));
    std::vector<double> terms(rows + 1, 0.0), reached(rows + 1, 0.0);
    auto add = [&](std::vector<double>& d, int64_t first, int64_t end, double value) {
        d[static_cast<size_t>(first)] += value;
        d[static_cast<size_t>(end)] -= value;
    };
    const double width = static_cast<double>(C);
    for (const CertifiedZone& z : zones) {
        if (z.yFirst > z.yLast) continue;
        add(reached, z.yFirst, z.yLast + 1, 1.0);
        if (!z.limited) {
            add(terms, z.yFirst, z.yLast + 1, width);
            continue;
        }
        // Slice by slice, the chord of the slice's middle row: one square
        // root each, since the plans are made on the calling thread before
        // the work starts.
        const double R = discRadius(z);
        const int64_t count = z.yLast - z.yFirst + 1;
        const int64_t slices = std::min(count, kSlices);
        for (int64_t k = 0; k < slices; ++k) {
            // Integer division splits yFirst..yLast into slices with no gaps or overlaps. For
            // example, 40 rows give 16 slices of 2 or 3 rows, and 10 rows give 10 slices of one
            // row.
            const int64_t first = z.yFirst + count * k / slices;
            const int64_t end = z.yFirst + count * (k + 1) / slices;
            const double middle =
                0.5 * static_cast<double>(first + end - 1) - static_cast<double>(z.cy);
            add(terms, first, end, clippedChord(z, R, middle, width));
        }
    }
    before_.assign(rows + 1, 0.0);
    double t = 0, r = 0;
    for (size_t y = 0; y < rows; ++y) {
        t += terms[y];
        r += reached[y];
        // Running sums of added and removed doubles may not return exactly to 0, so a negative
        // total counts as 0. Covered pixels are capped at the row's width, while every term still
        // costs.
        const double onRow = std::max(t, 0.0);
        before_[y + 1] = before_[y] + costs.pixel * width + costs.covered * std::min(onRow, width) +
                         costs.term * onRow + costs.zoneRow * std::max(r, 0.0);
    }
}

double RowWork::between(int64_t y0, int64_t y1) const {
    const int64_t last = static_cast<int64_t>(before_.size()) - 1;
    // Both ends are clamped to [0, rows], and y1 is kept no lower than y0. A range outside the
    // image or reversed thus gives 0 or only its part within the image.
    y0 = std::clamp<int64_t>(y0, 0, std::max<int64_t>(last, 0));
    y1 = std::clamp<int64_t>(y1, y0, std::max<int64_t>(last, 0));
    return before_.empty() ? 0
                           : before_[static_cast<size_t>(y1)] - before_[static_cast<size_t>(y0)];
}

} // namespace frangeur
