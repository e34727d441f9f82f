#pragma once
// Quadrant tables of zone terms. A zone's term at a pixel depends only on
// the squared distance D = a² + b² (a = |dy|, b = |dx|), so one table entry
// serves the four pixels (cx ± b, cy ± a). The entries are filled per range
// of D: the terms of every distinct D in the range are computed once into a
// scratch array, then copied to every entry with that D, in every table of
// zones that share the same term function.

#include "synthesis/FastZoneReach.h"
#include "synthesis/HoloCos.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace frangeur {

enum class TermKind {
    Cosine,         // cos(D * CoefPhase + phi0), zones not limited
    WeightedCosine, // cos(D * CoefPhase + phi0) * (1 - D / Rayon2)
};

// An extended value held as two doubles whose sum it is exactly: the upper
// 53 bits and the rest (at most 11 bits). Loading two doubles and adding them
// rebuilds the value exactly and costs the x87 unit about half as much as
// one 80-bit load, and the pair copies as plain 16 bytes.
struct SplitTerm {
    double lo, hi;
};

// A term computed whole and split afterwards in the same place.
union TermSlot {
    long double whole;
    SplitTerm split;
};

inline SplitTerm splitTerm(long double t) {
    const double hi = static_cast<double>(t);
    return {static_cast<double>(t - static_cast<long double>(hi)), hi};
}

inline long double joinedTerm(const SplitTerm& s) {
    return static_cast<long double>(s.lo) + static_cast<long double>(s.hi);
}

// A zone's term as a function of D, with exactly the roundings of the plain loop.
struct TermFunction {
    TermKind kind = TermKind::Cosine;
    float coef = 0;       // CoefPhase
    int32_t r2 = 0;       // Rayon2
    long double phi0 = 0; // phase offset

    long double operator()(int64_t D) const {
        const long double d = static_cast<long double>(D);
        long double phase = d * static_cast<long double>(coef);
        long double term = holoCos(phase + phi0);
        if (kind == TermKind::Cosine) return term;
        long double q = d / static_cast<long double>(r2);
        long double weight = 1.0L - q;
        return term * weight;
    }
};

// Rows a0..a1 of one zone's quadrant table, columns bLo..bHi of its reach.
struct TermPiece {
    ZoneReach reach;
    TermFunction term;
    int64_t a0 = 0, a1 = -1;
    SplitTerm* table = nullptr; // (a1 - a0 + 1) rows of width() entries

    int64_t width() const { return reach.bHi - reach.bLo + 1; }
    int64_t entries() const { return (a1 - a0 + 1) * width(); }
    const SplitTerm* row(int64_t a) const { return table + (a - a0) * width(); }
    int64_t lowestD() const { return reach.lowestD(a0); }
    int64_t highestD() const { return reach.highestD(a1); }
};

// The terms of one term function already computed, kept from batch to batch
// for zones that share it (points at the same depth) or that were cut into
// bands of rows: indexed by D - dLo.
struct TermCache {
    TermCache(int64_t lo, int64_t hi)
        : dLo(lo), values(new SplitTerm[static_cast<size_t>(hi - lo + 1)]),
          known(new uint8_t[static_cast<size_t>(hi - lo + 1)]()) {}
    int64_t dLo;
    std::unique_ptr<SplitTerm[]> values;
    std::unique_ptr<uint8_t[]> known; // 1 where values holds the term
};

// Pieces with one term function, and the range of D they hold.
struct TermGroup {
    TermFunction term;
    std::vector<size_t> pieces; // indices into the batch's pieces
    int64_t dLo = 0, dHi = -1;
    TermCache* cache = nullptr; // covers dLo..dHi when set
};

// Per-thread scratch for one range of D.
struct TermScratch {
    explicit TermScratch(size_t span) : marks((span + 63) / 64), values(span) {}
    std::vector<uint64_t> marks; // one bit per D of the range
    std::vector<TermSlot> values;
};

// Fills the entries with D in [d0, d1) of every piece of `group`;
// d1 - d0 must not exceed the scratch's span.
void fillTermRange(const TermGroup& group, const std::vector<TermPiece>& pieces, int64_t d0,
                   int64_t d1, TermScratch& scratch);

} // namespace frangeur
