#pragma once
// A whole synthesis run: parameters, colour ramp, zone table, the two passes.
//
// A run has two stages: prepareHologram() reads the parameters, sets up the
// run's ramp and builds the zone table (nothing over the image yet, so that
// a caller can act on what it learns, such as opening the file the rows go
// to), and computeHologram() runs the passes, handing the rows on to a
// RowSink in order. CalculerHologramme() runs both into an image.

#include "numbers/Errors.h"
#include "scene/HoloObj.h"
#include "synthesis/ColourRamp.h"
#include "synthesis/HoloImage.h"
#include "synthesis/PixelRules.h"
#include "synthesis/RowSink.h"
#include "synthesis/RunObserver.h"
#include "synthesis/RunParameters.h"
#include "synthesis/SynthesisEngine.h"
#include "synthesis/SynthesisFields.h"
#include "synthesis/ZoneTable.h"

#include <cstdint>
#include <vector>

namespace frangeur {

// The error of a run whose image or passes find too little memory.
ResourceError memoryShortFor(int32_t side);

// A run prepared: everything the passes need.
struct HologramRun {
    RunParameters params;
    ColourRamp ramp; // the run's own, set up from the colour controls
    ZoneTable table;

    // Whether the normalisation pass runs; otherwise N is the zone count.
    bool normalises() const;
    // The pixel pass's settings for the normaliser N (f = 127.5 / N: throws
    // FloatError for an N of 0).
    PixelSettings settings(double N) const;
};

// The first stage: runStarting(), the parameters in their order (the run's
// side is params.C), preparation(), the run's ramp from `ramp` and the
// colour controls, the zone table. Changes nothing else. Throws
// ConversionError, FloatError, ResourceError, or RunStopped.
HologramRun prepareHologram(const SynthesisFields& fields, const std::vector<THoloObj>& points,
                            const ColourRamp& ramp, RunObserver& observer);

// The second stage: passesPlanned() with the engine's estimate of the work,
// the normalisation pass when it runs, the level factor,
// pixelPassStarting(), then the pixel pass, whose rows reach `sink` in
// order as they are finished; the memory besides the sink's own does not
// grow with the image (the engine's bands in flight). A normaliser of 0
// fails before any row. Throws FloatError, ResourceError (memory), the
// sink's errors, or RunStopped.
void computeHologram(const HologramRun& run, RowSink& sink, RunObserver& observer,
                     SynthesisEngine& engine);

// Turns the points and the field values into the hologram image, whose side
// is the run's. The image is computed into a buffer of the run's own, which
// replaces `image` only when the run completes; `ramp` is then set up from
// the colour controls (NoirBlanc and the channels). A run that fails or
// stops leaves both as they were.
// Throws ConversionError, FloatError or ResourceError, or RunStopped when
// the observer was asked to stop.
void CalculerHologramme(const SynthesisFields& fields, const std::vector<THoloObj>& points,
                        ColourRamp& ramp, HoloImage& image, RunObserver& observer,
                        SynthesisEngine& engine);

// The image of a run with a colour ramp of its own and nothing displayed, for
// tests, benchmarks and tools.
HoloImage hologramOf(const SynthesisFields& fields, const std::vector<THoloObj>& points,
                     SynthesisEngine& engine);

} // namespace frangeur
