#pragma once
// A whole synthesis run: parameters, colour ramp, zone table, the two passes.

#include "ColourRamp.h"
#include "HoloImage.h"
#include "HoloObj.h"
#include "RunObserver.h"
#include "SynthesisEngine.h"
#include "SynthesisFields.h"

#include <cstdint>
#include <vector>

namespace frangeur {

// Turns the points and the field values into the hologram image.
// - `coteHolo` receives the side as soon as it is read;
// - `ramp` is set up from the colour controls (NoirBlanc and the channels);
// - `image` is given side C (white) when it has another side, then every
//   pixel is written; it is left untouched when the run fails before the
//   pixel pass.
// Throws ConversionError, FloatError or ResourceError.
void CalculerHologramme(const SynthesisFields& fields, const std::vector<THoloObj>& points,
                        ColourRamp& ramp, int32_t& coteHolo, HoloImage& image,
                        RunObserver& observer, SynthesisEngine& engine);

// The image of a run with a colour ramp of its own and nothing displayed, for
// tests, benchmarks and tools.
HoloImage hologramOf(const SynthesisFields& fields, const std::vector<THoloObj>& points,
                     SynthesisEngine& engine);

} // namespace frangeur
