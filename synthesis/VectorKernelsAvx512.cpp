// The vector kernels for processors with AVX-512 (F and DQ): eight doubles a
// vector, SLEEF's AVX-512 cosines. Built with -mavx512f -mavx512dq; only
// reached after bestKernels() has checked the processor (see
// VectorKernelsImpl.h for why nothing here may be shared with other files).
// Comparisons give mask registers rather than vectors of lanes. The
// intrinsics are the masked ones where GCC 12's plain ones start from an
// undefined value it then warns about; every lane is kept.

#include <immintrin.h>
#include <sleef.h>

#include <cstdint>

namespace frangeur::vec {
namespace {

struct Avx512 {
    using D = __m512d;
    using M = __mmask8;
    static constexpr M kAll = 0xFF;
    static constexpr int L = 8;
    // 16 sums, 4 column phasors and the row phasors within the 32 registers.
    static constexpr int TileRows = 8;
    static D set1(double a) { return _mm512_set1_pd(a); }
    static D load(const double* p) { return _mm512_loadu_pd(p); }
    static void store(double* p, D a) { _mm512_storeu_pd(p, a); }
    static D add(D a, D b) { return _mm512_add_pd(a, b); }
    static D sub(D a, D b) { return _mm512_sub_pd(a, b); }
    static D mul(D a, D b) { return _mm512_mul_pd(a, b); }
    static D fma(D a, D b, D c) { return _mm512_fmadd_pd(a, b, c); }
    static D fms(D a, D b, D c) { return _mm512_fmsub_pd(a, b, c); }
    static D fnma(D a, D b, D c) { return _mm512_fnmadd_pd(a, b, c); }
    static D reverse(D a) {
        return _mm512_maskz_permutexvar_pd(kAll, _mm512_set_epi64(0, 1, 2, 3, 4, 5, 6, 7), a);
    }
    static D iota(double start) {
        return _mm512_add_pd(_mm512_set1_pd(start),
                             _mm512_set_pd(7.0, 6.0, 5.0, 4.0, 3.0, 2.0, 1.0, 0.0));
    }
    static void sincos(D x, D& s, D& c) {
        const Sleef___m512d_2 r = Sleef_sincosd8_u35avx512f(x);
        s = r.x;
        c = r.y;
    }
    static D cos(D x) { return Sleef_cosd8_u35avx512f(x); }
    static D abs(D a) { return _mm512_abs_pd(a); }
    static D max(D a, D b) { return _mm512_maskz_max_pd(kAll, a, b); }
    static double hmax(D a) {
        alignas(64) double lanes[L];
        _mm512_store_pd(lanes, a);
        double m = lanes[0];
        for (int i = 1; i < L; ++i)
            m = lanes[i] > m ? lanes[i] : m;
        return m;
    }
    static D trunc(D a) {
        return _mm512_maskz_roundscale_pd(kAll, a, _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
    }
    static M ge(D a, D b) { return _mm512_cmp_pd_mask(a, b, _CMP_GE_OQ); }
    static M lt(D a, D b) { return _mm512_cmp_pd_mask(a, b, _CMP_LT_OQ); }
    static M eq(D a, D b) { return _mm512_cmp_pd_mask(a, b, _CMP_EQ_OQ); }
    static M ne(D a, D b) { return _mm512_cmp_pd_mask(a, b, _CMP_NEQ_OQ); }
    static M andMask(M a, M b) { return static_cast<M>(a & b); }
    static D select(M mask, D a, D b) { return _mm512_mask_blend_pd(mask, b, a); }
    static void storeCodes(int32_t* p, D a) {
        _mm256_storeu_si256(reinterpret_cast<__m256i*>(p), _mm512_maskz_cvttpd_epi32(kAll, a));
    }
    static constexpr int C = 16;
    static int64_t colours(const int32_t* code, const uint32_t* colourOf, uint32_t* out) {
        const __m512i k = _mm512_loadu_si512(code);
        const __m512i index = _mm512_and_si512(k, _mm512_set1_epi32(0xFF));
        const __m512i c =
            _mm512_mask_i32gather_epi32(_mm512_setzero_si512(), 0xFFFF, index, colourOf, 4);
        _mm512_storeu_si512(out, c);
        return __builtin_popcount(static_cast<unsigned>(_mm512_movepi32_mask(k)));
    }
    static void fillColours(uint32_t* out, uint32_t colour) {
        _mm512_storeu_si512(out, _mm512_set1_epi32(static_cast<int>(colour)));
    }
};

} // namespace
} // namespace frangeur::vec

#include "synthesis/VectorKernelsImpl.h"

namespace frangeur::vec {

const Kernels& avx512Kernels() {
    static constexpr Kernels kernels = kernelsOf<Avx512>("avx512");
    return kernels;
}

} // namespace frangeur::vec
