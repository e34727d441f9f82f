// A large image written row by row from a generator, as a run hands its rows
// over: the memory of the writing stays a few rows, far below the image
// (50 MB even at one bit a pixel), in every format that compresses.

#include "files/ImageFormats.h"
#include "tests/core/image_file_readers.h"
#include "tests/core/image_writer_support.h"
#include "tests/core/process_memory.h"

#include <png.h>
#include <tiffio.h>

#include <fstream>

using namespace frangeur;
using namespace frangeur::testing;

namespace {

// Blocks of 64 pixels, black or white by a rule that changes from block to
// block: cheap to make and to compress, so the time goes to the rows.
void fillRow(int32_t y, int32_t side, uint32_t* row) {
    for (int32_t x = 0; x < side; ++x)
        row[x] = ((x >> 6) * 7 + (y >> 6) * 3) % 5 == 0 ? kBlack : kWhite;
}

class ImageStreaming : public ImageFolder {};

TEST_F(ImageStreaming, MemoryStaysAFewRowsAtSide20000) {
    constexpr int32_t kSide = 20000;
    constexpr int32_t kBand = 16;
    constexpr long kBoundKb = 16 * 1024; // the 1-bit image alone is 48 800 kB
    std::vector<uint32_t> band(static_cast<size_t>(kSide) * kBand);
    const bool reset = resetPeak();
    for (const char* name : {"big.png", "big.tif", "big.pdf"}) {
        SCOPED_TRACE(name);
        resetPeak();
        const long before = reset ? statusKb("VmRSS") : statusKb("VmHWM");
        {
            auto writer = openImageWriter(at(name), {kSide, ImageKind::BlackAndWhite, 600});
            for (int32_t y = 0; y < kSide; y += kBand) {
                for (int32_t i = 0; i < kBand; ++i)
                    fillRow(y + i, kSide, band.data() + static_cast<size_t>(i) * kSide);
                writer->rows(y, kBand, band.data());
            }
            writer->finish();
        }
        const long grown = statusKb("VmHWM") - before;
        EXPECT_LT(grown, kBoundKb) << "kB";
        RecordProperty(std::string("peak_kB_") +
                           std::filesystem::path(name).extension().string().substr(1),
                       static_cast<int>(grown));
        EXPECT_GT(std::filesystem::file_size(at(name)), 1000u);
    }
    // Every row arrived, each in its place.
    std::vector<uint32_t> expected(kSide);
    int64_t rows = 0, wrong = 0;
    const EachRow check = [&](int32_t y, const std::vector<uint32_t>& row) {
        fillRow(y, kSide, expected.data());
        ++rows;
        wrong += row != expected;
    };
    const PngRead png = readPng(at("big.png"), check);
    EXPECT_EQ(png.bitDepth, 1);
    const TiffRead tiff = readTiff(at("big.tif"), check);
    EXPECT_EQ(tiff.compression, COMPRESSION_CCITTFAX4);
    EXPECT_EQ(tiff.bitsPerSample, 1);
    EXPECT_FALSE(tiff.big);
    int64_t files = 2;
    if (popplerAvailable()) {
        pdfImagePixels(at("big.pdf"), check);
        EXPECT_EQ(pdfImageList(at("big.pdf")).bitsPerComponent, 1);
        ++files;
    }
    EXPECT_EQ(rows, files * kSide);
    EXPECT_EQ(wrong, 0);
    if (!reset) GTEST_SKIP() << "the peak could not be reset: only growth past it was checked";
}

} // namespace
