#pragma once
// The vector kernels, written once over a vector type V and built once per
// instruction set (VectorKernelsAvx512.cpp, VectorKernelsAvx2.cpp,
// VectorKernelsSse2.cpp). Included
// only there, after V is defined. Everything here has internal linkage and
// calls no inline function of another header: code built for AVX2 must never
// be shared, by the linker's merging of inline functions, with the build
// that runs on processors without it.
//
// V provides L lanes of doubles and: set1, load, store (unaligned), add, sub,
// mul, fma (a*b+c), fms (a*b-c), fnma (c-a*b), reverse, iota (start, start+1
// ...), sincos, cos, abs, max, hmax, trunc (exact for |x| < 2^31), the
// comparisons ge, lt, eq, ne giving masks, andMask, select (mask ? a : b) and
// storeCodes (lanes holding small integers, stored as int32); for colours,
// C lanes of 32 bits: colours (looks up C codes, returns the negative ones)
// and fillColours; TileRows, the rows of a tile whose sums stay in
// registers (two vectors a row). Scalar
// remainders are written without fused operations (the build contracts
// none), as the bounds for the SSE2 build assume.

#include "synthesis/CertifiedBounds.h"
#include "synthesis/VectorKernels.h"

#include <cstdint>

namespace frangeur::vec {
namespace {

// Two independent groups of lanes keep the rotation's chains of complex
// products in flight together (more would not fit the registers).
constexpr int kGroups = 2;

template <class V> constexpr int64_t groupLanes() {
    return static_cast<int64_t>(V::L) * kGroups;
}

template <class V>
void phasors(double* re, double* im, int64_t t0, int64_t count, double coef, double phi0) {
    using D = typename V::D;
    const D c = V::set1(coef), p = V::set1(phi0);
    for (int64_t i = 0; i < count; i += V::L) {
        const D t = V::iota(static_cast<double>(t0 + i));
        D s, co;
        V::sincos(V::add(V::mul(V::mul(t, t), c), p), s, co); // t² exact
        V::store(re + i, co);
        V::store(im + i, s);
    }
}

// Lane l of group u follows t = t0 + i + u L + l and moves by G =
// groupLanes() each step: its phasor z = e^(i coef t²) is multiplied by the
// increment d = e^(i coef ((t + G)² - t²)), and d by the rotation
// e^(i 2 G² coef), the phase's constant second difference. Step k writes its
// G phasors at re + k chunk and im + k chunk.
template <class V>
void rotateInto(double* re, double* im, int64_t chunk, int64_t t0, int64_t count, double coef,
                int64_t steps, double rotCos, double rotSin) {
    using D = typename V::D;
    constexpr int64_t G = groupLanes<V>();
    const D c = V::set1(coef), rc = V::set1(rotCos), rs = V::set1(rotSin);
    const D twoG = V::set1(2.0 * G), gg = V::set1(static_cast<double>(G * G));
    int64_t i = 0;
    double* outRe = re;
    double* outIm = im;
    while (i < count) {
        const int64_t left = (count - i + G - 1) / G;
        const int64_t n = left < steps ? left : steps;
        D zr[kGroups], zi[kGroups], dr[kGroups], di[kGroups];
        for (int u = 0; u < kGroups; ++u) {
            const D t = V::iota(static_cast<double>(t0 + i + u * V::L));
            V::sincos(V::mul(V::mul(t, t), c), zi[u], zr[u]);
            V::sincos(V::mul(c, V::add(V::mul(twoG, t), gg)), di[u], dr[u]); // exact integer
        }
        for (int64_t k = 0; k < n; ++k, outRe += chunk, outIm += chunk) {
            for (int u = 0; u < kGroups; ++u) {
                V::store(outRe + u * V::L, zr[u]);
                V::store(outIm + u * V::L, zi[u]);
                const D nr = V::fms(zr[u], dr[u], V::mul(zi[u], di[u]));
                const D ni = V::fma(zr[u], di[u], V::mul(zi[u], dr[u]));
                zr[u] = nr;
                zi[u] = ni;
                const D er = V::fms(dr[u], rc, V::mul(di[u], rs));
                const D ei = V::fma(dr[u], rs, V::mul(di[u], rc));
                dr[u] = er;
                di[u] = ei;
            }
        }
        i += n * G;
    }
}

template <class V>
void rotatedPhasors(double* re, double* im, int64_t t0, int64_t count, double coef, int64_t steps,
                    double rotCos, double rotSin) {
    rotateInto<V>(re, im, groupLanes<V>(), t0, count, coef, steps, rotCos, rotSin);
}

template <class V>
void tilePhasors(double* out, int64_t stride, int64_t t0, int64_t count, double coef, int64_t steps,
                 double rotCos, double rotSin) {
    rotateInto<V>(out, out + groupLanes<V>(), stride, t0, count, coef, steps, rotCos, rotSin);
}

// One tile: R rows of G = 2 L columns, their sums held in registers while
// every zone of the group adds its terms, in the group's order. Each term
// is rounded as in addRowTerms, so the bounds are the same.
template <class V, int R>
void addTile(double* S, int64_t stride, const double* columns, int64_t zones, const double* rowRe,
             const double* rowIm, int64_t rowStride) {
    using D = typename V::D;
    constexpr int64_t L = V::L, G = groupLanes<V>();
    // Unrolled, so that the sums live in registers rather than in an array.
    D s0[R], s1[R];
#pragma GCC unroll 16
    for (int r = 0; r < R; ++r) {
        s0[r] = V::load(S + r * stride);
        s1[r] = V::load(S + r * stride + L);
    }
    for (int64_t z = 0; z < zones; ++z, columns += 2 * G, rowRe += rowStride, rowIm += rowStride) {
        const D re0 = V::load(columns), re1 = V::load(columns + L);
        const D im0 = V::load(columns + G), im1 = V::load(columns + G + L);
#pragma GCC unroll 16
        for (int r = 0; r < R; ++r) {
            const D ar = V::set1(rowRe[r]), ai = V::set1(rowIm[r]);
            s0[r] = V::add(s0[r], V::fms(ar, re0, V::mul(ai, im0)));
            s1[r] = V::add(s1[r], V::fms(ar, re1, V::mul(ai, im1)));
        }
    }
#pragma GCC unroll 16
    for (int r = 0; r < R; ++r) {
        V::store(S + r * stride, s0[r]);
        V::store(S + r * stride + L, s1[r]);
    }
}

// Rows [0, rows) of one column of tiles, R rows at a time, then the rest
// with fewer.
template <class V, int R>
void addTileColumn(double* S, int64_t stride, int64_t rows, const double* columns, int64_t zones,
                   const double* rowRe, const double* rowIm, int64_t rowStride) {
    int64_t r = 0;
    for (; r + R <= rows; r += R)
        addTile<V, R>(S + r * stride, stride, columns, zones, rowRe + r, rowIm + r, rowStride);
    if constexpr (R > 1) {
        if (r < rows)
            addTileColumn<V, R / 2>(S + r * stride, stride, rows - r, columns, zones, rowRe + r,
                                    rowIm + r, rowStride);
    }
}

template <class V>
void addTiles(double* S, int64_t stride, int64_t rows, int64_t chunks, const double* columns,
              int64_t chunkStride, int64_t zones, const double* rowRe, const double* rowIm,
              int64_t rowStride) {
    constexpr int64_t G = groupLanes<V>();
    for (int64_t j = 0; j < chunks; ++j)
        addTileColumn<V, V::TileRows>(S + j * G, stride, rows, columns + j * chunkStride, zones,
                                      rowRe, rowIm, rowStride);
}

// Re((rowCos + i rowSin)(re + i im)), times 1 - (dy2 + b²) inverse.
template <class V, bool Weighted>
void addRowTermsOf(double* S, const double* re, const double* im, const RowTerms& row) {
    using D = typename V::D;
    constexpr int64_t L = V::L;
    const Mirror& m = row.mirror;
    const D ar = V::set1(row.rowCos), ai = V::set1(row.rowSin);
    const D dy2 = V::set1(row.dy2), inverse = V::set1(row.inverse), one = V::set1(1.0);
    const D step = V::set1(static_cast<double>(L));
    auto scalar = [&](int64_t x, int64_t j, int64_t b) {
        double t = row.rowCos * re[j] - row.rowSin * im[j];
        if (Weighted) {
            const double sq = row.dy2 + static_cast<double>(b) * static_cast<double>(b);
            t *= 1.0 - sq * row.inverse;
        }
        S[x] += t;
    };
    // Right of the centre: b = x - cx, the phasors read forwards.
    {
        int64_t x = m.rightFirst, j = x - m.cx - row.bBase;
        D b = V::iota(static_cast<double>(x - m.cx));
        for (; x + L - 1 <= m.rightLast; x += L, j += L) {
            D t = V::fms(ar, V::load(re + j), V::mul(ai, V::load(im + j)));
            if (Weighted) {
                t = V::mul(t, V::fnma(V::fma(b, b, dy2), inverse, one));
                b = V::add(b, step);
            }
            V::store(S + x, V::add(V::load(S + x), t));
        }
        for (; x <= m.rightLast; ++x, ++j)
            scalar(x, j, x - m.cx);
    }
    // Left of it: b = cx - x, read backwards.
    {
        int64_t x = m.leftFirst, j = m.cx - x - row.bBase;
        D b = V::reverse(V::iota(static_cast<double>(m.cx - x - (L - 1))));
        for (; x + L - 1 <= m.leftLast; x += L, j -= L) {
            const D r = V::reverse(V::load(re + j - (L - 1)));
            const D i = V::reverse(V::load(im + j - (L - 1)));
            D t = V::fms(ar, r, V::mul(ai, i));
            if (Weighted) {
                t = V::mul(t, V::fnma(V::fma(b, b, dy2), inverse, one));
                b = V::sub(b, step);
            }
            V::store(S + x, V::add(V::load(S + x), t));
        }
        for (; x <= m.leftLast; ++x, --j)
            scalar(x, j, m.cx - x);
    }
}

template <class V>
void addRowTerms(double* S, const double* re, const double* im, const RowTerms& row) {
    if (row.weighted)
        addRowTermsOf<V, true>(S, re, im, row);
    else
        addRowTermsOf<V, false>(S, re, im, row);
}

template <class V> void directTerms(double* T, const DirectRow& row) {
    using D = typename V::D;
    const D coef = V::set1(row.coef), phi0 = V::set1(row.phi0), dy2 = V::set1(row.dy2);
    const D inverse = V::set1(row.inverse), one = V::set1(1.0);
    for (int64_t i = 0; i < row.count; i += V::L) {
        const D b = V::iota(static_cast<double>(row.b0 + i));
        const D sq = V::add(dy2, V::mul(b, b));
        D t = V::cos(V::add(V::mul(sq, coef), phi0));
        if (row.weighted) t = V::mul(t, V::fnma(sq, inverse, one));
        V::store(T + i, t);
    }
}

template <class V> void addMirrored(double* S, const double* T, int64_t b0, const Mirror& m) {
    constexpr int64_t L = V::L;
    {
        int64_t x = m.rightFirst;
        const double* t = T + (x - m.cx - b0);
        for (; x + L - 1 <= m.rightLast; x += L, t += L)
            V::store(S + x, V::add(V::load(S + x), V::load(t)));
        for (; x <= m.rightLast; ++x, ++t)
            S[x] += *t;
    }
    {
        int64_t x = m.leftFirst;
        int64_t j = m.cx - x - b0;
        for (; x + L - 1 <= m.leftLast; x += L, j -= L)
            V::store(S + x, V::add(V::load(S + x), V::reverse(V::load(T + j - (L - 1)))));
        for (; x <= m.leftLast; ++x, --j)
            S[x] += T[j];
    }
}

template <class V> void addRoughWeights(double* S, const Mirror& m, double dy2, double inverse) {
    using D = typename V::D;
    constexpr int64_t L = V::L;
    const D y2 = V::set1(dy2), inv = V::set1(inverse), one = V::set1(1.0);
    const D step = V::set1(static_cast<double>(L));
    auto scalar = [&](int64_t x, int64_t b) {
        S[x] += 1.0 - (dy2 + static_cast<double>(b) * static_cast<double>(b)) * inverse;
    };
    {
        int64_t x = m.rightFirst;
        D b = V::iota(static_cast<double>(x - m.cx));
        for (; x + L - 1 <= m.rightLast; x += L, b = V::add(b, step))
            V::store(S + x, V::add(V::load(S + x), V::fnma(V::fma(b, b, y2), inv, one)));
        for (; x <= m.rightLast; ++x)
            scalar(x, x - m.cx);
    }
    {
        int64_t x = m.leftFirst;
        D b = V::reverse(V::iota(static_cast<double>(m.cx - x - (L - 1))));
        for (; x + L - 1 <= m.leftLast; x += L, b = V::sub(b, step))
            V::store(S + x, V::add(V::load(S + x), V::fnma(V::fma(b, b, y2), inv, one)));
        for (; x <= m.leftLast; ++x)
            scalar(x, m.cx - x);
    }
}

// code[i] = certify(S[i]) a vector at a time, the last vector padded.
template <class V, class Certify>
void certifyAll(const double* S, int64_t n, int32_t* code, Certify certify) {
    int64_t i = 0;
    for (; i + V::L <= n; i += V::L)
        V::storeCodes(code + i, certify(V::load(S + i)));
    if (i < n) {
        double rest[V::L] = {};
        int32_t codes[V::L];
        for (int64_t j = i; j < n; ++j)
            rest[j - i] = S[j];
        V::storeCodes(codes, certify(V::load(rest)));
        for (int64_t j = i; j < n; ++j)
            code[j] = codes[j - i];
    }
}

template <class V>
void certifyLevels(const double* S, int64_t n, double bound, double N, double f, int32_t* code) {
    using D = typename V::D;
    // The margin of the level, f (B + (|s| + N + B) 2^-51) for the roundings
    // of both levels and |v| 2^-50 for those of this computation, is at most
    // fixed + (|s| + N) perSum (CertifiedBounds.h).
    const double fixed = f * bound * (1 + bounds::kLevelRounding) * bounds::kMarginScale;
    const double perSum = f * bounds::kLevelPerSum * bounds::kMarginScale;
    const D vN = V::set1(N), vf = V::set1(f), vFixed = V::set1(fixed), vPerSum = V::set1(perSum);
    const D lowest = V::set1(bounds::kLowestLevel), top = V::set1(256.0), one = V::set1(1.0);
    const D none = V::set1(-1.0);
    auto certify = [&](const D s) {
        const D v = V::mul(V::add(s, vN), vf);
        const D margin = V::fma(V::add(V::abs(s), vN), vPerSum, vFixed);
        const D lo = V::sub(v, margin), hi = V::add(v, margin);
        const D k = V::trunc(lo);
        // No whole level in [lo, hi]: k < lo and hi < k + 1.
        const auto ok = V::andMask(V::andMask(V::ge(lo, lowest), V::lt(hi, top)),
                                   V::andMask(V::lt(k, lo), V::lt(hi, V::add(k, one))));
        return V::select(ok, k, none);
    };
    certifyAll<V>(S, n, code, certify);
}

template <class V>
void certifyThreshold(const double* S, int64_t n, double bound, double threshold, int32_t* code) {
    using D = typename V::D;
    const D t = V::set1(threshold), vB = V::set1(bound);
    const D scale = V::set1(bounds::kMarginScale), ulp = V::set1(bounds::kMarginUlp);
    const D white = V::set1(1.0), black = V::set1(0.0), none = V::set1(-1.0);
    certifyAll<V>(S, n, code, [&](const D s) {
        const D margin = V::fma(vB, scale, V::mul(V::abs(s), ulp));
        const auto above = V::ge(V::sub(s, margin), t);
        const auto below = V::lt(V::add(s, margin), t);
        return V::select(above, white, V::select(below, black, none));
    });
}

template <class V> double largest(const double* S, int64_t n) {
    int64_t i = 0;
    double best = S[0];
    if (n >= V::L) {
        typename V::D m = V::load(S);
        for (i = V::L; i + V::L <= n; i += V::L)
            m = V::max(m, V::load(S + i));
        best = V::hmax(m);
    }
    for (; i < n; ++i)
        if (S[i] > best) best = S[i];
    return best;
}

template <class V>
int64_t colours(const int32_t* code, int64_t n, const uint32_t* colourOf, uint32_t* out) {
    int64_t i = 0, unsure = 0;
    for (; i + V::C <= n; i += V::C)
        unsure += V::colours(code + i, colourOf, out + i);
    for (; i < n; ++i) {
        out[i] = colourOf[code[i] & 0xFF];
        unsure += code[i] < 0;
    }
    return unsure;
}

template <class V> void fill(uint32_t* out, int64_t n, uint32_t colour) {
    int64_t i = 0;
    for (; i + V::C <= n; i += V::C)
        V::fillColours(out + i, colour);
    for (; i < n; ++i)
        out[i] = colour;
}

template <class V> constexpr Kernels kernelsOf(const char* name) {
    return Kernels{name,
                   groupLanes<V>(),
                   &phasors<V>,
                   &rotatedPhasors<V>,
                   &tilePhasors<V>,
                   &addTiles<V>,
                   &addRowTerms<V>,
                   &directTerms<V>,
                   &addMirrored<V>,
                   &addRoughWeights<V>,
                   &certifyLevels<V>,
                   &certifyThreshold<V>,
                   &largest<V>,
                   &colours<V>,
                   &fill<V>};
}

} // namespace
} // namespace frangeur::vec
