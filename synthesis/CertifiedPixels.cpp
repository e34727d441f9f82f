#include "synthesis/CertifiedPixels.h"

#include "synthesis/CertifiedBounds.h"
#include "synthesis/ColourRamp.h"
#include "synthesis/ExactPixel.h"
#include "synthesis/FastZoneReach.h"

#include <sleef.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace frangeur {

namespace {

// Column phasors this few are cheaper computed one by one than by the
// rotation.
constexpr int64_t kDirectCount = 24;
// Steps of the rotation between fresh phasors: long enough to make their
// cost small, short enough to keep the error far below a level's width.
constexpr int64_t kRotationSteps = 128;
// Relative costs for progress, in terms (about 0.36 ns each), fitted to the
// times of bands on scenes with few large zones and many small ones. A
// pixel's cost is mostly the first writing of the run's fresh image, which
// the system backs with memory as it comes: 0.1 to 1.4 ms per MiB here.
constexpr RowWork::Costs kWork{3.0, 1.0, 1.0, 300.0};
constexpr double kUp = 1 + 0x1p-50, kDown = 1 - 0x1p-50;

// Whether a² + b² < limit, whatever their size: in extended precision the
// squares of 32-bit values are exact and the sum rounds monotonically.
bool squaresBelow(int64_t a, int64_t b, int64_t limit) {
    const auto la = static_cast<long double>(a), lb = static_cast<long double>(b);
    return la * la + lb * lb < static_cast<long double>(limit);
}

} // namespace

CertifiedPixelPlan::CertifiedPixelPlan(const ZoneTable& table, const PixelSettings& s,
                                       const vec::Kernels& kernels, bool tiles)
    : table_(table), s_(s), kernels_(&kernels), tiles_(tiles) {
    zones_ = certifiedZones(table_, s_.C, s_.limit);
    work_ = RowWork(zones_, s_.C, kWork);
    const double G = static_cast<double>(kernels.rotationLanes);
    const double phi0 = std::fabs(s_.phi0);
    for (const CertifiedZone& z : zones_) {
        const THoloProp& zone = table_[z.index];
        ZoneConstants k;
        k.coef = static_cast<double>(zone.CoefPhase);
        k.inverse = s_.limit ? 1.0 / static_cast<double>(zone.Rayon2) : 0.0;
        const double c = std::fabs(k.coef);
        const double rotation = 2 * G * G * k.coef; // exact: a power of two times CoefPhase
        const double a = static_cast<double>(z.aLast), b = static_cast<double>(z.bLast);
        // The column phasors, padding lanes included, and the row phasors.
        const double columnPhase = c * (b + G) * (b + G) * kUp;
        const double delta = c * (2 * G * (b + G) + G * G) * kUp;
        const double rowPhase = (c * a * a + phi0) * kUp;
        const double phase = (c * (a * a + b * b) + phi0) * kUp;
        k.steps = std::clamp<int64_t>((z.bLast + kernels.rotationLanes) / kernels.rotationLanes, 1,
                                      kRotationSteps);
        const double columnError = bounds::rotationError(columnPhase, delta, k.steps);
        const double rowError = bounds::phasorError(rowPhase);
        // Squared distances (the padding lanes' too) and Rayon2 exact in double.
        const int64_t lanes = kernels.rotationLanes;
        k.exactInDouble = (!z.limited || z.r2 < bounds::kExactDoubleDistance) &&
                          squaresBelow(z.aLast, z.bLast + lanes, bounds::kExactDoubleDistance);
        k.phaseRoundings = squaresBelow(z.aLast, z.bLast, bounds::kExactProductDistance) ? 1 : 2;
        if (k.exactInDouble && std::fabs(rotation) <= bounds::kLargestPhase &&
            std::isfinite(columnError) && std::isfinite(rowError)) {
            const Sleef_double2 sc = Sleef_sincos_u35(rotation);
            k.rotationSin = sc.x;
            k.rotationCos = sc.y;
            k.steady = true;
            k.bound = bounds::termBound(bounds::productError(rowError, columnError), phase,
                                        k.phaseRoundings);
        }
        constants_.push_back(k);
    }

    blank_ = pixelColour(0.0, s_);
    blackWhite_[0] = kBlack;
    blackWhite_[1] = kWhite;
    if (s_.ramp.NoirBlanc) {
        rendering_ = Rendering::BlackWhite;
    } else {
        const TChgtCoul* channels[] = {&s_.ramp.CoulRouge, &s_.ramp.CoulVert, &s_.ramp.CoulBleu};
        bool plain = true, flat = true;
        for (const TChgtCoul* c : channels) {
            plain = plain && c->Pente >= -1 && c->Pente <= 1;
            flat = flat && c->Pente == 0;
        }
        // With changes of -1, 0 or +1 per level the colour is the same for
        // all levels in (k, k + 1) from 1/8 up; with no change at all it is
        // one colour. Other ramps (never set up by InitCouleurs) are summed
        // exactly.
        rendering_ = flat ? Rendering::OneColour : plain ? Rendering::Ramp : Rendering::ExactOnly;
        for (int k = 0; k < 256; ++k)
            levelColour_[static_cast<size_t>(k)] = rampColour(s_.ramp, k + 0.5);
    }
}

namespace {

// Row phasors of the zones added by tiles: zone g's at g * kTileRowStride.
constexpr int64_t kTileRowStride = CertifiedPixelPlan::kBlockRows + vec::kPadding;
constexpr int64_t kChunkGap = 8; // doubles, one cache line

} // namespace

void CertifiedPixelPlan::prepare(CertifiedScratch& scratch) const {
    scratch.prepare(s_.C, zones_.size(), kBlockRows, 0);
    if (!tiles_) return;
    const int64_t G = kernels_->rotationLanes;
    const auto columns =
        static_cast<size_t>((kTileZones * 2 * G + kChunkGap) * ((kTileColumns + G - 1) / G));
    if (scratch.tileColumns.size() < columns) scratch.tileColumns.resize(columns);
    const auto rows = static_cast<size_t>(2 * kTileZones * kTileRowStride);
    if (scratch.tileRows.size() < rows) scratch.tileRows.resize(rows);
    scratch.tiled.reserve(zones_.size());
}

uint32_t CertifiedPixelPlan::exactColour(int32_t x, int32_t y) const {
    return pixelColour(exactPixelSum(table_, x, y, s_.limit, s_.phi0), s_);
}

// Rows r0..r1 of zone z (one bound for all), from its column phasors over
// the widest of these rows and its row phasors.
void CertifiedPixelPlan::addSteadyZone(const CertifiedZone& z, const ZoneConstants& k, int64_t y0,
                                       int64_t r0, int64_t r1, CertifiedScratch& scratch) const {
    const int64_t C = s_.C;
    const int64_t aNear = z.cy < r0 ? r0 - z.cy : z.cy > r1 ? z.cy - r1 : 0;
    int64_t bLast = z.bLast;
    if (z.limited) {
        const int64_t room = z.r2 - 1 - aNear * aNear;
        if (room < 0) return;
        bLast = std::min(bLast, floorSqrt(room));
    }
    const int64_t bFirst = z.bFirst, count = bLast - bFirst + 1;
    if (count <= 0) return;
    double* re = scratch.columnRe.data();
    double* im = scratch.columnIm.data();
    if (count <= kDirectCount)
        kernels_->phasors(re, im, bFirst, count, k.coef, 0.0);
    else
        kernels_->rotatedPhasors(re, im, bFirst, count, k.coef, k.steps, k.rotationCos,
                                 k.rotationSin);
    kernels_->phasors(scratch.rowRe.data(), scratch.rowIm.data(), r0 - z.cy, r1 - r0 + 1, k.coef,
                      s_.phi0);
    vec::RowTerms t;
    t.bBase = bFirst;
    t.inverse = k.inverse;
    t.weighted = z.limited;
    ZoneRow zr;
    for (int64_t y = r0; y <= r1; ++y) {
        if (!zoneOnRow(z, y, C, zr)) continue;
        t.mirror = zr.mirror;
        t.rowCos = scratch.rowRe[static_cast<size_t>(y - r0)];
        t.rowSin = scratch.rowIm[static_cast<size_t>(y - r0)];
        t.dy2 = static_cast<double>(zr.dy2);
        kernels_->addRowTerms(scratch.sumsOf(y - y0), re, im, t);
        scratch.rowBound[static_cast<size_t>(y - y0)] += k.bound;
        ++scratch.rowZones[static_cast<size_t>(y - y0)];
    }
}

// Zones ids[0 .. n) (n <= kTileZones), steady, unlimited and covering every
// row of the block [y0, y1) whole, added together: for each strip of
// columns their phasors indexed by column (t = x - cx, a fresh start of the
// rotation on every strip), then the tiles of the strip, each tile's sums
// kept in registers while every zone adds its terms.
void CertifiedPixelPlan::addTiledZones(const uint32_t* ids, size_t n, int64_t y0, int64_t y1,
                                       CertifiedScratch& scratch) const {
    const int64_t C = s_.C, rows = y1 - y0, G = kernels_->rotationLanes;
    const auto zones = static_cast<int64_t>(n);
    double* rowRe = scratch.tileRows.data();
    double* rowIm = rowRe + kTileZones * kTileRowStride;
    for (size_t g = 0; g < n; ++g) {
        const CertifiedZone& z = zones_[ids[g]];
        const ZoneConstants& k = constants_[ids[g]];
        const auto offset = static_cast<int64_t>(g) * kTileRowStride;
        kernels_->phasors(rowRe + offset, rowIm + offset, y0 - z.cy, rows, k.coef, s_.phi0);
        for (int64_t r = 0; r < rows; ++r)
            scratch.rowBound[static_cast<size_t>(r)] += k.bound;
    }
    for (int64_t r = 0; r < rows; ++r)
        scratch.rowZones[static_cast<size_t>(r)] += zones;
    // One chunk of columns of every zone, then the next; a little more than
    // their size apart, so that the chunks written one after another do not
    // all fall in the same sets of the first-level cache.
    const int64_t chunkStride = zones * 2 * G + kChunkGap;
    double* columns = scratch.tileColumns.data();
    for (int64_t xs = 0; xs < C; xs += kTileColumns) {
        const int64_t count = std::min(kTileColumns, C - xs);
        for (size_t g = 0; g < n; ++g) {
            const CertifiedZone& z = zones_[ids[g]];
            const ZoneConstants& k = constants_[ids[g]];
            kernels_->tilePhasors(columns + static_cast<int64_t>(g) * 2 * G, chunkStride, xs - z.cx,
                                  count, k.coef, k.steps, k.rotationCos, k.rotationSin);
        }
        kernels_->addTiles(scratch.sumsOf(0) + xs, scratch.stride, rows, (count + G - 1) / G,
                           columns, chunkStride, zones, rowRe, rowIm, kTileRowStride);
    }
}

// Rows r0..r1 of a zone whose phases are too large for one bound: each row
// on its own, one cosine per term, or none when the exact cosine is 0 for
// every term (2^63 and beyond) or when the vector cosine cannot be trusted
// (or its squared distances are not exact in double).
void CertifiedPixelPlan::addIrregularZone(const CertifiedZone& z, const ZoneConstants& k,
                                          int64_t y0, int64_t r0, int64_t r1,
                                          CertifiedScratch& scratch) const {
    const int64_t C = s_.C;
    const double c = std::fabs(k.coef), phi0 = std::fabs(s_.phi0);
    vec::DirectRow d;
    d.coef = k.coef;
    d.phi0 = s_.phi0;
    d.inverse = k.inverse;
    d.weighted = z.limited;
    ZoneRow zr;
    for (int64_t y = r0; y <= r1; ++y) {
        if (!zoneOnRow(z, y, C, zr)) continue;
        const size_t r = static_cast<size_t>(y - y0);
        ++scratch.rowZones[r];
        d.dy2 = static_cast<double>(zr.dy2);
        const double b0 = static_cast<double>(zr.b0);
        const double bLast = static_cast<double>(zr.b0 + zr.count - 1);
        const double lowest = (c * (d.dy2 + b0 * b0) * kDown - phi0) * kDown;
        const double highest = (c * (d.dy2 + bLast * bLast) + phi0) * kUp;
        if (lowest >= 0x1p63 * kUp) continue; // every exact term is 0
        const double error = k.exactInDouble ? bounds::directError(highest)
                                             : std::numeric_limits<double>::infinity();
        if (!std::isfinite(error)) {
            scratch.rowBound[r] += 1 + 0x1p-40; // approximated by 0: |exact term| <= 1
            continue;
        }
        scratch.rowBound[r] += bounds::termBound(error, highest, k.phaseRoundings);
        d.b0 = zr.b0;
        d.count = zr.count;
        kernels_->directTerms(scratch.terms.data(), d);
        kernels_->addMirrored(scratch.sumsOf(y - y0), scratch.terms.data(), zr.b0, zr.mirror);
    }
}

bool CertifiedPixelPlan::approximateRows(int32_t y0, int32_t y1, CertifiedScratch& scratch,
                                         const std::atomic<bool>& stop, WorkTally* tally) const {
    const int64_t C = s_.C;
    prepare(scratch);
    zonesOfBand(zones_, y0, y1, scratch.band);
    scratch.covered.clear();
    for (int32_t y = y0; y < y1; ++y) {
        const size_t r = static_cast<size_t>(y - y0);
        scratch.coveredFrom[r] = scratch.covered.size();
        // Every zone of an unlimited pass covers whole rows.
        if (!s_.limit) {
            if (!scratch.band.empty()) scratch.covered.push_back({0, C - 1});
        } else {
            coveredColumns(zones_, scratch.band, y, C, scratch.covered);
        }
        double* S = scratch.sumsOf(y - y0);
        for (size_t i = scratch.coveredFrom[r]; i < scratch.covered.size(); ++i)
            std::fill(S + scratch.covered[i].first, S + scratch.covered[i].last + 1, 0.0);
        scratch.rowBound[r] = 0;
        scratch.rowZones[r] = 0;
    }
    scratch.coveredFrom[static_cast<size_t>(y1 - y0)] = scratch.covered.size();
    scratch.tiled.clear();
    for (uint32_t i : scratch.band) {
        if (stop.load(std::memory_order_relaxed)) return false;
        const CertifiedZone& z = zones_[i];
        const int64_t r0 = std::max<int64_t>(y0, z.yFirst), r1 = std::min<int64_t>(y1 - 1, z.yLast);
        if (tiles_ && constants_[i].steady && !z.limited && r0 == y0 && r1 == y1 - 1) {
            scratch.tiled.push_back(i); // every column of every row of the block
            continue;
        }
        if (constants_[i].steady)
            addSteadyZone(z, constants_[i], y0, r0, r1, scratch);
        else
            addIrregularZone(z, constants_[i], y0, r0, r1, scratch);
        if (tally) {
            const ZoneWork w = zoneWork(z, r0, r1 + 1, C);
            tally->add(kWork.term * w.terms + kWork.zoneRow * w.rows);
        }
    }
    // The sums' order differs from the table's: the bound allows any order.
    for (size_t from = 0; from < scratch.tiled.size(); from += kTileZones) {
        if (stop.load(std::memory_order_relaxed)) return false;
        const size_t n = std::min<size_t>(kTileZones, scratch.tiled.size() - from);
        addTiledZones(scratch.tiled.data() + from, n, y0, y1, scratch);
        if (tally) {
            double work = 0;
            for (size_t g = from; g < from + n; ++g) {
                const ZoneWork w = zoneWork(zones_[scratch.tiled[g]], y0, y1, C);
                work += kWork.term * w.terms + kWork.zoneRow * w.rows;
            }
            tally->add(work);
        }
    }
    for (int32_t y = y0; y < y1; ++y) {
        const size_t r = static_cast<size_t>(y - y0);
        scratch.rowBound[r] += bounds::sumBound(scratch.rowZones[r]);
    }
    return true;
}

void CertifiedPixelPlan::colourSpan(int32_t y, const double* sums, const Span& span, double bound,
                                    CertifiedScratch& scratch, uint32_t* row, PixelPath* paths,
                                    CertifiedStats& stats, const std::atomic<bool>& stop,
                                    bool& stopped) const {
    const int64_t first = span.first, n = span.last - span.first + 1;
    if (n <= 0) return;
    int32_t* code = scratch.codes.data();
    switch (rendering_) {
    case Rendering::BlackWhite:
        kernels_->certifyThreshold(sums + first, n, bound, s_.threshold, code);
        break;
    case Rendering::Ramp:
        kernels_->certifyLevels(sums + first, n, bound, s_.N, s_.f, code);
        break;
    case Rendering::OneColour:
        std::fill(code, code + n, 0);
        break;
    case Rendering::ExactOnly:
        std::fill(code, code + n, -1);
        break;
    }
    // Certified colours first, in one tight loop; codes of -1 are written
    // over just after by the exact path.
    const uint32_t* colourOf =
        rendering_ == Rendering::BlackWhite ? blackWhite_.data() : levelColour_.data();
    const int64_t unsure = kernels_->colours(code, n, colourOf, row + first);
    stats.certified += static_cast<uint64_t>(n - unsure);
    if (paths) std::fill(paths + first, paths + first + n, PixelPath::Certified);
    if (unsure == 0) return;
    for (int64_t i = 0; i < n; ++i) {
        if (code[i] >= 0) continue;
        if (stop.load(std::memory_order_relaxed)) {
            stopped = true;
            return;
        }
        const int64_t x = first + i;
        row[x] = exactColour(static_cast<int32_t>(x), y);
        ++stats.exact;
        if (paths) paths[x] = PixelPath::Exact;
    }
}

bool CertifiedPixelPlan::colourRows(int32_t y0, int32_t y1, uint32_t* out,
                                    CertifiedScratch& scratch, const std::atomic<bool>& stop,
                                    CertifiedStats& stats, PixelPath* paths,
                                    WorkTally* tally) const {
    const int64_t C = s_.C;
    if (C <= 0) return true;
    for (int32_t b0 = y0; b0 < y1; b0 += kBlockRows) {
        const int32_t b1 = std::min(y1, b0 + kBlockRows);
        if (!approximateRows(b0, b1, scratch, stop, tally)) return false;
        for (int32_t y = b0; y < b1; ++y) {
            const size_t offset = static_cast<size_t>(y - y0) * static_cast<size_t>(C);
            uint32_t* row = out + offset;
            PixelPath* rowPaths = paths ? paths + offset : nullptr;
            const size_t r = static_cast<size_t>(y - b0);
            auto blank = [&](int64_t from, int64_t to) {
                kernels_->fill(row + from, to - from, blank_);
                stats.uncovered += static_cast<uint64_t>(to - from);
                if (rowPaths) std::fill(rowPaths + from, rowPaths + to, PixelPath::Uncovered);
            };
            int64_t x = 0;
            bool stopped = false;
            for (size_t i = scratch.coveredFrom[r]; i < scratch.coveredFrom[r + 1]; ++i) {
                const Span span = scratch.covered[i];
                blank(x, span.first);
                colourSpan(y, scratch.sumsOf(y - b0), span, scratch.rowBound[r], scratch, row,
                           rowPaths, stats, stop, stopped);
                if (stopped) return false;
                x = span.last + 1;
            }
            blank(x, C);
        }
    }
    return true;
}

double CertifiedPixelPlan::workOf(const ZoneTable& table, int32_t C, bool limit) {
    return RowWork(certifiedZones(table, C, limit), C, kWork).between(0, C);
}

double CertifiedPixelPlan::workOfRows(int32_t y0, int32_t y1) const {
    return work_.between(y0, y1);
}

} // namespace frangeur
