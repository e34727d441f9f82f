// Each image format written row by row and read back by an independent
// reader: every pixel, the stored depth, and the resolution.

#include "files/ImageFormats.h"
#include "files/ImageKind.h"
#include "files/TiffWriter.h"
#include "numbers/Errors.h"
#include "tests/core/image_file_readers.h"
#include "tests/core/image_writer_support.h"

#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>

using namespace frangeur;
using namespace frangeur::testing;

namespace {

using Kind = ImageKind;

// Writes each image kind through the writer that a file name's extension picks, row by row, and
// reads the file back with libpng, libtiff or poppler's tools to compare every pixel, the stored
// depth and the resolution with the source image. Each table entry gives a name, a kind, a square
// side and a resolution, and all files go into the fixture's folder. Further tests check four
// things: whole-image saving picks the narrowest kind unless a wider one is asked for; the BigTIFF
// choice and the size bound follow from side and kind alone; a forced BigTIFF reads back; and
// extensions are matched in any letter case.
struct Case {
    const char* name;
    ImageKind kind;
    // Width and height of the square image; it is also passed, cast to unsigned, as imageOfKind's
    // third argument.
    int32_t side;
    // Dots per inch, read back as PNG pixels per metre, as TIFF resolution per inch and as the PDF
    // image's ppi.
    int32_t dpi;
};

// Sides that are not whole bytes of 1-bit rows, and several resolutions.
const Case kCases[] = {
    {"a.bmp", Kind::BlackAndWhite, 37, 600}, {"b.BMP", Kind::Grey, 20, 300},
    {"c.bmp", Kind::Colour, 33, 1200},       {"a.png", Kind::BlackAndWhite, 37, 600},
    {"b.png", Kind::Grey, 20, 300},          {"c.Png", Kind::Colour, 33, 1200},
    {"a.tif", Kind::BlackAndWhite, 37, 600}, {"b.tiff", Kind::Grey, 20, 300},
    {"c.TIF", Kind::Colour, 33, 1200},       {"a.pdf", Kind::BlackAndWhite, 37, 600},
    {"b.pdf", Kind::Grey, 20, 300},          {"c.PDF", Kind::Colour, 33, 1200},
    {"one.png", Kind::BlackAndWhite, 1, 72}, {"one.tif", Kind::BlackAndWhite, 1, 72},
    {"one.pdf", Kind::BlackAndWhite, 1, 72}, {"wide.tif", Kind::BlackAndWhite, 1000, 2400},
    {"wide.pdf", Kind::Colour, 300, 600},
};

// Tests use at() for a path in the folder, names() for the files written there and get() for a
// file's bytes.
class ImageWriters : public ImageFolder {};

TEST_F(ImageWriters, EachFormatReadsBackPixelForPixelWithItsDepthAndResolution) {
    // Probed once; without poppler the PDF cases are still written but not read back, and the skip
    // comes only after the loop so every other format is still checked.
    const bool poppler = popplerAvailable();
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::string(c.name) + ", " + kindName(c.kind));
        const HoloImage image = imageOfKind(c.kind, c.side, static_cast<unsigned>(c.side));
        // The options are side, kind and resolution; the writer is chosen from the name's
        // extension.
        auto writer = openImageWriter(at(c.name), {c.side, c.kind, c.dpi});
        writeInBunches(*writer, image);
        // finish() comes before any read-back, so the file is complete on disk when it is checked.
        writer->finish();
        // Exactly one entry has this exact name, so a name such as b.BMP or c.Png is kept with its
        // letter case.
        EXPECT_EQ(names().count(c.name), 1u);

        const bool bw = c.kind == Kind::BlackAndWhite;
        const bool colour = c.kind == Kind::Colour;
        switch (imageFormatOf(c.name)) {
        case ImageFormat::Bmp: {
            // BMP is checked twice: decoded back equal to the image, then byte for byte against
            // bitmapBytes, which also fixes the header and its resolution field.
            EXPECT_TRUE(loadBitmap(at(c.name)) == image);
            const std::vector<uint8_t> expected = bitmapBytes(image, c.dpi);
            EXPECT_TRUE(get(at(c.name)) == std::string(expected.begin(), expected.end()));
            break;
        }
        case ImageFormat::Png: {
            const PngRead png = readPng(at(c.name));
            EXPECT_EQ(png.width, c.side);
            EXPECT_EQ(png.height, c.side);
            EXPECT_TRUE(std::ranges::equal(png.colours, image.pixels()));
            // Black and white is stored at 1 bit per pixel, grey and colour at 8 bits per sample.
            EXPECT_EQ(png.bitDepth, bw ? 1 : 8);
            EXPECT_EQ(png.colourType, colour ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY);
            ASSERT_TRUE(png.hasPhys);
            EXPECT_EQ(png.physUnit, PNG_RESOLUTION_METER);
            // PNG stores pixels per metre: 600 dpi gives 600 / 0.0254 = 23622.05, rounded to
            // 23622.
            EXPECT_EQ(png.physX, std::lround(c.dpi / 0.0254));
            EXPECT_EQ(png.physY, png.physX);
            break;
        }
        case ImageFormat::Tiff: {
            const TiffRead tiff = readTiff(at(c.name));
            EXPECT_EQ(tiff.width, c.side);
            EXPECT_EQ(tiff.height, c.side);
            EXPECT_TRUE(std::ranges::equal(tiff.colours, image.pixels()));
            // At these sides the classic TIFF layout is expected, not BigTIFF.
            EXPECT_FALSE(tiff.big);
            EXPECT_EQ(tiff.bitsPerSample, bw ? 1 : 8);
            EXPECT_EQ(tiff.samplesPerPixel, colour ? 3 : 1);
            // Group 4 fax coding for black and white, Deflate otherwise; both are lossless, which
            // the exact pixel comparison above relies on.
            EXPECT_EQ(tiff.compression, bw ? COMPRESSION_CCITTFAX4 : COMPRESSION_ADOBE_DEFLATE);
            EXPECT_EQ(tiff.resolutionUnit, RESUNIT_INCH);
            EXPECT_EQ(tiff.xResolution, c.dpi);
            EXPECT_EQ(tiff.yResolution, c.dpi);
            break;
        }
        case ImageFormat::Pdf: {
            // Without poppler, this case ends after the write and the file-name check.
            if (!poppler) break;
            const ReadBack pixels = pdfImagePixels(at(c.name));
            EXPECT_EQ(pixels.width, c.side);
            EXPECT_TRUE(std::ranges::equal(pixels.colours, image.pixels()));
            const PdfImageEntry entry = pdfImageList(at(c.name));
            EXPECT_EQ(entry.width, c.side);
            EXPECT_EQ(entry.height, c.side);
            EXPECT_EQ(entry.colour, colour ? "rgb" : "gray");
            EXPECT_EQ(entry.bitsPerComponent, bw ? 1 : 8);
            EXPECT_EQ(entry.encoding, "image"); // Flate, lossless
            // The image's size on the page gives back the resolution.
            EXPECT_EQ(entry.xPpi, c.dpi);
            EXPECT_EQ(entry.yPpi, c.dpi);
            double width = 0, height = 0;
            pdfPageSize(at(c.name), width, height);
            // The margins: 10 mm, made up to a whole number of pixels.
            const double margin = std::ceil(10 / 25.4 * c.dpi - 1e-9) * 72.0 / c.dpi;
            // The 1e-9 keeps a count that is whole up to rounding error from gaining a pixel. At
            // 600 dpi, 10 / 25.4 * 600 = 236.22 rounds up to 237 pixels, 237 * 72 / 600 = 28.44
            // points against 28.35 for exactly 10 mm, within one pixel of 0.12 points.
            EXPECT_NEAR(margin, 10 * 72 / 25.4, 72.0 / c.dpi);
            // Page side in points: the image at 72 / dpi points per pixel plus a margin on each
            // side; 33 pixels at 1200 dpi give 1.98 + 2 * 28.38 = 58.74.
            const double expected = c.side * 72.0 / c.dpi + 2 * margin;
            EXPECT_NEAR(width, expected, 0.01);
            EXPECT_NEAR(height, expected, 0.01);
            break;
        }
        }
    }
    // The skip message says that the PDF files went unchecked; the assertions already made still
    // count.
    if (!poppler) GTEST_SKIP() << "poppler-utils is missing: the PDF files were not read back";
}

// A window's image is written in the smallest kind that holds it; the
// caller may ask for a wider one.
TEST_F(ImageWriters, WholeImageTakesTheSmallestKindThatHoldsIt) {
    // For each kind of image: the PNG depth and colour type it must be stored with.
    struct {
        ImageKind made;
        int depth;
        int colourType;
    } cases[] = {{Kind::BlackAndWhite, 1, PNG_COLOR_TYPE_GRAY},
                 {Kind::Grey, 8, PNG_COLOR_TYPE_GRAY},
                 {Kind::Colour, 8, PNG_COLOR_TYPE_RGB}};
    for (const auto& c : cases) {
        const HoloImage image = imageOfKind(c.made, 19, 3);
        // No kind is given, so the PNG must take the narrowest kind that holds the image: 1-bit
        // grey for black and white, 8-bit grey for grey, RGB only for colour.
        saveImage(at("w.png"), image, 600);
        const PngRead png = readPng(at("w.png"));
        EXPECT_EQ(png.bitDepth, c.depth) << kindName(c.made);
        EXPECT_EQ(png.colourType, c.colourType) << kindName(c.made);
        EXPECT_TRUE(std::ranges::equal(png.colours, image.pixels())) << kindName(c.made);
    }
    const HoloImage bw = imageOfKind(Kind::BlackAndWhite, 19, 4);
    // A wider kind than needed is asked for: the black-and-white image must be stored with three
    // samples per pixel and still read back the same pixels.
    saveImage(at("w.tif"), bw, Kind::Colour, 600);
    const TiffRead tiff = readTiff(at("w.tif"));
    EXPECT_EQ(tiff.samplesPerPixel, 3);
    EXPECT_TRUE(std::ranges::equal(tiff.colours, bw.pixels()));
}

// BigTIFF is decided from the side before the first row: colour passes 4 GiB
// near a side of 37800, grey and black and white only near 65535 (Group 4
// can take close to a byte a pixel on the worst pictures).
TEST(TiffSize, BigTiffChosenFromTheSide) {
    struct {
        ImageKind kind;
        int32_t side;
        bool big;
    } cases[] = {
        {Kind::Colour, 300, false},          {Kind::Colour, 37000, false},
        {Kind::Colour, 38000, true},         {Kind::Grey, 65000, false},
        {Kind::Grey, 65535, true},           {Kind::BlackAndWhite, 37000, false},
        {Kind::BlackAndWhite, 65000, false}, {Kind::BlackAndWhite, 65535, true},
    };
    for (const auto& c : cases) {
        // The choice depends only on side and kind: colour at 37000 stays classic and at 38000 is
        // big, while grey and black and white turn big only at 65535.
        EXPECT_EQ(tiffNeedsBigTiff(c.side, c.kind), c.big) << kindName(c.kind) << " " << c.side;
        // The bound is never below the uncompressed size, side * side bytes times 3 for colour;
        // colour at 300 gives 270000.
        EXPECT_GE(tiffSizeBound(c.side, c.kind),
                  static_cast<uint64_t>(c.side) * c.side * (c.kind == Kind::Colour ? 3 : 1));
    }
}

// The bound holds on the pictures that compress worst, and a forced BigTIFF
// reads back as one.
TEST_F(ImageWriters, TiffBoundHoldsAndBigTiffReadsBack) {
    // 203 is not a multiple of 8, so each 1-bit row ends in a partial byte.
    const int32_t side = 203;
    auto pattern = [&](const char* name) {
        HoloImage image(side);
        for (int32_t y = 0; y < side; ++y)
            for (int32_t x = 0; x < side; ++x) {
                bool black = false;
                // checker alternates at every pixel both ways, columns alternates along each row
                // only, and shifted blackens every third pixel, its phase moving every two rows.
                if (std::string(name) == "checker") black = (x + y) % 2;
                if (std::string(name) == "columns") black = x % 2;
                if (std::string(name) == "shifted") black = (x + y / 2) % 3 == 0;
                image.setPixel(x, y, black ? kBlack : kWhite);
            }
        return image;
    };
    for (const char* name : {"checker", "columns", "shifted"}) {
        const HoloImage image = pattern(name);
        saveImage(at("p.tif"), image, Kind::BlackAndWhite, 600);
        // The file must stay strictly under tiffSizeBound, since that bound decides BigTIFF before
        // any row is written.
        EXPECT_LT(std::filesystem::file_size(at("p.tif")), tiffSizeBound(side, Kind::BlackAndWhite))
            << name;
    }
    for (ImageKind kind : {Kind::BlackAndWhite, Kind::Grey, Kind::Colour}) {
        const HoloImage random = imageOfKind(kind, side, 11);
        saveImage(at("r.tif"), random, kind, 600);
        EXPECT_LT(std::filesystem::file_size(at("r.tif")), tiffSizeBound(side, kind))
            << kindName(kind);

        // The Big variant is forced at a side far below the threshold, so the read-back exercises
        // the BigTIFF layout itself.
        TiffWriter big(at("big.tif"), {side, kind, 600}, nullptr, TiffWriter::Variant::Big);
        writeInBunches(big, random);
        big.finish();
        const TiffRead tiff = readTiff(at("big.tif"));
        EXPECT_TRUE(tiff.big) << kindName(kind);
        EXPECT_TRUE(std::ranges::equal(tiff.colours, random.pixels())) << kindName(kind);
        // The resolution is kept in the BigTIFF layout too.
        EXPECT_EQ(tiff.xResolution, 600);
    }
}

// Only the last extension of the file name counts, in any case: a folder named dir.pdf, an inner
// .png or a non-ASCII name makes no difference.
TEST(ImageFormatChoice, TheExtensionChoosesWhateverItsCase) {
    struct {
        const char* name;
        ImageFormat format;
    } cases[] = {
        {"h.bmp", ImageFormat::Bmp},     {"h.BMP", ImageFormat::Bmp},
        {"h.png", ImageFormat::Png},     {"dir.pdf/h.PnG", ImageFormat::Png},
        {"h.tif", ImageFormat::Tiff},    {"h.TIFF", ImageFormat::Tiff},
        {"h.tiff", ImageFormat::Tiff},   {"h.pdf", ImageFormat::Pdf},
        {"h.png.Pdf", ImageFormat::Pdf}, {"é.png", ImageFormat::Png},
    };
    for (const auto& c : cases)
        EXPECT_EQ(imageFormatOf(c.name), c.format) << c.name;
    // A trailing space, no extension, a last extension other than the five, an extension in a
    // folder name only, or extra letters after pdf must all be refused.
    for (const char* name : {"h.jpg", "h", "h.png ", "h.tif.txt", ".png/h", "h.pdfx"}) {
        // A name that wrongly gets a format is recorded by ADD_FAILURE; a refusal must carry the
        // exact French message naming the file and listing the five extensions.
        try {
            imageFormatOf(name);
            ADD_FAILURE() << name << " has a format";
        } catch (const Error& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("Le nom « ") + name +
                          " » ne se termine par l'extension d'aucun format d'image connu (.bmp, "
                          ".png, .tif, .tiff, .pdf)");
        }
    }
}

} // namespace
