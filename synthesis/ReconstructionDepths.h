#pragma once
// The geometry of the reconstruction preview, taken from the synthesis run
// that made the hologram image: the pitch and wavelength the sheet is
// reconstructed with, the depths the slider covers, the depth the window
// opens at, and where the points of the scene should focus at a depth.

#include "scene/HoloObj.h"
#include "scene/Scene.h"
#include "synthesis/QualityFigures.h"
#include "synthesis/RunParameters.h"
#include "synthesis/SynthesisFields.h"

#include <vector>

namespace frangeur {

// What the preview needs of one synthesis run: its parameters (pixel pitch,
// wavelength, depth scale, side and margin), its points, and the values it
// read (to compute the black-and-white image "Imprimer" would print).
struct ReconstructionRun {
    RunParameters params;
    std::vector<THoloObj> points;
    SynthesisFields fields;

    // Distance of a point from the sheet in metres, as the run computed it
    // (Z × dz + Position Z).
    double depthOf(const THoloObj& point) const;
};

// The run's parameters read from the texts it read. Throws the conversion
// error of the first field that does not convert.
ReconstructionRun reconstructionRunFrom(const SynthesisFields& fields,
                                        std::vector<THoloObj> points);

// Ends of the depth slider: half the nearest and twice the farthest point
// depth, or half and twice Position Z when no point has a depth. Depths are
// taken as distances (the sheet shows the same at -z and z); a run without
// any gives 0,5 m to 2 m.
struct DepthRange {
    double nearest = 0.5;
    double farthest = 2.0;
};
DepthRange sliderRange(const ReconstructionRun& run);

// The slider moves by equal ratios of depth: position 0 is the nearest end,
// `steps` the farthest.
double depthAtPosition(const DepthRange& range, int position, int steps);
int positionOfDepth(const DepthRange& range, double depth, int steps);

// The depth the window opens at: that of the selected point of the scene,
// else Position Z.
double defaultDepth(const ReconstructionRun& run, const Scene& scene);

// Points within this fraction of the depth shown are marked.
inline constexpr double kMarkTolerance = 0.03;

// Image pixels where the run's points whose distance lies within
// kMarkTolerance of `depth` focus: their zone centres, those inside the
// image, once each.
struct FocusMark {
    int x = 0;
    int y = 0;
    friend bool operator==(const FocusMark&, const FocusMark&) = default;
};
std::vector<FocusMark> focusMarksAt(const ReconstructionRun& run, double depth);

// The spots the quality figures are measured in at that depth: around the
// same places, in pixels of a picture of the window of `pixels` pixels a
// side from `firstPixel` (those outside it left out), each as large as the
// diffraction spot of its zone (spotRadius()).
std::vector<QualitySpot> focusSpotsAt(const ReconstructionRun& run, double depth,
                                      int32_t firstPixel, int32_t pixels);

} // namespace frangeur
