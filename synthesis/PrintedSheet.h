#pragma once
// The sheet a hologram is printed on, as the laser sees it: its amplitude
// transmission, sampled finely enough for the printer's dots to show.
//
// The ideal sheet is the hologram image itself, one sample per pixel, each
// the pixel's transmittance (white 1, black 0). The printed sheet is the
// black-and-white pattern "Imprimer" prints, as a printer really makes it: a
// round dot of toner, of the printer's own diameter, centred on each black
// dot of the printer's grid (its true resolution, which may not be the
// hologram's), over bare film elsewhere, with the toner's and the film's
// amplitude transmissions. A dot larger than the pitch fills in the gaps
// between black pixels, the finest fringes first; a dot smaller leaves
// clear gaps inside black areas.
//
// A sheet whose samples would not fit the memory budget of its
// reconstruction is simulated over a window around its centre, as large as
// the budget holds.

#include "synthesis/HoloImage.h"
#include "synthesis/PrinterValues.h" // what each value may hold

#include <atomic>
#include <cstdint>
#include <vector>

namespace frangeur {

struct PrinterModel {
    // Dots per inch the printer really resolves; 0 for the hologram's own.
    double trueResolution = 0;
    // Diameter of one printed dot, in micrometres; 0 for 1.4 times the
    // printer's pitch, a dot just large enough to cover its square.
    double dotDiameterUm = 0;
    // Amplitude transmissions: of toner, and of the bare film.
    double tonerTransmission = 0.05;
    double filmTransmission = 0.9;

    friend bool operator==(const PrinterModel&, const PrinterModel&) = default;
};

// The dot diameter used for a printer whose pitch is `printerPitch` metres:
// the model's, else 1.4 pitches. In metres.
double dotDiameter(const PrinterModel& model, double printerPitch);

struct SheetField {
    std::vector<float> amplitude; // side x side samples, row by row from the top left
    int32_t side = 0;             // samples a side
    double pitch = 0;             // metres between samples
    int32_t firstPixel = 0;       // the window's first hologram pixel (column and row)
    int32_t pixels = 0;           // hologram pixels a side in the window
    int32_t samplesPerPixel = 1;
    // The window is the whole sheet.
    bool whole(int32_t hologramSide) const { return firstPixel == 0 && pixels == hologramSide; }
};

// The most bytes a sheet's reconstruction may take, and the most samples a
// side that gives: a reconstruction takes about 72 bytes per sample.
inline constexpr int64_t kSheetBudgetBytes = int64_t{1} << 30;
int32_t largestSheetSide(int64_t budgetBytes = kSheetBudgetBytes);
// The budget whose largest side is `side` samples.
int64_t sheetBudgetFor(int32_t side);

// The hologram's transmittance, one sample per pixel, over the largest
// centred window of at most `largestSide` pixels.
SheetField idealSheet(const HoloImage& image, double pitch,
                      int32_t largestSide = largestSheetSide());

// The printed sheet of a black-and-white hologram (a pixel darker than
// mid-grey is black) whose pixels are `pitch` metres apart, `samplesPerPixel`
// samples a pixel, over the largest centred window of at most `largestSide`
// samples.
// Throws RunStopped once `stop` is set.
SheetField printedSheet(const HoloImage& image, double pitch, const PrinterModel& model,
                        int32_t samplesPerPixel, int32_t largestSide = largestSheetSide(),
                        const std::atomic<bool>* stop = nullptr);

// The window of a hologram of `hologramSide` pixels a side that its sheet
// simulates, and the part of the hologram that sheet needs (the same span of
// rows and of columns): for the ideal sheet the window itself, for the
// printed sheet the window and the pixels of the dots that reach into it.
struct SheetWindow {
    int32_t firstPixel = 0, pixels = 0;        // the window
    int32_t firstNeeded = 0, neededPixels = 0; // the part needed
};
SheetWindow idealWindow(int32_t hologramSide, int32_t largestSide = largestSheetSide());
SheetWindow printedWindow(int32_t hologramSide, double pitch, const PrinterModel& model,
                          int32_t samplesPerPixel, int32_t largestSide = largestSheetSide());

// The ideal sheet of the window from the part of the hologram it needs.
SheetField idealSheet(const HoloImage& part, const SheetWindow& window, double pitch);

// The printed sheet of the window from the part of the hologram it needs
// alone: `part` holds the hologram's pixels firstNeeded .. firstNeeded +
// neededPixels - 1 of those rows and columns, so that a run can keep no
// more of a large hologram than this.
SheetField printedSheet(const HoloImage& part, const SheetWindow& window, double pitch,
                        const PrinterModel& model, int32_t samplesPerPixel,
                        const std::atomic<bool>* stop = nullptr);

// An intensity of the sheet's samples as one value per hologram pixel of its
// window, the mean of the pixel's samples: what a picture of the window in
// pixels shows, and what its figures are measured on.
std::vector<float> pixelIntensity(const std::vector<float>& sampleIntensity,
                                  const SheetField& field);

} // namespace frangeur
