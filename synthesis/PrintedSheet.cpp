/*
 * Builds the transmission field of a hologram sheet for a reconstruction. The ideal sheet has one
 * sample per pixel, holding that pixel's transmittance; the printed sheet lays round toner dots on
 * a finer sample grid. A reconstructed sample intensity can then be averaged back to pixels. The
 * window functions choose a centred square of pixels that fits the memory budget, and the span of
 * the hologram needed to fill it. The sheet functions read a part image that starts at the first
 * pixel of that span, or a whole image taken as such a part.
 */
#include "synthesis/PrintedSheet.h"

#include "numbers/Errors.h"
#include "numbers/RunStopped.h"
#include "synthesis/Reconstruction.h"

#include <algorithm>
#include <cmath>

namespace frangeur {

namespace {

constexpr double kMetresPerInch = 0.0254;
// A reconstruction's memory per sample: two padded buffers of doubles and
// their transfer function, the padded side twice the sheet's.
constexpr int64_t kBytesPerSample = 72;

// The centred window of at most `largest` of `side` pixels.
void centredWindow(int32_t side, int32_t largest, SheetField& field) {
    // The window holds at least one pixel and never more than the side. With side 1000 and largest
    // 600, it covers pixels 200 to 799.
    field.pixels = std::clamp(largest, 1, std::max(side, 1));
    field.firstPixel = (side - field.pixels) / 2;
}

} // namespace

double dotDiameter(const PrinterModel& model, double printerPitch) {
    // A model without a dot diameter of its own gets 1.4 times the printer's pitch.
    return model.dotDiameterUm > 0 ? model.dotDiameterUm * 1e-6 : 1.4 * printerPitch;
}

int32_t largestSheetSide(int64_t budgetBytes) {
    // The inverse of sheetBudgetFor: a budget of 72,000,000 bytes gives a side of 1000 samples,
    // capped at kMaxReconstructionSide.
    const double samples = std::sqrt(static_cast<double>(budgetBytes) / kBytesPerSample);
    return static_cast<int32_t>(std::min<double>(samples, kMaxReconstructionSide));
}

int64_t sheetBudgetFor(int32_t side) {
    return int64_t{side} * side * kBytesPerSample;
}

SheetWindow idealWindow(int32_t hologramSide, int32_t largestSide) {
    SheetField field;
    centredWindow(hologramSide, largestSide, field);
    return {field.firstPixel, field.pixels, field.firstPixel, field.pixels};
}

SheetField idealSheet(const HoloImage& part, const SheetWindow& window, double pitch) {
    if (part.side() < window.neededPixels)
        throw Error("La partie de l'hologramme ne couvre pas la fenêtre de la feuille");
    SheetField field;
    field.firstPixel = window.firstPixel;
    field.pixels = window.pixels;
    field.side = field.pixels;
    field.pitch = pitch;
    field.samplesPerPixel = 1;
    const size_t n = static_cast<size_t>(field.side);
    // The part begins at firstNeeded, so window pixel firstPixel sits at offset firstPixel -
    // firstNeeded in it, on both axes.
    const int32_t offset = window.firstPixel - window.firstNeeded;
    field.amplitude.resize(n * n);
    for (int32_t y = 0; y < field.side; ++y) {
        const uint32_t* row = part.row(offset + y) + offset;
        for (int32_t x = 0; x < field.side; ++x)
            field.amplitude[static_cast<size_t>(y) * n + static_cast<size_t>(x)] =
                static_cast<float>(transmittance(row[x]));
    }
    return field;
}

SheetField idealSheet(const HoloImage& image, double pitch, int32_t largestSide) {
    SheetWindow window = idealWindow(image.side(), largestSide);
    // The whole image is at hand: it is the part, from its first pixel.
    window.firstNeeded = 0;
    window.neededPixels = image.side();
    return idealSheet(image, window, pitch);
}

namespace {

struct PrinterGrid {
    double printerPitch = 0; // metres between the printer's dots
    double samplePitch = 0;  // metres between samples
    double perPixel = 0;     // samples per hologram pixel
    double radius = 0;       // of a dot, in metres
};

PrinterGrid printerGrid(double pitch, const PrinterModel& model, int32_t samplesPerPixel) {
    // The negated test also rejects a NaN pitch.
    if (!(pitch > 0)) throw Error("La résolution doit donner un pas de pixel positif");
    PrinterGrid grid;
    // The printer's grid, and the samples: finer than both grids.
    grid.printerPitch = model.trueResolution > 0 ? kMetresPerInch / model.trueResolution : pitch;
    // Samples are finer than both the pixels and the printer's dots. A 600 dpi printer has a 42.3
    // µm pitch, so with 50 µm pixels and 2 samples per pixel the sample pitch is 21.2 µm and
    // perPixel is about 2.36.
    grid.samplePitch = std::min(pitch, grid.printerPitch) / std::max(samplesPerPixel, 1);
    grid.perPixel = pitch / grid.samplePitch;
    grid.radius = dotDiameter(model, grid.printerPitch) / 2;
    return grid;
}

} // namespace

SheetWindow printedWindow(int32_t hologramSide, double pitch, const PrinterModel& model,
                          int32_t samplesPerPixel, int32_t largestSide) {
    const PrinterGrid grid = printerGrid(pitch, model, samplesPerPixel);
    SheetField field;
    // The largest side is counted in samples, so it is turned into hologram pixels before
    // centring.
    centredWindow(hologramSide, static_cast<int32_t>(largestSide / grid.perPixel), field);
    SheetWindow window;
    window.firstPixel = field.firstPixel;
    window.pixels = field.pixels;
    // A dot reaches into the window from the pixel under its centre, at most
    // its radius (and one pixel, for the printer's own grid) away.
    const auto margin = static_cast<int64_t>(std::ceil(grid.radius / pitch)) + 1;
    const int64_t first = std::max<int64_t>(0, window.firstPixel - margin);
    const int64_t end =
        std::min<int64_t>(hologramSide, int64_t{window.firstPixel} + window.pixels + margin);
    window.firstNeeded = static_cast<int32_t>(first);
    window.neededPixels = static_cast<int32_t>(end - first);
    return window;
}

SheetField printedSheet(const HoloImage& part, const SheetWindow& window, double pitch,
                        const PrinterModel& model, int32_t samplesPerPixel,
                        const std::atomic<bool>* stop) {
    const PrinterGrid grid = printerGrid(pitch, model, samplesPerPixel);
    if (part.side() < window.neededPixels)
        throw Error("La partie de l'hologramme ne couvre pas la fenêtre de la feuille");
    SheetField field;
    field.firstPixel = window.firstPixel;
    field.pixels = window.pixels;
    field.samplesPerPixel = std::max(samplesPerPixel, 1);
    field.pitch = grid.samplePitch;
    // The sample count is rounded from the pixel window, and is at least one.
    field.side =
        std::max<int32_t>(1, static_cast<int32_t>(std::lround(field.pixels * grid.perPixel)));
    const size_t n = static_cast<size_t>(field.side);
    // Every sample starts as bare film; only those under a printed dot turn to toner.
    field.amplitude.assign(n * n, static_cast<float>(model.filmTransmission));

    // The window's place on the sheet, in metres from the sheet's corner.
    const double origin = field.firstPixel * pitch;
    const double extent = field.side * grid.samplePitch;
    const double printerPitch = grid.printerPitch;
    const float toner = static_cast<float>(model.tonerTransmission);
    const int64_t partEnd = int64_t{window.firstNeeded} + window.neededPixels;
    // The printer's dots that can reach into the window.
    const auto firstDot = static_cast<int64_t>(std::floor((origin - grid.radius) / printerPitch));
    const auto lastDot =
        static_cast<int64_t>(std::ceil((origin + extent + grid.radius) / printerPitch));
    for (int64_t j = std::max<int64_t>(firstDot, 0); j <= lastDot; ++j) {
        const double cy = (static_cast<double>(j) + 0.5) * printerPitch;
        const auto py = static_cast<int64_t>(std::floor(cy / pitch));
        // Dot centres, and so their pixels, grow with j. Rows before the part are skipped and the
        // first row past it ends the loop; the same holds for columns below.
        if (py < window.firstNeeded) continue;
        if (py >= partEnd) break;
        // The stop flag is read once per row of dots, and the caller may pass none.
        if (stop && stop->load(std::memory_order_relaxed)) throw RunStopped();
        for (int64_t i = std::max<int64_t>(firstDot, 0); i <= lastDot; ++i) {
            const double cx = (static_cast<double>(i) + 0.5) * printerPitch;
            const auto px = static_cast<int64_t>(std::floor(cx / pitch));
            if (px < window.firstNeeded) continue;
            if (px >= partEnd) break;
            // The printer prints the hologram's pixel under its dot's centre.
            if (transmittance(part.pixel(static_cast<int32_t>(px - window.firstNeeded),
                                         static_cast<int32_t>(py - window.firstNeeded))) >= 0.5)
                continue;
            // The samples whose centres the dot covers.
            const double x0 = (cx - origin) / grid.samplePitch - 0.5,
                         y0 = (cy - origin) / grid.samplePitch - 0.5;
            // x0 and y0 put the centre of sample k at coordinate k, so a sample is covered when
            // its centre lies within r samples of the dot's centre. Overlapping dots write the
            // same toner value, so their order does not matter.
            const double r = grid.radius / grid.samplePitch;
            const auto ylo = std::max<int64_t>(0, static_cast<int64_t>(std::ceil(y0 - r)));
            const auto yhi =
                std::min<int64_t>(field.side - 1, static_cast<int64_t>(std::floor(y0 + r)));
            for (int64_t y = ylo; y <= yhi; ++y) {
                const double dy = static_cast<double>(y) - y0;
                // Half the chord of the disc at this sample row; both rows and columns are clipped
                // to the field.
                const double half = std::sqrt(std::max(r * r - dy * dy, 0.0));
                const auto xlo = std::max<int64_t>(0, static_cast<int64_t>(std::ceil(x0 - half)));
                const auto xhi =
                    std::min<int64_t>(field.side - 1, static_cast<int64_t>(std::floor(x0 + half)));
                float* row = field.amplitude.data() + static_cast<size_t>(y) * n;
                for (int64_t x = xlo; x <= xhi; ++x)
                    row[x] = toner;
            }
        }
    }
    return field;
}

SheetField printedSheet(const HoloImage& image, double pitch, const PrinterModel& model,
                        int32_t samplesPerPixel, int32_t largestSide,
                        const std::atomic<bool>* stop) {
    SheetWindow window = printedWindow(image.side(), pitch, model, samplesPerPixel, largestSide);
    // The whole image is at hand: it is the part, from its first pixel.
    window.firstNeeded = 0;
    window.neededPixels = image.side();
    return printedSheet(image, window, pitch, model, samplesPerPixel, stop);
}

std::vector<float> pixelIntensity(const std::vector<float>& sampleIntensity,
                                  const SheetField& field) {
    const int32_t pixels = field.pixels;
    // One sample per pixel, as idealSheet makes, needs no averaging.
    if (field.side == pixels) return sampleIntensity;
    // The pixel of each sample column and row, and how many samples each
    // pixel column holds; a row of sums at a time keeps the memory small.
    const double perPixel = static_cast<double>(field.side) / pixels;
    const auto pixelOf = [&](int32_t sample) {
        // A sample belongs to the pixel that holds its centre. With 5 samples and 2 pixels,
        // perPixel is 2.5 and samples 0 to 4 map to pixels 0, 0, 1, 1, 1; the min keeps the last
        // index at pixels - 1.
        return std::min(static_cast<int32_t>((sample + 0.5) / perPixel), pixels - 1);
    };
    std::vector<int32_t> columnPixel(static_cast<size_t>(field.side));
    std::vector<int32_t> perColumn(static_cast<size_t>(pixels), 0);
    for (int32_t x = 0; x < field.side; ++x)
        ++perColumn[static_cast<size_t>(columnPixel[static_cast<size_t>(x)] = pixelOf(x))];
    std::vector<float> intensity(static_cast<size_t>(pixels) * static_cast<size_t>(pixels), 0.0f);
    std::vector<double> sums(static_cast<size_t>(pixels));
    int32_t y = 0;
    for (int32_t py = 0; py < pixels; ++py) {
        std::fill(sums.begin(), sums.end(), 0.0);
        int32_t rows = 0;
        // The pixels of rows grow with y, so y carries on from the previous pixel row and each
        // sample row is summed exactly once.
        for (; y < field.side && pixelOf(y) == py; ++y, ++rows) {
            const float* row =
                sampleIntensity.data() + static_cast<size_t>(y) * static_cast<size_t>(field.side);
            for (int32_t x = 0; x < field.side; ++x)
                sums[static_cast<size_t>(columnPixel[static_cast<size_t>(x)])] += row[x];
        }
        float* out = intensity.data() + static_cast<size_t>(py) * static_cast<size_t>(pixels);
        for (int32_t px = 0; px < pixels; ++px) {
            // A pixel's average divides by its rows times its columns; a pixel that no sample maps
            // to gets 0.
            const int64_t count = int64_t{rows} * perColumn[static_cast<size_t>(px)];
            out[px] =
                count
                    ? static_cast<float>(sums[static_cast<size_t>(px)] / static_cast<double>(count))
                    : 0.0f;
        }
    }
    return intensity;
}

} // namespace frangeur
