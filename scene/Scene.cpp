/*
 * Turns grid values into the numbers the user sees: a coordinate centred on 100, and a grid depth
 * scaled to metres and written with the user's separator.
 */
#include "scene/Scene.h"

#include "numbers/NumberText.h"

namespace frangeur {

std::string centredText(int v) {
    return std::to_string(v - 100);
}

long double depthOf(int z, long double tailleZ, long double positionZ) {
    long double product = tailleZ * static_cast<long double>(z);
    // With Taille Z 0.5 and Position Z 1, grid Z 100 gives 0.5 × 100 / 200 + 1 = 1.25 metres,
    // shown as "1,25".
    long double scaled = product / 200.0L;
    return scaled + positionZ;
}

std::string depthText(int z, long double tailleZ, long double positionZ, char separator) {
    return FormatFloat("##0.###", depthOf(z, tailleZ, positionZ), separator);
}

std::string depthText(int z, const std::string& tailleZText, const std::string& positionZText,
                      char separator) {
    long double tailleZ = StrToFloat(tailleZText, separator);
    long double positionZ = StrToFloat(positionZText, separator);
    return depthText(z, tailleZ, positionZ, separator);
}

} // namespace frangeur
