#include "synthesis/CertifiedBounds.h"

#include <cmath>
#include <limits>

namespace frangeur::bounds {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();
constexpr double kSqrt2 = 1.4142135623730951; // rounded up
// Every bound is computed in a few double operations, each within a relative
// kUnit; this factor covers them all.
constexpr double kUp = 1.0 + 0x1p-40;

} // namespace

double rotationError(double phase, double delta, int64_t steps) {
    if (!(phase <= kLargestPhase) || !(delta <= kLargestPhase) || steps < 1 ||
        steps > kLargestSteps)
        return kInfinity;
    const double fresh = kSqrt2 * kVectorCosine;
    // The fresh phasor: the vector cosine and sine, and the phase rounded
    // twice (product, then offset) in double.
    const double ez0 = fresh + 2 * kUnit * (1 + kUnit) * phase;
    // The fresh increment: the vector cosine and sine, its phase rounded once.
    const double ed0 = fresh + kUnit * delta;
    // The rotation's own phasor: its phase is an exact power-of-two multiple
    // of CoefPhase.
    const double er = fresh;
    const double k = static_cast<double>(steps - 1);
    const double first =
        ez0 + k * ed0 + k * (k - 1) / 2 * (er + kComplexProduct) + k * kComplexProduct;
    const double error = 1.02 * first * kUp;
    return error <= kLargestRotationError ? error : kInfinity;
}

double directError(double phase) {
    if (!(phase <= kLargestPhase)) return kInfinity;
    return (kVectorCosine + 2 * kUnit * (1 + kUnit) * phase) * kUp;
}

double phasorError(double phase) {
    if (!(phase <= kLargestPhase)) return kInfinity;
    return (kSqrt2 * kVectorCosine + 2 * kUnit * (1 + kUnit) * phase) * kUp;
}

double productError(double first, double second) {
    // |a~ e~ - a e| <= first (1 + second) + second, then the rounding of the
    // real part: at most 3 u |a~| |e~| with or without fused operations.
    return (first + second + first * second + 3.1 * kUnit * (1 + first) * (1 + second)) * kUp;
}

double termBound(double cosineError, double phase, int phaseRoundings) {
    const double e = cosineError;
    const double approximate =
        e * (1 + kWeightError) + kUnit * (1 + e) * (1 + kWeightError) + kWeightError;
    const double exact =
        phase * (phaseRoundings > 1 ? 0x1p-63 : 0x1p-64) + kExactCosine + 0x1p-63 + 0x1p-64;
    return (approximate + exact) * kUp;
}

double sumBound(int64_t terms) {
    const double m = static_cast<double>(terms);
    return m * (m + 1) * 1.1 * kUnit * kUp;
}

double roughWeightBound(int64_t zones, bool exactInDouble) {
    // u (m² + 4.2 m) kept twice; with inexact distances u (m² + 8.2 m), kept
    // twice too.
    const double m = static_cast<double>(zones) + (exactInDouble ? 3 : 5);
    return m * m * 0x1p-52 * kUp;
}

} // namespace frangeur::bounds
