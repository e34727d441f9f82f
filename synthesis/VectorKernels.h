#pragma once
// The inner loops of the certified passes, in double precision on vectors:
// one build for processors with AVX-512, one for AVX2 and FMA, one for plain
// SSE2 (every x86-64), chosen at run time. They compute approximate values
// only; the error bounds that make them usable are in CertifiedBounds.h,
// which covers every build (with or without fused multiply-adds).
//
// A zone's term at a pixel depends on dy and b = |dx| through
// cos(coef (dy² + b²) + phi0) = Re(e^(i (coef dy² + phi0)) e^(i coef b²)):
// the column phasors e^(i coef b²) are computed once per zone and band of
// rows, the row phasor once per row, and each pixel then costs one real part
// of a complex product (times its weight with the limit on).

#include <cstdint>
#include <vector>

namespace frangeur::vec {

// Where one zone's row goes: x = cx + b for x in [rightFirst, rightLast],
// x = cx - b for x in [leftFirst, leftLast] (empty when first > last).
struct Mirror {
    int64_t cx = 0;
    int64_t rightFirst = 0, rightLast = -1;
    int64_t leftFirst = 0, leftLast = -1;
};

// The terms of one zone on one row, from its column phasors re[b - bBase],
// im[b - bBase] and the row phasor (rowCos, rowSin); with `weighted`, each
// times 1 - (dy2 + b²) * inverse.
struct RowTerms {
    Mirror mirror;
    int64_t bBase = 0;
    double rowCos = 1, rowSin = 0;
    double dy2 = 0;
    double inverse = 0;
    bool weighted = false;
};

// The terms of one zone on one row computed directly, one cosine each:
// T[i] = cos((dy2 + (b0 + i)²) coef + phi0), times the weight if weighted.
struct DirectRow {
    int64_t b0 = 0, count = 0;
    double dy2 = 0, coef = 0, phi0 = 0, inverse = 0;
    bool weighted = false;
};

struct Kernels {
    const char* name;
    // Phasors advanced by one step of the rotation: the phase's second
    // difference per step is 2 L² coef.
    int64_t rotationLanes;
    // re[i] + i im[i] = e^(i (coef t² + phi0)), t = t0 + i, i < count, one
    // vector sine and cosine each.
    void (*phasors)(double* re, double* im, int64_t t0, int64_t count, double coef, double phi0);
    // The same with phi0 = 0 by the rotation recurrence: phasors computed
    // afresh every `steps` steps, multiplied in between by their increments,
    // the increments by e^(i 2 L² coef) = (rotCos, rotSin).
    void (*rotatedPhasors)(double* re, double* im, int64_t t0, int64_t count, double coef,
                           int64_t steps, double rotCos, double rotSin);
    // The same phasors in the layout of addTiles: those of step k (G =
    // rotationLanes of them, from t0 + k G) at out + k stride, G real parts
    // then G imaginary parts.
    void (*tilePhasors)(double* out, int64_t stride, int64_t t0, int64_t count, double coef,
                        int64_t steps, double rotCos, double rotSin);
    // Adds the terms of `zones` zones, in order, to columns [0, chunks G) of
    // rows [0, rows) of the sums (row r at S + r stride), tile by tile, each
    // tile's sums kept in registers over the zones: zone z's term at row r and
    // column j G + l is Re((rowRe[z rowStride + r] + i rowIm[...]) (re + i im)),
    // re and im its column phasors at columns + j chunkStride + z 2 G (the
    // layout of tilePhasors), rounded as in addRowTerms.
    void (*addTiles)(double* S, int64_t stride, int64_t rows, int64_t chunks, const double* columns,
                     int64_t chunkStride, int64_t zones, const double* rowRe, const double* rowIm,
                     int64_t rowStride);
    // S[x] += the term of column x, over both spans.
    void (*addRowTerms)(double* S, const double* re, const double* im, const RowTerms& row);
    void (*directTerms)(double* T, const DirectRow& row);
    // S[x] += T[|x - cx| - b0] over both spans.
    void (*addMirrored)(double* S, const double* T, int64_t b0, const Mirror& m);
    // S[x] += 1 - (dy2 + b²) * inverse over both spans: the rough weights.
    void (*addRoughWeights)(double* S, const Mirror& m, double dy2, double inverse);
    // For i in [0, n): code[i] = k, the integer part of the level of every
    // sum within `bound` of S[i], when no integer lies between the lowest
    // and the highest such level and 1/8 <= level < 256; -1 otherwise.
    void (*certifyLevels)(const double* S, int64_t n, double bound, double N, double f,
                          int32_t* code);
    // code[i] = 1 when every sum within `bound` of S[i] is >= threshold, 0
    // when every one is below it, -1 otherwise.
    void (*certifyThreshold)(const double* S, int64_t n, double bound, double threshold,
                             int32_t* code);
    // The largest of S[0 .. n), n >= 1.
    double (*largest)(const double* S, int64_t n);
    // out[i] = colourOf[code[i] & 0xFF] for i in [0, n); returns how many
    // codes are negative (their colours are to be written again).
    int64_t (*colours)(const int32_t* code, int64_t n, const uint32_t* colourOf, uint32_t* out);
    // out[0 .. n) = colour.
    void (*fill)(uint32_t* out, int64_t n, uint32_t colour);
};

// Values past `count` that the phasor and term kernels may write (a
// variable, not an inline function: see VectorKernelsImpl.h).
constexpr int64_t kPadding = 32;

const Kernels& sse2Kernels();
const Kernels& avx2Kernels();
const Kernels& avx512Kernels();
bool processorHasAvx2Fma();
// AVX-512 F and DQ (with AVX2 and FMA).
bool processorHasAvx512();
// The widest the processor runs: AVX-512, else AVX2 with FMA, else SSE2.
const Kernels& bestKernels();
// Every build this processor can run, SSE2 first.
std::vector<const Kernels*> runnableKernels();

} // namespace frangeur::vec
