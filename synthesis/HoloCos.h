#pragma once
// The cosine of the synthesis: the C library's extended-precision cosl, with
// 0 for a phase of magnitude 2^63 or more. glibc reduces the argument in
// software with as many bits of pi as it needs, so its result is the same on
// every x86-64 processor; the x87 unit's fcos reduces with a finite
// approximation of pi that differs between processor makers, so its last
// bits for large phases depend on the machine. Every engine uses this one
// function, so they agree to the last bit, and the certified passes bound
// their error against it (CertifiedBounds.h).

#include <cmath>

namespace frangeur {

inline long double holoCos(long double phase) {
    constexpr long double kLimit = 9223372036854775808.0L; // 2^63
    if (!(std::fabs(phase) < kLimit)) return 0.0L;
    return std::cos(phase);
}

} // namespace frangeur
