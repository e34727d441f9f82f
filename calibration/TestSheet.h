#pragma once
// The calibration test sheet: what a user prints once to learn what the
// printer really does. One black-and-white image at the printer's nominal
// resolution, one pixel a dot, holding
// - two 100 mm rulers with a tick every millimetre, one along each axis of
//   the page: measured with a real ruler, they give the true resolution
//   along each axis;
// - for each period of kTestPeriods pixels, a 10 mm patch of vertical lines
//   and one of horizontal lines, each line one pixel wide: the finest period
//   that still prints as separate lines tells how far the dots spread;
// - a patch of single dots on a kDotGrid-pixel grid, to be seen under a
//   magnifier;
// - a caption: the resolution, the date, the program's version and the
//   periods in micrometres.
// Being one image, it reaches the paper, the preview and the PDF, PNG or
// TIFF file exactly as a hologram does.

#include "synthesis/HoloImage.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace frangeur {

inline constexpr std::array<int, 5> kTestPeriods = {2, 3, 4, 6, 8};
inline constexpr int kDotGrid = 4;
inline constexpr double kTestRulerMm = 100;
inline constexpr double kTestPatchMm = 10;
// The resolutions a test sheet can be made at: below, its finest lines are
// coarser than any hologram's; above, its image would take too much memory.
inline constexpr int kSmallestTestResolution = 50, kLargestTestResolution = 2400;

// Where everything lies, in pixels of the image.
struct TestSheetLayout {
    int dotsPerInch = 0;
    int32_t side = 0; // the image is side x side
    // The centre of each millimetre tick (0 to 100), along the ruler; the
    // horizontal ruler's ticks hang from its base line (rows baseTop ..
    // baseTop + thickness - 1), the vertical one's stand right of it.
    struct Ruler {
        std::array<int32_t, 101> ticks{};
        int32_t base = 0;      // first row (horizontal) or column (vertical) of the base line
        int32_t thickness = 0; // of the base line and of each tick
    };
    Ruler horizontal, vertical;
    struct Patch {
        enum class Kind { VerticalLines, HorizontalLines, Dots };
        Kind kind = Kind::VerticalLines;
        int period = 0;       // pixels from one line (or dot) to the next
        int32_t x = 0, y = 0; // top-left pixel, which is black
        int32_t size = 0;     // pixels a side
    };
    std::vector<Patch> patches;
};

// Throws Error for a resolution outside the bounds above.
TestSheetLayout testSheetLayout(int dotsPerInch);

// "Périodes : 2 px = 84,7 µm · 3 px = 127 µm · …" at this resolution, for
// `count` periods of kTestPeriods from `first` on ("Périodes :" before the
// first one only).
std::string testPeriodsCaption(int dotsPerInch, size_t first = 0,
                               size_t count = kTestPeriods.size());

// The sheet at this resolution, captioned with the date (as the user reads
// it, e.g. "17/12/2026") and the program's version. Throws Error as the
// layout does, or when the caption's font cannot be read; ResourceError
// when memory runs short.
HoloImage testSheet(int dotsPerInch, const std::string& date, const std::string& version);

} // namespace frangeur
