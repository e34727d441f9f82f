// frangeur-calc's image files: each format chosen by the extension carries
// the reference loop's pixels in the smallest form that holds them, with
// the resolution; a PDF takes the control ruler on request; what the file
// cannot take is refused before anything is computed; and sides beyond the
// window's, with zones beyond the 16 and 32 bits the data model had, give
// the reference loop's pixels.

#include "app/calc/CalcOptions.h"
#include "app/calc/CalcRun.h"
#include "synthesis/EngineChoice.h"
#include "synthesis/Synthesis.h"
#include "tests/core/image_file_readers.h"
#include "tests/core/image_writer_support.h"

#include <png.h>
#include <tiffio.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <sstream>

using namespace frangeur;
using namespace frangeur::calc;
using namespace frangeur::testing;

namespace {

class CalcFormats : public ImageFolder {
  protected:
    // The scene as a point list in the test's folder.
    std::string pointList(const std::vector<THoloObj>& points) {
        std::string bytes;
        for (const THoloObj& p : points)
            bytes += {static_cast<char>(p.X), static_cast<char>(p.Y), static_cast<char>(p.Z)};
        put(at("scene.loh"), bytes);
        return at("scene.loh").string();
    }

    int run(const std::vector<std::string>& args, std::string* messages = nullptr) {
        std::ostringstream err;
        const int code = runCalc(parseCalcOptions(args), err, false);
        if (messages) *messages = err.str();
        return code;
    }
};

const std::vector<THoloObj> kPoints = {{100, 100, 0}, {40, 150, 200}, {180, 20, 90}};

struct KindCase {
    const char* name;
    std::vector<std::string> options;
    ImageKind kind;
};

TEST_F(CalcFormats, EachFormatCarriesTheReferencePixelsAndResolution) {
    const std::string list = pointList(kPoints);
    const KindCase kinds[] = {
        {"black and white", {"--noir-blanc"}, ImageKind::BlackAndWhite},
        {"grey", {"--couleurs", "Blanc,Noir"}, ImageKind::Grey},
        {"colour", {"--couleurs", "Rouge,Turquoise", "--sans-limite"}, ImageKind::Colour},
    };
    const bool poppler = popplerAvailable();
    for (const KindCase& k : kinds) {
        std::vector<std::string> common = {list, "--silencieux", "--cote",
                                           "61", "--resolution", "1200"};
        common.insert(common.end(), k.options.begin(), k.options.end());
        ReferenceEngine reference;
        const HoloImage expected =
            hologramOf(fieldsFor(ProjectValues('.'), parseCalcOptions(common)), kPoints, reference);
        ASSERT_EQ(imageKindOf(expected), k.kind) << k.name;
        const bool bw = k.kind == ImageKind::BlackAndWhite;
        const bool colour = k.kind == ImageKind::Colour;
        for (const char* file : {"holo.bmp", "holo.png", "holo.tif", "holo.TIFF", "holo.pdf"}) {
            SCOPED_TRACE(std::string(k.name) + ", " + file);
            std::vector<std::string> args = common;
            args.insert(args.end(), {"-o", at(file).string()});
            std::string messages;
            ASSERT_EQ(run(args, &messages), 0) << messages;
            const auto pixels = [&](const std::vector<uint32_t>& read) {
                return std::ranges::equal(read, expected.pixels());
            };
            switch (imageFormatOf(file)) {
            case ImageFormat::Bmp:
                EXPECT_TRUE(loadBitmap(at(file)) == expected);
                break;
            case ImageFormat::Png: {
                const PngRead png = readPng(at(file));
                EXPECT_TRUE(pixels(png.colours));
                EXPECT_EQ(png.bitDepth, bw ? 1 : 8);
                EXPECT_EQ(png.colourType, colour ? PNG_COLOR_TYPE_RGB : PNG_COLOR_TYPE_GRAY);
                EXPECT_EQ(png.physUnit, PNG_RESOLUTION_METER);
                EXPECT_EQ(png.physX, 47244u); // 1200 dots per inch
                break;
            }
            case ImageFormat::Tiff: {
                const TiffRead tiff = readTiff(at(file));
                EXPECT_TRUE(pixels(tiff.colours));
                EXPECT_EQ(tiff.bitsPerSample, bw ? 1 : 8);
                EXPECT_EQ(tiff.compression, bw ? COMPRESSION_CCITTFAX4 : COMPRESSION_ADOBE_DEFLATE);
                EXPECT_EQ(tiff.resolutionUnit, RESUNIT_INCH);
                EXPECT_EQ(tiff.xResolution, 1200.0f);
                break;
            }
            case ImageFormat::Pdf: {
                if (!poppler) break;
                EXPECT_TRUE(pixels(pdfImagePixels(at(file)).colours));
                const PdfImageEntry entry = pdfImageList(at(file));
                EXPECT_EQ(entry.bitsPerComponent, bw ? 1 : 8);
                EXPECT_EQ(entry.xPpi, 1200);
                EXPECT_EQ(entry.yPpi, 1200);
                EXPECT_EQ(pdfText(at(file)).find("Lambda"), std::string::npos)
                    << "no ruler unless asked";
                break;
            }
            }
        }
    }
    EXPECT_EQ(names(), (std::set<std::string>{"scene.loh", "holo.bmp", "holo.png", "holo.tif",
                                              "holo.TIFF", "holo.pdf"}));
    if (!poppler) GTEST_SKIP() << "poppler-utils is missing: the PDF files were not read back";
}

TEST_F(CalcFormats, TheRulerGoesUnderAPdfsHologramOnly) {
    const std::string list = pointList(kPoints);
    const std::string pdf = at("regle.pdf").string();
    ASSERT_EQ(run({list, "--silencieux", "--cote", "300", "--lambda", "532", "--resolution", "1200",
                   "--position-z", "0.8", "--noir-blanc", "--regle", "-o", pdf}),
              0);
    if (popplerAvailable()) {
        std::string text = pdfText(pdf);
        // pdftotext may break the caption's line; the words stay.
        std::replace(text.begin(), text.end(), '\n', ' ');
        for (const char* part : {"Lambda 532 nm", "Résolution 1200 ppp",
                                 "Côté 300 pixels = 6,35 mm", "Distance de l'objet 0,8 m", "100"})
            EXPECT_NE(text.find(part), std::string::npos) << part << " in: " << text;
    }
    // Anything but a hologram written in PDF has no ruler to take.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {list, "--regle"},
             {list, "--regle", "-o", "holo.png"},
             {list, "--regle", "-o", "holo.pdf", "--reconstruction", "1"},
         })
        EXPECT_THROW(parseCalcOptions(args), UsageError) << ::testing::PrintToString(args);
    EXPECT_TRUE(parseCalcOptions({list, "--regle", "-o", "Holo.PDF"}).ruler);
}

// A side and a name the output cannot take are refused at once: the runs
// below would take minutes (side 60000, limit off) if they started.
TEST_F(CalcFormats, WhatTheFileCannotTakeIsRefusedBeforeComputing) {
    const std::string list = pointList(kPoints);
    struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--cote", "60000", "-o", at("holo.jpg").string()},
         "ne se termine par l'extension d'aucun format d'image connu (.bmp, .png, .tif, .tiff, "
         ".pdf)"},
        {{"--cote", "60000", "-o", at("holo.bmp").string()},
         "L'image est trop grande pour un fichier bitmap"},
        {{"--cote", "60000", "-o", at("absent/holo.tif").string()},
         "Impossible d'écrire le fichier « " + at("absent/holo.tif").string() +
             " » : dossier absent"},
    };
    for (auto& c : cases) {
        std::vector<std::string> args = {list, "--silencieux", "--sans-limite"};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string messages;
        EXPECT_EQ(run(args, &messages), 1) << c.message;
        EXPECT_NE(messages.find(c.message), std::string::npos) << messages;
        EXPECT_EQ(names(), std::set<std::string>{"scene.loh"}) << c.message;
    }
}

// The rows of some bands, kept as they reach the sink; the others only
// counted.
class BandRows : public RowSink {
  public:
    explicit BandRows(int32_t side) : side_(side) {}
    void keep(int32_t y0, int32_t y1) { bands_.push_back({y0, y1}); }
    void rows(int32_t y0, int32_t count, const uint32_t* colours) override {
        for (int32_t i = 0; i < count; ++i, ++seen) {
            EXPECT_EQ(y0 + i, seen) << "rows in order, each once";
            for (auto [lo, hi] : bands_)
                if (y0 + i >= lo && y0 + i < hi)
                    kept[y0 + i].assign(colours + static_cast<size_t>(i) * side_,
                                        colours + static_cast<size_t>(i + 1) * side_);
        }
    }
    std::map<int32_t, std::vector<uint32_t>> kept;
    int32_t seen = 0;

  private:
    int32_t side_;
    std::vector<std::pair<int32_t, int32_t>> bands_;
};

// Side 40000, the object over the whole hologram, no limit: a zone centre
// at column and row 40000 (beyond 16 bits) and squared distances up to
// 3.2e9 (beyond 32 bits), in black and white. The renderer's engine gives
// the reference loop's rows. (Writing the file is left to the benchmark:
// encoding 1.6 gigapixels takes most of a minute.)
TEST_F(CalcFormats, ASideBeyondTheWindowsGivesTheReferencePixels) {
    constexpr int32_t kSide = 40000;
    const std::vector<THoloObj> points = {{200, 200, 0}, {0, 0, 100}, {100, 199, 200}};
    const std::vector<std::string> args = {pointList(points), "--cote", "40000",
                                           "--taille-objet",  "100",    "--sans-limite",
                                           "--noir-blanc"};
    ColourRamp ramp;
    RunObserver quiet;
    const HologramRun prepared =
        prepareHologram(fieldsFor(ProjectValues('.'), parseCalcOptions(args)), points, ramp, quiet);
    ASSERT_EQ(prepared.params.C, kSide);
    ASSERT_EQ(prepared.table[0].CentreX, kSide);
    ASSERT_EQ(prepared.table[2].CentreY, 39800);
    ASSERT_FALSE(prepared.normalises());

    // The first rows, farthest from the centre at (40000, 40000), and rows
    // around the third point's centre.
    BandRows computed(kSide), expected(kSide);
    for (BandRows* b : {&computed, &expected}) {
        b->keep(0, 8);
        b->keep(39796, 39804);
    }
    computeHologram(prepared, computed, quiet, *makeEngine());
    EXPECT_EQ(computed.seen, kSide);

    const PixelSettings s = prepared.settings(static_cast<double>(points.size()));
    ReferenceEngine reference;
    expected.seen = 0;
    reference.rowsBetween(prepared.table, s, 0, 8, expected, quiet);
    expected.seen = 39796;
    reference.rowsBetween(prepared.table, s, 39796, 39804, expected, quiet);
    ASSERT_EQ(expected.kept.size(), 16u);
    ASSERT_EQ(computed.kept.size(), 16u);

    size_t white = 0;
    for (const auto& [y, row] : expected.kept) {
        EXPECT_TRUE(computed.kept[y] == row) << "row " << y;
        white += static_cast<size_t>(std::count(row.begin(), row.end(), kWhite));
    }
    // Fringes, not a flat image.
    EXPECT_GT(white, 16u * kSide / 4);
    EXPECT_LT(white, 16u * kSide * 3 / 4);
}

} // namespace
