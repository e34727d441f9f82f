#pragma once
// A whole synthesis run: parameters, colour ramp, zone table, the two passes.

#include "scene/HoloObj.h"
#include "synthesis/ColourRamp.h"
#include "synthesis/HoloImage.h"
#include "synthesis/RunObserver.h"
#include "synthesis/SynthesisEngine.h"
#include "synthesis/SynthesisFields.h"

#include <cstdint>
#include <vector>

namespace frangeur {

// Turns the points and the field values into the hologram image.
// - `coteHolo` receives the side as soon as it is read;
// - the image is computed into a buffer of the run's own, which replaces
//   `image` only when the run completes; `ramp` is then set up from the
//   colour controls (NoirBlanc and the channels). A run that fails or stops
//   leaves both as they were.
// Throws ConversionError, FloatError or ResourceError, or RunStopped when
// the observer was asked to stop.
void CalculerHologramme(const SynthesisFields& fields, const std::vector<THoloObj>& points,
                        ColourRamp& ramp, int32_t& coteHolo, HoloImage& image,
                        RunObserver& observer, SynthesisEngine& engine);

// The image of a run with a colour ramp of its own and nothing displayed, for
// tests, benchmarks and tools.
HoloImage hologramOf(const SynthesisFields& fields, const std::vector<THoloObj>& points,
                     SynthesisEngine& engine);

} // namespace frangeur
