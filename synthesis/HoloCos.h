#pragma once
// The cosine of the synthesis: the x87 unit's extended-precision fcos, with
// 0 for a phase of magnitude 2^63 or more, which fcos cannot reduce. Every
// engine uses this one function, so they agree to the last bit.

#include <cmath>

namespace frangeur {

inline long double holoCos(long double phase) {
    constexpr long double kLimit = 9223372036854775808.0L; // 2^63
    if (!(std::fabs(phase) < kLimit)) return 0.0L;
    long double result;
    asm("fcos" : "=t"(result) : "0"(phase));
    return result;
}

} // namespace frangeur
