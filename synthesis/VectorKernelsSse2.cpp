// The vector kernels for every x86-64 processor: two doubles a vector, no
// fused multiply-add, SLEEF's SSE2 cosines.

#include <emmintrin.h>
#include <sleef.h>

#include <cstdint>
#include <vector>

namespace frangeur::vec {
namespace {

// Sse2 is the type handed to kernelsOf below: each static function wraps one SSE2 operation on two
// packed doubles, so kernel code written against these names runs two lanes at a time.
struct Sse2 {
    using D = __m128d;
    // L is the lane count: a __m128d holds exactly two doubles.
    static constexpr int L = 2;
    static constexpr int TileRows = 4;
    static D set1(double a) { return _mm_set1_pd(a); }
    static D load(const double* p) { return _mm_loadu_pd(p); }
    static void store(double* p, D a) { _mm_storeu_pd(p, a); }
    static D add(D a, D b) { return _mm_add_pd(a, b); }
    static D sub(D a, D b) { return _mm_sub_pd(a, b); }
    static D mul(D a, D b) { return _mm_mul_pd(a, b); }
    // Two roundings each: the bounds allow for it.
    static D fma(D a, D b, D c) { return _mm_add_pd(_mm_mul_pd(a, b), c); }
    // fms gives a*b - c and fnma gives c - a*b, each rounded twice like fma above.
    static D fms(D a, D b, D c) { return _mm_sub_pd(_mm_mul_pd(a, b), c); }
    static D fnma(D a, D b, D c) { return _mm_sub_pd(c, _mm_mul_pd(a, b)); }
    // Shuffle immediate 1 takes lane 1 of a as the low lane and lane 0 as the high lane, swapping
    // the pair.
    static D reverse(D a) { return _mm_shuffle_pd(a, a, 1); }
    // _mm_set_pd takes the high lane first, so start = 5 gives the lanes {5, 6} from low to high.
    static D iota(double start) { return _mm_add_pd(_mm_set1_pd(start), _mm_set_pd(1.0, 0.0)); }
    static void sincos(D x, D& s, D& c) {
        const Sleef___m128d_2 r = Sleef_sincosd2_u35sse2(x);
        s = r.x;
        c = r.y;
    }
    static D cos(D x) { return Sleef_cosd2_u35sse2(x); }
    // -0.0 has only the sign bit set, and andnot computes ~mask & a, clearing the sign of both
    // lanes.
    static D abs(D a) { return _mm_andnot_pd(_mm_set1_pd(-0.0), a); }
    static D max(D a, D b) { return _mm_max_pd(a, b); }
    // unpackhi copies the high lane into both lanes, max_sd compares only the low lanes, and cvtsd
    // reads the low lane: {3, 7} gives 7.
    static double hmax(D a) { return _mm_cvtsd_f64(_mm_max_sd(a, _mm_unpackhi_pd(a, a))); }
    // Only used where |a| < 2^31.
    static D trunc(D a) { return _mm_cvtepi32_pd(_mm_cvttpd_epi32(a)); }
    // Comparisons set a lane to all ones when true and all zeros when false; these masks feed
    // andMask and select.
    static D ge(D a, D b) { return _mm_cmpge_pd(a, b); }
    static D lt(D a, D b) { return _mm_cmplt_pd(a, b); }
    static D eq(D a, D b) { return _mm_cmpeq_pd(a, b); }
    static D ne(D a, D b) { return _mm_cmpneq_pd(a, b); }
    static D andMask(D a, D b) { return _mm_and_pd(a, b); }
    // Per lane, a where the mask is all ones and b where it is all zeros; masks must come from the
    // comparisons above.
    static D select(D mask, D a, D b) {
        return _mm_or_pd(_mm_and_pd(mask, a), _mm_andnot_pd(mask, b));
    }
    // Both lanes are truncated to int32 and the low 64 bits, two int32 values, are written to p.
    static void storeCodes(int32_t* p, D a) {
        _mm_storel_epi64(reinterpret_cast<__m128i*>(p), _mm_cvttpd_epi32(a));
    }
    static constexpr int C = 4;
    // Four codes per call: each code's low byte indexes colourOf, and negative codes are counted
    // as unsure; code -3 reads colourOf[253] and adds one.
    static int64_t colours(const int32_t* code, const uint32_t* colourOf, uint32_t* out) {
        int64_t unsure = 0;
        for (int i = 0; i < C; ++i) {
            out[i] = colourOf[code[i] & 0xFF];
            unsure += code[i] < 0;
        }
        return unsure;
    }
    // Writes four copies of colour, 128 bits, matching the C = 4 codes of colours.
    static void fillColours(uint32_t* out, uint32_t colour) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_set1_epi32(static_cast<int>(colour)));
    }
};

} // namespace
} // namespace frangeur::vec

#include "synthesis/VectorKernelsImpl.h"

namespace frangeur::vec {

const Kernels& sse2Kernels() {
    static constexpr Kernels kernels = kernelsOf<Sse2>("sse2");
    return kernels;
}

bool processorHasAvx2Fma() {
    // __builtin_cpu_init makes the processor data ready before __builtin_cpu_supports reads it.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
}

bool processorHasAvx512() {
    __builtin_cpu_init();
    // AVX-512 is accepted here only together with AVX2 and FMA, so a true result implies
    // processorHasAvx2Fma.
    return processorHasAvx2Fma() && __builtin_cpu_supports("avx512f") &&
           __builtin_cpu_supports("avx512dq");
}

const Kernels& bestKernels() {
    // A function-local static: the choice is made once, on the first call, trying the widest set
    // first.
    static const Kernels& best = processorHasAvx512()    ? avx512Kernels()
                                 : processorHasAvx2Fma() ? avx2Kernels()
                                                         : sse2Kernels();
    return best;
}

std::vector<const Kernels*> runnableKernels() {
    // SSE2 always runs; the list is ordered sse2, avx2, avx512, and since the AVX-512 test
    // includes the AVX2 one, avx512 never appears without avx2.
    std::vector<const Kernels*> all = {&sse2Kernels()};
    if (processorHasAvx2Fma()) all.push_back(&avx2Kernels());
    if (processorHasAvx512()) all.push_back(&avx512Kernels());
    return all;
}

} // namespace frangeur::vec
