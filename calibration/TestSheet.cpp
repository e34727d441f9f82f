/*
 * Builds the calibration test sheet as a square black-and-white image, and the pixel layout of its
 * rulers and patches. testSheetLayout turns a millimetre plan into pixels. testSheet computes that
 * same layout, paints it, and then labels it with TextRaster text, so the drawing and the layout
 * given to callers share one set of numbers. Every length goes through Plan::px, which rounds each
 * position from millimetres on its own.
 */
#include "calibration/TestSheet.h"

#include "calibration/TextRaster.h"
#include "numbers/Errors.h"
#include "numbers/NumberText.h"

#include <algorithm>
#include <cmath>
#include <new>

namespace frangeur {

namespace {

constexpr double kMmPerInch = 25.4;
// The page's plan, in millimetres from the image's top-left corner.
constexpr double kSideMm = 130;
constexpr double kRulerBaseMm = 4;  // the rulers' base lines
constexpr double kRulerZeroMm = 20; // where both rulers start
constexpr double kTickMm = 2, kFiveTickMm = 3, kTenTickMm = 4.5;
constexpr double kLineMm = 0.15; // thickness of the rulers' lines
constexpr double kPatchLeftMm = 24, kPatchTopMm = 20, kPatchStepMm = 13;
constexpr double kSecondPatchMm = 13; // from the first patch of a row to the second
constexpr double kCaptionTopMm = 104, kCaptionStepMm = 5.5;
constexpr double kTextPt = 7;

struct Plan {
    int dotsPerInch;
    int32_t px(double mm) const {
        // At 600 ppp the 130 mm side is 130 × 600 / 25.4 ≈ 3070.9, rounded to 3071 pixels.
        return static_cast<int32_t>(std::lround(mm * dotsPerInch / kMmPerInch));
    }
};

void fill(HoloImage& image, int32_t x0, int32_t y0, int32_t width, int32_t height) {
    // The rectangle is clipped on all four sides, so a start left of or above the image, or an end
    // past its side, draws only the part inside.
    const int32_t x1 = std::min(image.side(), x0 + width), y1 = std::min(image.side(), y0 + height);
    for (int32_t y = std::max(y0, 0); y < y1; ++y)
        for (int32_t x = std::max(x0, 0); x < x1; ++x)
            image.setPixel(x, y, kBlack);
}

std::string micrometres(double um) {
    return FormatFloat("##0.#", um, ',') + " µm";
}

} // namespace

TestSheetLayout testSheetLayout(int dotsPerInch) {
    if (dotsPerInch < kSmallestTestResolution || dotsPerInch > kLargestTestResolution)
        throw Error("La mire d'étalonnage se fait de " + std::to_string(kSmallestTestResolution) +
                    " à " + std::to_string(kLargestTestResolution) + " points par pouce, pas à " +
                    std::to_string(dotsPerInch));
    const Plan plan{dotsPerInch};
    TestSheetLayout layout;
    layout.dotsPerInch = dotsPerInch;
    layout.side = plan.px(kSideMm);
    // Below about 85 ppp, 0.15 mm rounds to 0 pixels; the floor of 1 keeps the rulers' lines
    // drawn.
    const int32_t thickness = std::max(1, plan.px(kLineMm));
    // Both rulers get identical numbers: the horizontal one takes base as a row and ticks as
    // columns, the vertical one the reverse.
    for (TestSheetLayout::Ruler* ruler : {&layout.horizontal, &layout.vertical}) {
        ruler->base = plan.px(kRulerBaseMm);
        ruler->thickness = thickness;
        const int32_t zero = plan.px(kRulerZeroMm);
        // Each tick is rounded from its whole millimetre count, so rounding errors do not add up
        // over the 101 ticks.
        for (int k = 0; k <= 100; ++k)
            ruler->ticks[static_cast<size_t>(k)] = zero + plan.px(k);
    }
    using Kind = TestSheetLayout::Patch::Kind;
    const int32_t size = plan.px(kTestPatchMm);
    for (size_t i = 0; i < kTestPeriods.size(); ++i) {
        const int32_t y = plan.px(kPatchTopMm + kPatchStepMm * static_cast<double>(i));
        layout.patches.push_back(
            {Kind::VerticalLines, kTestPeriods[i], plan.px(kPatchLeftMm), y, size});
        layout.patches.push_back({Kind::HorizontalLines, kTestPeriods[i],
                                  plan.px(kPatchLeftMm + kSecondPatchMm), y, size});
    }
    layout.patches.push_back({Kind::Dots, kDotGrid, plan.px(kPatchLeftMm),
                              plan.px(kPatchTopMm + kPatchStepMm * kTestPeriods.size()), size});
    return layout;
}

std::string testPeriodsCaption(int dotsPerInch, size_t first, size_t count) {
    // Only the caption's first part carries the heading; a continuation starts straight with its
    // period. At 600 ppp, 2 px is 2 × 25400 / 600 ≈ 84.67 µm before formatting.
    std::string text = first == 0 ? "Périodes :" : "";
    // The bound is clamped to the table's size, so a count running past the end, like the one the
    // caption's second line passes, is cut short.
    for (size_t i = first; i < std::min(kTestPeriods.size(), first + count); ++i)
        text += (i > first    ? " · "
                 : first == 0 ? " "
                              : "") +
                std::to_string(kTestPeriods[i]) +
                " px = " + micrometres(kTestPeriods[i] * kMmPerInch * 1000 / dotsPerInch);
    return text;
}

HoloImage testSheet(int dotsPerInch, const std::string& date, const std::string& version) {
    const TestSheetLayout layout = testSheetLayout(dotsPerInch);
    const Plan plan{dotsPerInch};
    HoloImage image(layout.side);
    // A side other than the one asked for is taken as a failed allocation.
    if (image.side() != layout.side)
        throw ResourceError("Mémoire insuffisante pour la mire d'étalonnage");
    TextRaster text;
    const double pt = kTextPt;

    // The rulers: a base line, a tick every millimetre, longer every 5 and
    // 10, numbered every 10.
    const auto tickLength = [&](int k) {
        return plan.px(k % 10 == 0 ? kTenTickMm : k % 5 == 0 ? kFiveTickMm : kTickMm);
    };
    const TestSheetLayout::Ruler& h = layout.horizontal;
    // Subtracting half the thickness centres each line on its tick. The base line's width adds one
    // thickness so that it covers tick 100's full width too.
    const int32_t half = h.thickness / 2;
    fill(image, h.ticks[0] - half, h.base, h.ticks[100] - h.ticks[0] + h.thickness, h.thickness);
    for (int k = 0; k <= 100; ++k) {
        const int32_t at = h.ticks[static_cast<size_t>(k)] - half;
        fill(image, at, h.base, h.thickness, tickLength(k));
        if (k % 10 == 0) {
            const std::string number = std::to_string(k);
            // The number is centred on its tick and placed 3.2 mm beyond the end of the longest
            // tick.
            text.draw(image, number, pt, dotsPerInch,
                      at + h.thickness / 2 - text.width(number, pt, dotsPerInch) / 2,
                      h.base + plan.px(kTenTickMm + 3.2));
        }
    }
    const TestSheetLayout::Ruler& v = layout.vertical;
    fill(image, v.base, v.ticks[0] - half, v.thickness, v.ticks[100] - v.ticks[0] + v.thickness);
    for (int k = 0; k <= 100; ++k) {
        const int32_t at = v.ticks[static_cast<size_t>(k)] - half;
        fill(image, v.base, at, tickLength(k), v.thickness);
        if (k % 10 == 0)
            text.draw(image, std::to_string(k), pt, dotsPerInch, v.base + plan.px(kTenTickMm + 1),
                      at + plan.px(1.2));
    }

    // The patches, each with its period beside the row.
    using Kind = TestSheetLayout::Patch::Kind;
    for (const TestSheetLayout::Patch& p : layout.patches) {
        for (int32_t y = 0; y < p.size; ++y)
            for (int32_t x = 0; x < p.size; ++x) {
                // Each pattern repeats one pixel every period. With period 3, columns 0, 3, 6… are
                // black for vertical lines and rows 0, 3, 6… for horizontal lines; for dots, only
                // pixels where both coordinates are multiples of 3 are black.
                const bool black = p.kind == Kind::VerticalLines ? x % p.period == 0
                                   : p.kind == Kind::HorizontalLines
                                       ? y % p.period == 0
                                       : x % p.period == 0 && y % p.period == 0;
                if (black) image.setPixel(p.x + x, p.y + y, kBlack);
            }
        const double um = p.period * kMmPerInch * 1000 / dotsPerInch;
        const int32_t baseline = p.y + p.size / 2 + plan.px(1.2);
        // A row's label is written once, 3 mm right of its horizontal-lines patch, which is the
        // row's second patch, and 1.2 mm below its middle; vertical-lines patches get none.
        if (p.kind == Kind::HorizontalLines)
            text.draw(image, std::to_string(p.period) + " px · " + micrometres(um), pt, dotsPerInch,
                      p.x + p.size + plan.px(3), baseline);
        else if (p.kind == Kind::Dots)
            text.draw(image,
                      "points isolés tous les " + std::to_string(p.period) + " px (" +
                          micrometres(um) + ")",
                      pt, dotsPerInch, p.x + p.size + plan.px(3), baseline);
    }

    // The caption.
    const int32_t left = plan.px(kPatchLeftMm);
    const std::string lines[] = {
        "Mire d'étalonnage · Frangeur " + version + " · " + std::to_string(dotsPerInch) +
            " ppp · " + date,
        "Règles de 100 mm : leur longueur imprimée donne la résolution réelle de chaque axe.",
        // Two lines, so that the longest resolutions' figures fit.
        testPeriodsCaption(dotsPerInch, 0, 3),
        testPeriodsCaption(dotsPerInch, 3, kTestPeriods.size()),
    };
    for (size_t i = 0; i < std::size(lines); ++i)
        text.draw(image, lines[i], i == 0 ? pt : pt - 1, dotsPerInch, left,
                  plan.px(kCaptionTopMm + kCaptionStepMm * static_cast<double>(i)));
    return image;
}

} // namespace frangeur
