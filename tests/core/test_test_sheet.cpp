// The calibration test sheet as it leaves the program: written as a PDF and
// rendered by poppler at the sheet's own resolution, its rulers measure
// 100 mm, and every patch holds lines or dots at exactly its period.

#include "calibration/TestSheet.h"
#include "files/ImageFormats.h"
#include "numbers/Errors.h"
#include "tests/core/image_file_readers.h"
#include "tests/core/image_writer_support.h"

#include <cmath>

using namespace frangeur;
using namespace frangeur::testing;

namespace {

using TestSheetPage = PdfFolder;

// One sheet's page, rendered at the resolution it was made for.
void checkPage(const std::filesystem::path& pdf, int dpi) {
    const HoloImage sheet = testSheet(dpi, "17/12/2026", "4.2");
    const TestSheetLayout layout = testSheetLayout(dpi);
    ASSERT_EQ(sheet.side(), layout.side);
    saveImage(pdf, sheet, ImageKind::BlackAndWhite, dpi);
    const ReadBack page = rasterisePdf(pdf, dpi);

    // The sheet's corner on the page, from the rulers' base lines: the top
    // one is the first dark row, the left one the first dark column.
    int32_t top = -1, left = page.width;
    for (int32_t y = 0; y < page.height && top < 0; ++y)
        for (int32_t x = 0; x < page.width; ++x)
            if (dark(page, x, y)) {
                top = y;
                break;
            }
    for (int32_t y = 0; y < page.height; ++y)
        for (int32_t x = 0; x < left; ++x)
            if (dark(page, x, y)) left = x;
    ASSERT_GE(top, 0);
    const int32_t x0 = left - layout.vertical.base, y0 = top - layout.horizontal.base;
    // The sheet lies at the 10 mm margin, made up to a whole pixel.
    EXPECT_EQ(x0, static_cast<int32_t>(std::ceil(10 * dpi / 25.4)));
    EXPECT_EQ(y0, static_cast<int32_t>(std::ceil(10 * dpi / 25.4)));

    // Just past each base line, every millimetre tick is crossed: 101 of
    // them, the first and the last 100 mm apart, within one pixel.
    const double pixelsPerMm = dpi / 25.4;
    const std::vector<double> across = darkRuns(page, top + layout.horizontal.thickness + 1, true);
    const std::vector<double> along = darkRuns(page, left + layout.vertical.thickness + 1, false);
    for (const std::vector<double>* ticks : {&across, &along}) {
        ASSERT_EQ(ticks->size(), 101u);
        EXPECT_NEAR(ticks->back() - ticks->front(), 100 * pixelsPerMm, 1.0);
        for (size_t k = 1; k < ticks->size(); ++k)
            ASSERT_NEAR((*ticks)[k] - (*ticks)[k - 1], pixelsPerMm, 1.0) << k;
    }

    // Each patch, pixel for pixel, with a white pixel around it.
    using Kind = TestSheetLayout::Patch::Kind;
    int lines = 0, dots = 0;
    for (const TestSheetLayout::Patch& p : layout.patches) {
        SCOPED_TRACE(p.period);
        EXPECT_NEAR(p.size, 10 * pixelsPerMm, 0.5);
        int mismatches = 0;
        for (int32_t y = -1; y <= p.size; ++y)
            for (int32_t x = -1; x <= p.size; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < p.size && y < p.size;
                const bool black = inside && (p.kind == Kind::VerticalLines ? x % p.period == 0
                                              : p.kind == Kind::HorizontalLines
                                                  ? y % p.period == 0
                                                  : x % p.period == 0 && y % p.period == 0);
                mismatches += dark(page, x0 + p.x + x, y0 + p.y + y) != black;
            }
        EXPECT_EQ(mismatches, 0);
        (p.kind == Kind::Dots ? dots : lines) += 1;
    }
    EXPECT_EQ(lines, 2 * static_cast<int>(kTestPeriods.size()));
    EXPECT_EQ(dots, 1);
}

TEST_F(TestSheetPage, RulersMeasureOneHundredMillimetresAndPatchesHoldTheirPeriods) {
    for (int dpi : {600, 1200}) {
        SCOPED_TRACE(dpi);
        checkPage(at("mire" + std::to_string(dpi) + ".pdf"), dpi);
    }
}

TEST(TestSheet, PeriodsInMicrometresAndResolutionsRefused) {
    EXPECT_EQ(testPeriodsCaption(600),
              "Périodes : 2 px = 84,7 µm · 3 px = 127 µm · 4 px = 169,3 µm · 6 px = 254 µm · "
              "8 px = 338,7 µm");
    EXPECT_EQ(testPeriodsCaption(1200, 3), "6 px = 127 µm · 8 px = 169,3 µm");
    for (int dpi : {0, 49, 2401, -600}) {
        SCOPED_TRACE(dpi);
        EXPECT_THROW(testSheetLayout(dpi), Error);
    }
    try {
        testSheetLayout(3000);
        ADD_FAILURE();
    } catch (const Error& e) {
        EXPECT_STREQ(e.what(),
                     "La mire d'étalonnage se fait de 50 à 2400 points par pouce, pas à 3000");
    }
}

} // namespace
