#pragma once
// The colour of a pixel, the same as pixelColour() for every sum, without
// its three extended-to-integer conversions in the usual case: for a level v
// of 1/8 or more (or 0) and a change of -1, 0 or +1 per level, Pente * v +
// Base is exact in extended precision, so its truncation follows from the
// integer part of v. Every other case goes through the plain ramp.

#include "synthesis/PixelRules.h"

#include <cstdint>

namespace frangeur {

namespace fastcolour {

// Truncate of Pente * v + Base for v = 0 or 1/8 <= v < 2^50, v's integer
// part `whole` and whether v is whole.
inline int64_t channelValue(const TChgtCoul& c, int64_t whole, bool isWhole) {
    const int64_t base = c.Base;
    if (c.Pente == 0) return base;
    if (c.Pente > 0) return base + whole;
    // Base - v: its floor when it is not negative, its ceiling below 0.
    if (whole < base || (whole == base && isWhole)) return base - whole - (isWhole ? 0 : 1);
    return base - whole;
}

inline bool simpleRamp(const ColourRamp& r) {
    auto simple = [](const TChgtCoul& c) { return c.Pente >= -1 && c.Pente <= 1; };
    return simple(r.CoulRouge) && simple(r.CoulVert) && simple(r.CoulBleu);
}

} // namespace fastcolour

// The level v of a sum on the ramp, held as a double, as pixelColour() has it.
inline double rampLevel(double sigma, const PixelSettings& s) {
    return static_cast<double>((static_cast<long double>(sigma) + static_cast<long double>(s.N)) *
                               static_cast<long double>(s.f));
}

// The colour of level v on the ramp (256 levels); `simple` is
// fastcolour::simpleRamp(s.ramp), worked out once per pass.
[[gnu::always_inline]] inline uint32_t fastLevelColour(double v, const PixelSettings& s,
                                                       bool simple) {
    constexpr double kLow = 0.125, kHigh = 1125899906842624.0; // 2^50
    if (!simple || !((v >= kLow && v < kHigh) || v == 0)) return rampColour(s.ramp, v);
    const auto whole = static_cast<int64_t>(v);
    const bool isWhole = static_cast<double>(whole) == v;
    using fastcolour::channelValue;
    auto low8 = [](int64_t t) { return static_cast<uint32_t>(t) & 0xFFu; };
    return low8(channelValue(s.ramp.CoulRouge, whole, isWhole)) +
           256u * low8(channelValue(s.ramp.CoulVert, whole, isWhole)) +
           65536u * low8(channelValue(s.ramp.CoulBleu, whole, isWhole));
}

// The colour of a pixel whose sum is sigma.
inline uint32_t fastPixelColour(double sigma, const PixelSettings& s, bool simple) {
    if (s.ramp.NoirBlanc) return sigma >= s.threshold ? kWhite : kBlack;
    return fastLevelColour(rampLevel(sigma, s), s, simple);
}

} // namespace frangeur
