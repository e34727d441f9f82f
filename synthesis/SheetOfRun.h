#pragma once
// The sheet a reconstruction propagates, as the user chose it ("Image
// idéale" or "Feuille imprimée", with or without the direct light), made
// from the hologram image at hand or, when there is none fit for it, from
// the run itself: computed row by row, keeping only the part of the image
// the sheet needs, so that a large side costs no more than its window.

#include "synthesis/HoloImage.h"
#include "synthesis/PrintedSheet.h"
#include "synthesis/QualityFigures.h"
#include "synthesis/ReconstructionDepths.h"
#include "synthesis/RunObserver.h"
#include "synthesis/Synthesis.h"
#include "synthesis/SynthesisEngine.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

namespace frangeur {

// Which sheet is reconstructed, and how.
struct SheetSettings {
    bool printed = false;     // "Feuille imprimée", else "Image idéale"
    bool directLight = false; // "Lumière directe": the undiffracted light kept
    PrinterModel printer;
    friend bool operator==(const SheetSettings&, const SheetSettings&) = default;
};

// Samples per hologram pixel of a printed sheet: enough for the dots' spread.
inline constexpr int32_t kSheetSamplesPerPixel = 3;

// The window a sheet of a hologram of this side covers, and the part it
// needs, within the most samples a side `largestSide`.
SheetWindow sheetWindow(int32_t hologramSide, double pitch, const SheetSettings& settings,
                        int32_t largestSide);

// The sheet of an image at hand: its ideal sheet, or the printed one (the
// image must then be the black-and-white one "Imprimer" prints). Throws
// RunStopped once `stop` is set.
SheetField sheetOfImage(const HoloImage& image, double pitch, const SheetSettings& settings,
                        int32_t largestSide, const std::atomic<bool>* stop = nullptr);

// The sheet of a prepared run, computed here (its ramp must be the
// black-and-white one for a printed sheet): the run's progress and stop are
// the observer's.
SheetField sheetOfRun(const HologramRun& run, const SheetSettings& settings, int32_t largestSide,
                      RunObserver& observer, SynthesisEngine& engine);

// What the user is told of a sheet simulated over a window: "Feuille simulée
// sur les 1287 × 1287 pixels du centre (sur 16384) : la mémoire ne permet
// pas davantage."; empty for the whole sheet.
std::string sheetWindowNote(const SheetField& sheet, int32_t hologramSide);

// The picture's intensity at distance z in hologram pixels of the sheet's
// window (see pixelIntensity), and its quality figures for the points of the
// run at that distance.
struct SheetPicture {
    std::vector<float> intensity; // window.pixels squared
    QualityFigures figures;
};
class Reconstruction;
SheetPicture sheetPictureAt(const Reconstruction& reconstruction, const SheetField& window,
                            const ReconstructionRun& run, double z);

} // namespace frangeur
