/*
 * Checks a hologram side against 1..kLargestWindowSide and builds the message that refuses one
 * outside it.
 */
#include "ui/calculation/HologramSide.h"

#include "numbers/Errors.h"

namespace frangeur {

std::string sideRangeMessage() {
    return "La taille de l'hologramme doit être comprise entre 1 et " +
           std::to_string(kLargestWindowSide) + " pixels";
}

void checkHologramSide(int32_t side) {
    if (side < 1 || side > kLargestWindowSide) throw Error(sideRangeMessage());
}

} // namespace frangeur
