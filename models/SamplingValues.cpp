/*
 * Turns sampling options given from outside into checked values, each throwing InvalidValue under
 * the name it is given.
 */
#include "models/SamplingValues.h"

#include "numbers/Errors.h"
#include "numbers/GivenNumbers.h"

#include <string>

namespace frangeur {

// The accented and unaccented spellings both give Edges; any other name throws, listing the
// accepted names.
SamplingMode samplingModeNamed(std::string_view mode) {
    if (mode == "sommets") return SamplingMode::Vertices;
    if (mode == "aretes" || mode == "arêtes") return SamplingMode::Edges;
    if (mode == "surface") return SamplingMode::Surface;
    throw InvalidValue("échantillonnage inconnu : « " + std::string(mode) +
                       " » (sommets, aretes ou surface)");
}

// The range passed is 1 to kMaxSamplePoints.
uint32_t checkedMaxPoints(int64_t points, std::string_view name) {
    return static_cast<uint32_t>(checkedCount(points, 1, kMaxSamplePoints, name));
}

uint32_t checkedMaxPointsText(std::string_view text, std::string_view name) {
    return static_cast<uint32_t>(checkedCountText(text, 1, kMaxSamplePoints, name));
}

} // namespace frangeur
