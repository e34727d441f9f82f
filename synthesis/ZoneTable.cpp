#include "synthesis/ZoneTable.h"

#include "synthesis/CheckedExtended.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <numbers>

namespace frangeur {

namespace {

using namespace ext;

const char* const kRadiusTooLarge =
    "Le rayon d'une zone est trop grand pour le calcul (étendue trop "
    "grande)";

// The largest t whose square a 64-bit integer holds.
constexpr int64_t kLargestSquared = 3037000499;

int64_t radiusSquaredFromTruncated(int64_t t) {
    if (t > kLargestSquared || t < -kLargestSquared) throw ResourceError(kRadiusTooLarge);
    return t * t;
}

// Mode "Rayon (pix)": the extent is the radius in pixels.
int64_t rayonPixels(const RunParameters& r) {
    return radiusSquaredFromTruncated(trunc64(r.E));
}

// Mode "Nb lambdas": the zone ends where the path from the point exceeds z by
// E - 1/4 wavelengths.
int64_t rayonLambdas(const RunParameters& r, double z) {
    ld n = sub(r.E, 0.25f);
    ld a = mul(mul(r.lambda, r.lambda), mul(n, n));
    ld b = mul(mul(mul(n, 2), r.lambda), z);
    ld radius = div(sqrt(add(a, b)), r.p);
    return trunc64(mul(radius, radius));
}

// Mode "Taille min lambda": the zone ends where one fringe spans T = E * p.
int64_t rayonTailleMin(const RunParameters& r, double z, double T) {
    ld l2 = mul(r.lambda, r.lambda);
    ld t2 = mul(T, T);
    ld T3 = mul(T, t2);
    ld T4 = mul(t2, t2);
    ld L4 = mul(l2, l2);
    ld A = sub(T3, mul(l2, T));
    // Position Z of the run, not the point's depth, in the last term.
    ld B = sub(sub(mul(l2, T4), mul(t2, mul(2, L4))), mul(mul(r.P, r.P), mul(4, L4)));
    ld D = add(mul(mul(z, z), mul(l2, mul(t2, 4))), B);
    ld num = sub(A, sqrt(D));
    ld den = sub(mul(l2, 2), mul(t2, 2));
    ld radius = div(div(num, den), r.p);
    return radiusSquaredFromTruncated(trunc64(radius));
}

int32_t centre(int grid, long double g, int32_t m) {
    int64_t c = trunc64(add(mul(static_cast<ld>(grid), g), static_cast<ld>(m)));
    if (c < INT32_MIN || c > INT32_MAX)
        throw ResourceError("Le centre d'une zone sort des limites du calcul (taille holo ou "
                            "taille objet trop grande)");
    return static_cast<int32_t>(c);
}

// Whether every squared distance from the centre to a pixel of the C x C
// image holds in 64 bits. In extended precision the sum is exact below 2^64
// and rounds monotonically above, so the comparison is exact.
bool distancesFit(const THoloProp& zone, int32_t C) {
    auto far = [C](int64_t c) { return std::max(std::abs(c), std::abs(c - (C - 1))); };
    const auto dx = static_cast<ld>(far(zone.CentreX)), dy = static_cast<ld>(far(zone.CentreY));
    return dx * dx + dy * dy < 9223372036854775808.0L; // 2^63
}

} // namespace

THoloProp zonePourPoint(const RunParameters& r, const THoloObj& point) {
    THoloProp zone;
    double z = toDouble(add(mul(static_cast<ld>(point.Z), r.dz), r.P));
    double T = toDouble(mul(r.E, r.p));
    if (r.rayonPix)
        zone.Rayon2 = rayonPixels(r);
    else if (r.nbLambdas)
        zone.Rayon2 = rayonLambdas(r, z);
    else
        zone.Rayon2 = rayonTailleMin(r, z, T);
    zone.CoefPhase = toSingle(div(mul(mul(r.p, r.p), std::numbers::pi_v<ld>), mul(r.lambda, z)));
    long double g = r.gridFactor();
    zone.CentreX = centre(point.X, g, r.m);
    zone.CentreY = centre(point.Y, g, r.m);
    return zone;
}

ZoneTable construireTableZones(const RunParameters& r, const std::vector<THoloObj>& points) {
    ZoneTable table;
    table.reserve(points.size());
    for (const THoloObj& point : points) {
        table.push_back(zonePourPoint(r, point));
        if (r.C > 0 && !distancesFit(table.back(), r.C))
            throw ResourceError("Taille holo trop grande : les distances dépassent les limites "
                                "du calcul");
    }
    return table;
}

} // namespace frangeur
