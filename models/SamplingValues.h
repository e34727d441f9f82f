#pragma once
// How a model's points are chosen, as given from outside (the command-line
// renderer's options, a binding's arguments). Each check takes the name its
// message calls the value ("--points", "points") and throws InvalidValue.

#include "models/ModelSampling.h"

#include <cstdint>
#include <string_view>

namespace frangeur {

// The sampling mode by its name: "sommets", "aretes" (or "arêtes"), "surface".
SamplingMode samplingModeNamed(std::string_view mode);

// The most points to take: 1 to kMaxSamplePoints. A text is a whole number.
uint32_t checkedMaxPoints(int64_t points, std::string_view name);
uint32_t checkedMaxPointsText(std::string_view text, std::string_view name);

} // namespace frangeur
