#include "models/SamplingValues.h"

#include "numbers/Errors.h"
#include "numbers/NumberText.h"

#include <string>

namespace frangeur {

SamplingMode samplingModeNamed(std::string_view mode) {
    if (mode == "sommets") return SamplingMode::Vertices;
    if (mode == "aretes" || mode == "arêtes") return SamplingMode::Edges;
    if (mode == "surface") return SamplingMode::Surface;
    throw InvalidValue("échantillonnage inconnu : « " + std::string(mode) +
                       " » (sommets, aretes ou surface)");
}

uint32_t checkedMaxPoints(int64_t points, std::string_view name) {
    if (points < 1 || points > kMaxSamplePoints)
        throw InvalidValue(std::string(name) + " attend un nombre de 1 à " +
                           std::to_string(kMaxSamplePoints));
    return static_cast<uint32_t>(points);
}

uint32_t checkedMaxPointsText(std::string_view text, std::string_view name) {
    int32_t points = 0;
    if (!TryStrToInt(text, points)) points = 0;
    return checkedMaxPoints(points, name);
}

} // namespace frangeur
