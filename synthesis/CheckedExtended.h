#pragma once
// Extended-precision arithmetic that stops a run on the faults the x87 unit
// reports with its exceptions unmasked: division by zero, invalid operation
// and overflow. The checks look at the operands and results instead of the
// floating-point status flags, which the optimiser does not order reliably.
// Every operand reaching these functions is finite: any fault stops the run.

#include "numbers/Errors.h"

#include <cmath>
#include <cstdint>

namespace frangeur::ext {

using ld = long double;

inline ld finite(ld r) {
    if (std::isinf(r)) throw FloatError(FloatError::Kind::Overflow);
    if (std::isnan(r)) throw FloatError(FloatError::Kind::Invalid);
    return r;
}

inline ld add(ld a, ld b) {
    return finite(a + b);
}
inline ld sub(ld a, ld b) {
    return finite(a - b);
}
inline ld mul(ld a, ld b) {
    return finite(a * b);
}

inline ld div(ld a, ld b) {
    if (b == 0) throw FloatError(a == 0 ? FloatError::Kind::Invalid : FloatError::Kind::ZeroDivide);
    return finite(a / b);
}

inline ld sqrt(ld a) {
    if (a < 0) throw FloatError(FloatError::Kind::Invalid);
    return std::sqrt(a);
}

// Storing to a narrower format rounds once more; a value beyond its range
// overflows.
inline double toDouble(ld a) {
    volatile double d = static_cast<double>(a);
    if (std::isinf(d)) throw FloatError(FloatError::Kind::Overflow);
    return d;
}

inline float toSingle(ld a) {
    volatile float f = static_cast<float>(a);
    if (std::isinf(f)) throw FloatError(FloatError::Kind::Overflow);
    return f;
}

// Truncation toward zero to a 64-bit integer; beyond its range the x87 unit
// reports an invalid operation.
inline int64_t trunc64(ld a) {
    constexpr ld limit = 9223372036854775808.0L; // 2^63
    if (!(a > -limit - 1.0L && a < limit)) throw FloatError(FloatError::Kind::Invalid);
    return static_cast<int64_t>(a);
}

} // namespace frangeur::ext
