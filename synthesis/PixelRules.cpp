/*
 * Computes the level factor 127.5 / N through the ext division, as a double.
 */
#include "synthesis/PixelRules.h"

#include "synthesis/CheckedExtended.h"

namespace frangeur {

double levelFactor(double N) {
    return ext::toDouble(ext::div(127.5f, N));
}

} // namespace frangeur
