/*
 * Turns a run's field texts into its parameters, reading them in a fixed order with the field
 * conversions and the extended-precision helpers, and derives from them the pixel pitch, the depth
 * step and the margin; defaults() starts the depth and wavelength fields from their start values.
 */
#include "synthesis/RunParameters.h"

#include "numbers/NumberText.h"
#include "synthesis/CheckedExtended.h"

#include <numbers>

namespace frangeur {

SynthesisFields SynthesisFields::defaults(char separator) {
    SynthesisFields f;
    f.separator = separator;
    f.echTZ = start::startText(start::kObjectDepth, separator);
    f.lambda = start::startText(start::kWavelength, separator);
    return f;
}

long double RunParameters::gridFactor() const {
    // Widened to 64 bits so that 2m cannot overflow; with C = 1000 and m = 250, the span is 500
    // and the factor 2.5.
    int64_t span = static_cast<int64_t>(C) - 2 * static_cast<int64_t>(m);
    return static_cast<long double>(span) / 200.0L;
}

RunParameters lireParametres(const SynthesisFields& f) {
    using namespace ext;
    const char sep = f.separator;
    RunParameters r;
    r.d = StrToInt(f.resImp);
    r.dz = toDouble(div(StrToFloat(f.echTZ, sep), 200.0f));
    r.P = toDouble(StrToFloat(f.echPZ, sep));
    r.C = StrToInt(f.coteHolo);
    // The pitch is one inch over the resolution: 254 dpi gives 1e-4 m.
    r.p = toDouble(div(0.0254L, static_cast<ld>(r.d)));
    r.S = StrToInt(f.echXY);
    // 100 - S in 32-bit integer arithmetic, wrapping as the field's type does.
    int32_t remaining = static_cast<int32_t>(100u - static_cast<uint32_t>(r.S));
    // The margin is (100 - S) / 200 of the side: S = 80 and C = 1000 give 20 / 200 × 1000 = 100
    // pixels.
    int64_t margin = trunc64(mul(div(static_cast<ld>(remaining), 200.0f), static_cast<ld>(r.C)));
    if (margin < INT32_MIN || margin > INT32_MAX)
        throw ResourceError("Taille holo ou taille objet trop grande : la marge dépasse les "
                            "limites du calcul");
    r.m = static_cast<int32_t>(margin);
    // Nanometres to metres.
    r.lambda = toDouble(div(StrToFloat(f.lambda, sep), 1e9f));
    r.E = toDouble(StrToFloat(f.epsilon, sep));
    r.limit = f.limiter;
    r.nbLambdas = f.nbLambdas;
    r.rayonPix = f.rayonPix;
    r.phi0 = f.inverser ? std::numbers::pi : 0.0;
    r.threshold = f.fondBlanc ? 0.0 : 1e-7;
    return r;
}

} // namespace frangeur
