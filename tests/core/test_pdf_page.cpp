// The PDF's page as it prints: rendered by pdftocairo at a known resolution,
// the hologram lies pixel for pixel at the margin, the control ruler measures
// 100 mm, its caption reads in French, and nothing is drawn in the margin.

#include "files/ControlRuler.h"
#include "files/PdfWriter.h"
#include "tests/core/image_file_readers.h"
#include "tests/core/image_writer_support.h"

#include <algorithm>
#include <cmath>

using namespace frangeur;
using namespace frangeur::testing;

namespace {

using PdfPage = PdfFolder;

TEST_F(PdfPage, TheRulerMeasuresOneHundredMillimetres) {
    const int32_t side = 300; // 12.7 mm at 600 dpi: the ruler is wider
    const HoloImage image = imageOfKind(ImageKind::BlackAndWhite, side, 2);
    PdfOptions options;
    options.ruler = RulerValues{632.8, 1.0};
    saveImage(at("r.pdf"), image, 600, nullptr, options);

    const RulerDrawing ruler = controlRuler(*options.ruler, side, 600);
    const PdfPageLayout layout = pdfPageLayout({side, ImageKind::BlackAndWhite, 600}, &ruler);
    for (int dpi : {300, 600, 720}) {
        SCOPED_TRACE(dpi);
        const ReadBack page = rasterisePdf(at("r.pdf"), dpi);
        const double pixelsPerMm = dpi / 25.4;
        // Rows across the ruler, found from its layout: below the short
        // ticks only the 5 and 10 mm ones, below those only the 10 mm ones.
        const double topMm = (layout.height - layout.rulerTop) / 72 * 25.4;
        auto rowAt = [&](double mmBelowTop) {
            return static_cast<int32_t>(std::lround((topMm + mmBelowTop) * pixelsPerMm));
        };
        EXPECT_EQ(darkRuns(page, rowAt(1)).size(), 101u);
        EXPECT_EQ(darkRuns(page, rowAt(2.8)).size(), 21u);
        const std::vector<double> tens = darkRuns(page, rowAt(4.25));
        ASSERT_EQ(tens.size(), 11u);
        EXPECT_NEAR(tens.back() - tens.front(), 100 * pixelsPerMm, 1.0);
        for (size_t i = 1; i < tens.size(); ++i)
            EXPECT_NEAR(tens[i] - tens[i - 1], 10 * pixelsPerMm, 1.0) << i;

        // Everything drawn lies inside the 10 mm margin.
        const double margin = 10 * pixelsPerMm;
        for (int32_t y = 0; y < page.height; ++y)
            for (int32_t x = 0; x < page.width; ++x)
                if (dark(page, x, y)) {
                    ASSERT_GE(x, margin - 1) << x << ", " << y;
                    ASSERT_GE(y, margin - 1) << x << ", " << y;
                    ASSERT_LT(x, page.width - margin + 1) << x << ", " << y;
                    ASSERT_LT(y, page.height - margin + 1) << x << ", " << y;
                }
    }
    const std::string text = "\n" + pdfText(at("r.pdf"));
    EXPECT_NE(text.find("Lambda 632,8 nm · Résolution 600 ppp · Côté 300 pixels = 12,7 mm · "
                        "Distance de l'objet 1 m"),
              std::string::npos)
        << text;
    for (const char* number : {"0", "10", "50", "100"})
        EXPECT_NE(text.find(std::string("\n") + number + "\n"), std::string::npos) << number;
}

// At 254 dpi a millimetre is 10 pixels: the margin is 100 pixels and an
// image made for 254 dpi lands on the raster pixel for pixel, ruler or not.
TEST_F(PdfPage, TheHologramLiesAtTheMarginPixelForPixel) {
    const int32_t side = 160;
    const HoloImage image = imageOfKind(ImageKind::BlackAndWhite, side, 8);
    for (bool withRuler : {false, true}) {
        SCOPED_TRACE(withRuler);
        PdfOptions options;
        if (withRuler) options.ruler = RulerValues{532, 0.25};
        saveImage(at("p.pdf"), image, 254, nullptr, options);
        const ReadBack page = rasterisePdf(at("p.pdf"), 254);
        int mismatches = 0;
        for (int32_t y = -1; y <= side; ++y)
            for (int32_t x = -1; x <= side; ++x) {
                const bool inside = x >= 0 && y >= 0 && x < side && y < side;
                const bool black = inside && image.pixel(x, y) == kBlack;
                mismatches += dark(page, 100 + x, 100 + y) != black;
            }
        EXPECT_EQ(mismatches, 0);
        double width = 0, height = 0;
        pdfPageSize(at("p.pdf"), width, height);
        const double mm = 72 / 25.4;
        if (!withRuler) {
            EXPECT_NEAR(width, (16 + 20) * mm, 0.01);
            EXPECT_NEAR(height, (16 + 20) * mm, 0.01);
        } else {
            // The page grows for the ruler and its caption.
            const double ruler = controlRuler(*options.ruler, side, 254).widthMm;
            EXPECT_GT(ruler, 100);
            EXPECT_NEAR(width, (ruler + 20) * mm, 0.01);
            EXPECT_GT(height, (16 + 20 + 6 + 10) * mm);
        }
    }
}

// The caption writes its numbers with the separator it is given, as the
// fields of the window that made the image write theirs.
TEST(RulerCaption, NumbersWithTheFieldsSeparator) {
    for (char separator : {',', '.'}) {
        const std::string s(1, separator);
        EXPECT_EQ(rulerCaption(RulerValues{632.8, 0.25, separator}, 300, 600),
                  "Lambda 632" + s + "8 nm · Résolution 600 ppp · Côté 300 pixels = 12" + s +
                      "7 mm · Distance de l'objet 0" + s + "25 m");
    }
}

// A hologram wider than the ruler keeps the page to its own size plus the
// margins; the caption gives its values with decimal commas.
TEST_F(PdfPage, ALargeHologramSetsThePageWidth) {
    const int32_t side = 1500; // 127 mm at 300 dpi
    PdfOptions options;
    options.ruler = RulerValues{632.8127, 2.5};
    saveImage(at("l.pdf"), HoloImage(side), 300, nullptr, options);
    double width = 0, height = 0;
    pdfPageSize(at("l.pdf"), width, height);
    const double mm = 72 / 25.4;
    const double margin = 119 * 25.4 / 300; // 10 mm made up to whole pixels
    EXPECT_NEAR(width, (127 + 2 * margin) * mm, 0.01);
    EXPECT_GT(height, (127 + 20 + 6 + 10) * mm);
    EXPECT_LT(height, (127 + 20 + 6 + 25) * mm);
    EXPECT_NE(pdfText(at("l.pdf"))
                  .find("Lambda 632,813 nm · Résolution 300 ppp · Côté 1500 pixels = 127 mm · "
                        "Distance de l'objet 2,5 m"),
              std::string::npos);
    const PdfImageEntry entry = pdfImageList(at("l.pdf"));
    EXPECT_EQ(entry.xPpi, 300);
    EXPECT_EQ(entry.bitsPerComponent, 1);
}

// A file too large for the cross-reference table ends with a stream
// instead; forced here on a small file, readers take it the same.
TEST_F(PdfPage, ACrossReferenceStreamReadsTheSame) {
    const HoloImage image = imageOfKind(ImageKind::Grey, 50, 4);
    PdfOptions options;
    options.crossReferenceStream = true;
    options.ruler = RulerValues{632.8, 1};
    saveImage(at("x.pdf"), image, 600, nullptr, options);
    const std::string info = commandOutput("pdfinfo '" + at("x.pdf").string() + "'");
    const size_t version = info.find("PDF version:");
    ASSERT_NE(version, std::string::npos);
    EXPECT_EQ(info.substr(info.find_first_not_of(' ', version + 12), 4), "1.5\n");
    EXPECT_TRUE(std::ranges::equal(pdfImagePixels(at("x.pdf")).colours, image.pixels()));
    EXPECT_NE(pdfText(at("x.pdf")).find("Résolution 600 ppp"), std::string::npos);
}

} // namespace
