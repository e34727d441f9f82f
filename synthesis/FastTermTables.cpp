#include "synthesis/FastTermTables.h"

#include <algorithm>
#include <bit>

namespace frangeur {

namespace {

// Calls f(a, a², bs, be) for every row a of the piece with its columns
// bs..be whose D lies in [d0, d1). Both column bounds only move down as a
// grows, so they are followed rather than recomputed.
template <class F> void forEachRun(const TermPiece& p, int64_t d0, int64_t d1, F&& f) {
    const int64_t bLo = p.reach.bLo, bHi = p.reach.bHi;
    int64_t first = -1, last = -1; // smallest b with a² + b² >= d0, largest with < d1
    for (int64_t a = p.a0; a <= p.a1; ++a) {
        const int64_t a2 = a * a;
        if (a2 >= d1) break;
        if (first < 0) {
            first = ceilSqrt(d0 - a2);
            last = ceilSqrt(d1 - a2) - 1;
        } else {
            while (first > 0 && a2 + (first - 1) * (first - 1) >= d0)
                --first;
            while (last >= 0 && a2 + last * last >= d1)
                --last;
        }
        const int64_t bs = std::max(bLo, first), be = std::min(bHi, last);
        if (bs <= be) f(a, a2, bs, be);
    }
}

// Calls f(k) for every bit k set in the first `words` words.
template <class F> void forEachMarked(const uint64_t* marks, size_t words, F&& f) {
    for (size_t w = 0; w < words; ++w)
        for (uint64_t bits = marks[w]; bits != 0; bits &= bits - 1)
            f(static_cast<int64_t>(w * 64 + static_cast<size_t>(std::countr_zero(bits))));
}

} // namespace

void fillTermRange(const TermGroup& group, const std::vector<TermPiece>& pieces, int64_t d0,
                   int64_t d1, TermScratch& scratch) {
    const int64_t span = d1 - d0;
    // Only the D that some entry holds get a term: mark them first.
    uint64_t* marks = scratch.marks.data();
    const size_t words = static_cast<size_t>((span + 63) / 64);
    std::fill(marks, marks + words, uint64_t{0});
    for (size_t index : group.pieces)
        forEachRun(pieces[index], d0, d1, [&](int64_t, int64_t a2, int64_t bs, int64_t be) {
            for (int64_t b = bs; b <= be; ++b) {
                const int64_t k = a2 + b * b - d0;
                marks[k >> 6] |= uint64_t{1} << (k & 63);
            }
        });
    const TermFunction& term = group.term;
    // The cosines first, each kept whole, then the split: the split's stores
    // would otherwise wait for every cosine. Kept terms are copied in order
    // into the scratch, which the copies to the tables then read at random.
    TermSlot* values = scratch.values.data();
    if (TermCache* cache = group.cache) {
        SplitTerm* kept = cache->values.get() + (d0 - cache->dLo);
        uint8_t* known = cache->known.get() + (d0 - cache->dLo);
        forEachMarked(marks, words, [&](int64_t k) {
            if (!known[k]) values[k].whole = term(d0 + k);
        });
        forEachMarked(marks, words, [&](int64_t k) {
            if (known[k]) {
                values[k].split = kept[k];
            } else {
                values[k].split = splitTerm(values[k].whole);
                kept[k] = values[k].split;
                known[k] = 1;
            }
        });
    } else {
        forEachMarked(marks, words, [&](int64_t k) { values[k].whole = term(d0 + k); });
        forEachMarked(marks, words,
                      [&](int64_t k) { values[k].split = splitTerm(values[k].whole); });
    }
    for (size_t index : group.pieces) {
        const TermPiece& p = pieces[index];
        forEachRun(p, d0, d1, [&](int64_t a, int64_t a2, int64_t bs, int64_t be) {
            SplitTerm* out = p.table + (a - p.a0) * p.width() + (bs - p.reach.bLo);
            for (int64_t b = bs; b <= be; ++b)
                *out++ = values[a2 + b * b - d0].split;
        });
    }
}

} // namespace frangeur
