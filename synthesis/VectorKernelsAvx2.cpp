// The vector kernels for processors with AVX2 and FMA: four doubles a
// vector, SLEEF's AVX2 cosines. Built with -mavx2 -mfma; only reached after
// bestKernels() has checked the processor (see VectorKernelsImpl.h for why
// nothing here may be shared with other files).

#include <immintrin.h>
#include <sleef.h>

#include <cstdint>

namespace frangeur::vec {
namespace {

struct Avx2 {
    using D = __m256d;
    static constexpr int L = 4;
    // Four rows of two vectors give 8 sum registers; with the 4 column phasor vectors and the 2
    // broadcast row values, a tile uses 14 of AVX2's 16 ymm registers.
    static constexpr int TileRows = 4;
    static D set1(double a) { return _mm256_set1_pd(a); }
    static D load(const double* p) { return _mm256_loadu_pd(p); }
    static void store(double* p, D a) { _mm256_storeu_pd(p, a); }
    static D add(D a, D b) { return _mm256_add_pd(a, b); }
    static D sub(D a, D b) { return _mm256_sub_pd(a, b); }
    static D mul(D a, D b) { return _mm256_mul_pd(a, b); }
    static D fma(D a, D b, D c) { return _mm256_fmadd_pd(a, b, c); }
    static D fms(D a, D b, D c) { return _mm256_fmsub_pd(a, b, c); }
    static D fnma(D a, D b, D c) { return _mm256_fnmadd_pd(a, b, c); }
    // The immediate 0x1B picks source lanes 3, 2, 1, 0, so the four lanes come out reversed.
    static D reverse(D a) { return _mm256_permute4x64_pd(a, 0x1B); }
    static D iota(double start) {
        // _mm256_set_pd lists the highest lane first, so lane l holds start + l.
        return _mm256_add_pd(_mm256_set1_pd(start), _mm256_set_pd(3.0, 2.0, 1.0, 0.0));
    }
    static void sincos(D x, D& s, D& c) {
        const Sleef___m256d_2 r = Sleef_sincosd4_u35avx2(x);
        s = r.x;
        c = r.y;
    }
    static D cos(D x) { return Sleef_cosd4_u35avx2(x); }
    // Clearing only the sign bit gives |a|, and -0.0 becomes 0.0.
    static D abs(D a) { return _mm256_andnot_pd(_mm256_set1_pd(-0.0), a); }
    static D max(D a, D b) { return _mm256_max_pd(a, b); }
    static double hmax(D a) {
        // Takes the maximum of the two 128-bit halves, then of the two lanes that remain.
        const __m128d m = _mm_max_pd(_mm256_castpd256_pd128(a), _mm256_extractf128_pd(a, 1));
        return _mm_cvtsd_f64(_mm_max_sd(m, _mm_unpackhi_pd(m, m)));
    }
    static D trunc(D a) { return _mm256_round_pd(a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC); }
    // The ordered comparisons are false when either side is NaN, so a NaN sum passes no test and
    // certifyLevels gives it -1.
    static D ge(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_GE_OQ); }
    static D lt(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_LT_OQ); }
    static D eq(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_EQ_OQ); }
    static D ne(D a, D b) { return _mm256_cmp_pd(a, b, _CMP_NEQ_OQ); }
    static D andMask(D a, D b) { return _mm256_and_pd(a, b); }
    // blendv takes its second operand where the mask's sign bit is set, hence the swapped order
    // for mask ? a : b.
    static D select(D mask, D a, D b) { return _mm256_blendv_pd(b, a, mask); }
    static void storeCodes(int32_t* p, D a) {
        _mm_storeu_si128(reinterpret_cast<__m128i*>(p), _mm256_cvttpd_epi32(a));
    }
    static constexpr int C = 8;
    static int64_t colours(const int32_t* code, const uint32_t* colourOf, uint32_t* out) {
        const __m256i k = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(code));
        // Masking to the low byte maps code -1 to 255, so every gather index stays within a
        // 256-entry colourOf.
        const __m256i index = _mm256_and_si256(k, _mm256_set1_epi32(0xFF));
        const __m256i c = _mm256_i32gather_epi32(reinterpret_cast<const int*>(colourOf), index, 4);
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), c);
        // movemask collects the sign bit of each 32-bit code, so the popcount counts the negative
        // ones: codes {3, -1, 7, -1, 0, 0, 0, 0} give 2.
        return __builtin_popcount(
            static_cast<unsigned>(_mm256_movemask_ps(_mm256_castsi256_ps(k))));
    }
    static void fillColours(uint32_t* out, uint32_t colour) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(out),
                            _mm256_set1_epi32(static_cast<int>(colour)));
    }
};

} // namespace
} // namespace frangeur::vec

#include "synthesis/VectorKernelsImpl.h"

namespace frangeur::vec {

const Kernels& avx2Kernels() {
    static constexpr Kernels kernels = kernelsOf<Avx2>("avx2+fma");
    return kernels;
}

} // namespace frangeur::vec
