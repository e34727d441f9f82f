#pragma once
// Error bounds of the certified passes (doc/performance.md derives each one).
//
// A pixel's approximate sum is computed in double precision with vectorised
// cosines; the bounds below cover its distance to the sum that the plain
// loop computes in extended precision, on every x86-64 processor: the
// approximate side uses only IEEE double operations (with or without fused
// multiply-adds) and SLEEF's documented accuracy; the exact side uses only
// IEEE extended operations and holoCos(), whose error is bounded below.
//
// Only constants live here for the vector kernels (they are built once per
// instruction set and must not share inline code with the rest).

#include <cstdint>

namespace frangeur::bounds {

// Unit roundoff of double precision (half an ulp of 1).
constexpr double kUnit = 0x1p-53;
// SLEEF's cosine and sine (u35 variants): 3.5 ulp, at most 3.5 * 2^-52 for
// results in [-1, 1], for the arguments we give them (|x| <= kLargestPhase,
// far inside every documented range).
constexpr double kVectorCosine = 3.5 * 0x1p-52;
constexpr double kLargestPhase = 0x1p36;
// holoCos() against the true cosine of its extended argument: glibc's cosl
// is documented within 1 ulp on x86-64 (2^-63 for results in [-1, 1]); 2^-56
// keeps a factor 128 of margin.
constexpr double kExactCosine = 0x1p-56;
// One complex product of operands of modulus <= 1 + 2^-20, as the kernels
// round it: 2.9 u with fused multiply-adds, 4.3 u without.
constexpr double kComplexProduct = 4.5 * kUnit;
// The weight 1 - D * (1 / Rayon2) in double against 1 - D / Rayon2, D < Rayon2.
constexpr double kWeightError = 3.1 * kUnit;
// The rotation is trusted while its error stays below this (the bound's
// second-order terms are then folded into a factor 1.02).
constexpr double kLargestRotationError = 0x1p-20;
constexpr int64_t kLargestSteps = 4096;

// The level of a pixel v = (s + N) f, rounded: for every sum within B of s
// the plain loop's level lies within f (B + (|s| + N + B) kLevelRounding) of
// it (3 u + 2^-63 for the roundings of both levels), and the kernel's own
// roundings of lo = v - margin and hi = v + margin add |v| 2^-50 at most.
// Since |v| <= (|s| + N) f (1 + u)², the kernels use the larger margin
// (f B (1 + kLevelRounding) + (|s| + N) f kLevelPerSum) kMarginScale, the
// scale covering the few roundings of the margin itself.
constexpr double kLevelRounding = 0x1p-51;
constexpr double kLevelPerSum = 3 * 0x1p-51; // kLevelRounding + 2^-50
constexpr double kMarginScale = 1.0 + 0x1p-39;
// In black and white, Σ is compared with the threshold within a margin of
// B kMarginScale + |Σ| kMarginUlp.
constexpr double kMarginUlp = 0x1p-50;
// Levels below this may round into the next channel value (Base - v with v
// tiny rounds to Base in extended precision): never certified.
constexpr double kLowestLevel = 0.125;

// The error of one approximate cosine computed by the rotation, `steps`
// steps after a fresh phasor, for phases of magnitude <= phase and phase
// increments (per step) <= delta; +infinity when the rotation may not be
// trusted there.
double rotationError(double phase, double delta, int64_t steps);
// The error of one approximate cosine computed directly; +infinity past
// the vector cosine's range.
double directError(double phase);
// The error (modulus) of one phasor e^(i phase) computed directly.
double phasorError(double phase);
// The error of the real part of a product of two phasors known within
// `first` and `second`, as the kernels compute it.
double productError(double first, double second);
// The plain loop's product D x CoefPhase is exact in extended precision while
// D < 2^40 (40 + 24 bits); beyond, it is rounded as well as the sum with phi0.
constexpr int64_t kExactProductDistance = int64_t{1} << 40;
// The approximate side needs every squared distance (and Rayon2, and the
// column phasors' squares) exact in double: below 2^53. Zones reaching
// farther are not approximated: their pixels are summed exactly.
constexpr int64_t kExactDoubleDistance = int64_t{1} << 53;

// The bound on |approximate term - exact term| of one zone, for a cosine
// error `cosineError` and phases of magnitude <= phase (< 2^62, so that
// the exact cosine is never cut to 0); `phaseRoundings` is 1 when the plain
// loop's product D x CoefPhase is exact (D < kExactProductDistance), 2
// otherwise.
double termBound(double cosineError, double phase, int phaseRoundings);
// The bound on the difference between the two sums of `terms` terms that
// come from the different order and precision of their additions.
double sumBound(int64_t terms);
// The bound on |rough - exact| total weight of a pixel covered by at most
// `zones` zones; `exactInDouble` when every squared distance and Rayon2 of
// the zones is below kExactDoubleDistance (their roundings in double add
// 4 u a weight otherwise).
double roughWeightBound(int64_t zones, bool exactInDouble);

} // namespace frangeur::bounds
