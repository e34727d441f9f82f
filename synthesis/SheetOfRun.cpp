/*
 * Builds the sheet a reconstruction propagates, either the ideal one or the printed one, from a
 * window of the hologram. sheetOfImage() takes the whole image at hand as the part. sheetOfRun()
 * computes the run and keeps, through PartSink, only the rows and columns the window needs.
 * sheetPictureAt() bins a reconstruction's intensity over the sheet's window and measures its
 * quality figures.
 */
#include "synthesis/SheetOfRun.h"

#include "numbers/Errors.h"
#include "synthesis/Reconstruction.h"
#include "synthesis/RowSink.h"

#include <cstring>

namespace frangeur {

namespace {

// Keeps the rows and columns of the part of the image a sheet needs.
class PartSink : public RowSink {
  public:
    // part_ is built from window.neededPixels, its side.
    PartSink(const SheetWindow& window, int32_t hologramSide)
        : window_(window), hologramSide_(hologramSide), part_(window.neededPixels) {}
    void rows(int32_t y0, int32_t count, const uint32_t* colours) override {
        for (int32_t r = 0; r < count; ++r) {
            // Image row y0 + r maps to part row y; with firstNeeded = 100 and neededPixels = 50,
            // image row 120 lands in part row 20, and image rows outside 100..149 are skipped.
            const int32_t y = y0 + r - window_.firstNeeded;
            if (y < 0 || y >= window_.neededPixels) continue;
            // The offset first finds row r in the block, then skips to column firstNeeded; it
            // copies neededPixels colours, so the part keeps the centre square of rows and
            // columns.
            std::memcpy(part_.row(y),
                        colours + static_cast<size_t>(r) * static_cast<size_t>(hologramSide_) +
                            static_cast<size_t>(window_.firstNeeded),
                        static_cast<size_t>(window_.neededPixels) * sizeof(uint32_t));
        }
    }
    const HoloImage& part() const { return part_; }

  private:
    SheetWindow window_;
    int32_t hologramSide_;
    HoloImage part_;
};

SheetField sheetOfPart(const HoloImage& part, const SheetWindow& window, double pitch,
                       const SheetSettings& settings, const std::atomic<bool>* stop) {
    // The ideal sheet takes no stop flag; only the printed one can be stopped.
    if (!settings.printed) return idealSheet(part, window, pitch);
    return printedSheet(part, window, pitch, settings.printer, kSheetSamplesPerPixel, stop);
}

} // namespace

SheetWindow sheetWindow(int32_t hologramSide, double pitch, const SheetSettings& settings,
                        int32_t largestSide) {
    if (!settings.printed) return idealWindow(hologramSide, largestSide);
    return printedWindow(hologramSide, pitch, settings.printer, kSheetSamplesPerPixel, largestSide);
}

SheetField sheetOfImage(const HoloImage& image, double pitch, const SheetSettings& settings,
                        int32_t largestSide, const std::atomic<bool>* stop) {
    SheetWindow window = sheetWindow(image.side(), pitch, settings, largestSide);
    // The whole image is at hand: it is the part, from its first pixel.
    window.firstNeeded = 0;
    window.neededPixels = image.side();
    return sheetOfPart(image, window, pitch, settings, stop);
}

SheetField sheetOfRun(const HologramRun& run, const SheetSettings& settings, int32_t largestSide,
                      RunObserver& observer, SynthesisEngine& engine) {
    // Checked before computeHologram, so a ramp that is not black and white fails before any long
    // work.
    if (settings.printed && !run.ramp.NoirBlanc)
        throw Error("La feuille imprimée se calcule en noir et blanc");
    const double pitch = run.params.p;
    const SheetWindow window = sheetWindow(run.params.C, pitch, settings, largestSide);
    PartSink sink(window, run.params.C);
    computeHologram(run, sink, observer, engine);
    // The observer's stop flag also stops the printed sheet's own computation.
    return sheetOfPart(sink.part(), window, pitch, settings, &observer.stopFlag());
}

std::string sheetWindowNote(const SheetField& sheet, int32_t hologramSide) {
    // The note is empty when the sheet covers the whole hologram side.
    if (sheet.whole(hologramSide)) return {};
    const std::string pixels = std::to_string(sheet.pixels);
    return "Feuille simulée sur les " + pixels + " × " + pixels + " pixels du centre (sur " +
           std::to_string(hologramSide) + ") : la mémoire ne permet pas davantage.";
}

SheetPicture sheetPictureAt(const Reconstruction& reconstruction, const SheetField& window,
                            const ReconstructionRun& run, double z) {
    SheetField bins;
    // Takes its side from the reconstruction and its window from the sheet, so the intensity is
    // binned over the same pixels the figures measure.
    bins.side = reconstruction.side();
    bins.firstPixel = window.firstPixel;
    bins.pixels = window.pixels;
    bins.samplesPerPixel = window.samplesPerPixel;
    SheetPicture picture;
    picture.intensity = pixelIntensity(reconstruction.intensityAt(z), bins);
    picture.figures = qualityFigures(picture.intensity, window.pixels,
                                     focusSpotsAt(run, z, window.firstPixel, window.pixels));
    return picture;
}

} // namespace frangeur
