// What is made of a reconstructed intensity: the 16-bit levels and their
// PNG file, and the screen image with automatic contrast.

#include "files/ImageFormats.h"
#include "files/PngWriter.h"
#include "numbers/Errors.h"
#include "numbers/RunStopped.h"
#include "synthesis/ReconstructionImages.h"
#include "tests/core/image_file_readers.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numeric>

using namespace frangeur;
using frangeur::testing::PngRead;
using frangeur::testing::readPng;
namespace fs = std::filesystem;

namespace {

TEST(ReconstructionImages, SixteenBitsScaleTheBrightestTo65535) {
    using Levels = std::vector<uint16_t>;
    EXPECT_EQ(intensityToSixteenBits({0, 1, 2, 4}), (Levels{0, 16384, 32768, 65535}));
    EXPECT_EQ(intensityToSixteenBits({3e-9f, 1e-9f}), (Levels{65535, 21845}));
    EXPECT_EQ(intensityToSixteenBits({0, 0, 0}), (Levels{0, 0, 0}));
    EXPECT_TRUE(intensityToSixteenBits({}).empty());
}

TEST(ReconstructionImages, DisplayScalesToAPercentileAndClips) {
    std::vector<float> ramp(1000);
    std::iota(ramp.begin(), ramp.end(), 0.0f); // 0 .. 999
    std::vector<uint8_t> shown = intensityToDisplay(ramp, 0.9);
    // Rank 0.9 of 999 is the value 899: it and everything above is white.
    EXPECT_EQ(shown[0], 0);
    EXPECT_EQ(shown[450], 128); // 450 * 255 / 899 = 127.6
    EXPECT_EQ(shown[898], 255);
    EXPECT_EQ(shown[899], 255);
    EXPECT_EQ(shown[999], 255);
    EXPECT_EQ(intensityToDisplay(ramp, 1.0)[450], 115); // 450 * 255 / 999 = 114.9

    // Mostly dark: the percentile is 0, the brightest value is used.
    std::vector<float> dark(1000, 0.0f);
    dark[10] = 8;
    dark[20] = 2;
    std::vector<uint8_t> spots = intensityToDisplay(dark, 0.9);
    EXPECT_EQ(spots[10], 255);
    EXPECT_EQ(spots[20], 64);
    EXPECT_EQ(spots[0], 0);
    EXPECT_EQ(intensityToDisplay(std::vector<float>(5, 0.0f)), std::vector<uint8_t>(5, 0));
}

class ReconstructionPng : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ =
            fs::temp_directory_path() /
            ("frangeur-png-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }
    std::vector<std::string> names() const {
        std::vector<std::string> found;
        for (const auto& entry : fs::directory_iterator(dir_))
            found.push_back(entry.path().filename().string());
        return found;
    }
    fs::path dir_;
};

std::string contentOf(const fs::path& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The deflate level as the zlib header of the first IDAT chunk tells it
// (FLEVEL: 0 for levels 0 and 1, 1 for 2 to 5, 2 for 6, 3 above).
int deflateLevelClass(const fs::path& png) {
    const std::string bytes = contentOf(png);
    const size_t idat = bytes.find("IDAT");
    if (idat == std::string::npos || idat + 6 > bytes.size()) return -1;
    return static_cast<uint8_t>(bytes[idat + 5]) >> 6;
}

TEST_F(ReconstructionPng, WritesSixteenBitGreyThatReadsBack) {
    const GreyImage16 image{3, 2, {0, 1, 0x0102, 0x1234, 40000, 65535}};
    const fs::path name = dir_ / "image.png";
    savePng16(name, image, 600);
    const PngRead back = readPng(name);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.bitDepth, 16);
    EXPECT_EQ(back.colourType, PNG_COLOR_TYPE_GRAY);
    EXPECT_EQ(back.levels, image.levels);
    EXPECT_EQ(names(), std::vector<std::string>{"image.png"});
}

// The reconstruction and the hologram go through one encoder: the same
// resolution chunk and the same deflate level.
TEST_F(ReconstructionPng, SixteenBitsAreWrittenAsTheHologramsPngs) {
    for (int32_t dpi : {600, 300, 1200, 72}) {
        SCOPED_TRACE(dpi);
        const fs::path levels = dir_ / "levels.png";
        const fs::path hologram = dir_ / "hologram.png";
        savePng16(levels, GreyImage16{64, 64, std::vector<uint16_t>(64 * 64, 0x1234)}, dpi);
        saveImage(hologram, HoloImage(64), ImageKind::Grey, dpi);
        const PngRead a = readPng(levels);
        const PngRead b = readPng(hologram);
        ASSERT_TRUE(a.hasPhys);
        EXPECT_EQ(a.physUnit, PNG_RESOLUTION_METER);
        EXPECT_EQ(a.physX, std::lround(dpi / 0.0254));
        EXPECT_EQ(a.physY, a.physX);
        EXPECT_EQ(a.physX, b.physX);
        EXPECT_EQ(a.physUnit, b.physUnit);
        EXPECT_NE(deflateLevelClass(levels), -1);
        EXPECT_EQ(deflateLevelClass(levels), deflateLevelClass(hologram));
    }
}

// What cannot be written, or is stopped, leaves the earlier file as it was
// and nothing beside it.
TEST_F(ReconstructionPng, AFailedOrStoppedWriteLeavesTheTargetAsItWas) {
    std::atomic<bool> stopped{true};
    const struct {
        const char* what;
        GreyImage16 image;
        int32_t dpi;
        const std::atomic<bool>* stop;
    } cases[] = {
        {"empty", GreyImage16{}, 600, nullptr},
        {"levels missing", GreyImage16{2, 2, {1, 2, 3}}, 600, nullptr},
        {"no resolution", GreyImage16{1, 1, {7}}, 0, nullptr},
        {"stopped", GreyImage16{2, 2, {1, 2, 3, 4}}, 600, &stopped},
    };
    const fs::path name = dir_ / "image.png";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::ofstream(name, std::ios::binary) << "earlier content";
        if (c.stop)
            EXPECT_THROW(savePng16(name, c.image, c.dpi, c.stop), RunStopped);
        else
            EXPECT_THROW(savePng16(name, c.image, c.dpi), Error);
        EXPECT_EQ(contentOf(name), "earlier content");
        EXPECT_EQ(names(), std::vector<std::string>{"image.png"});
    }

    // A folder that does not exist: an error naming the file, nothing left.
    const fs::path missing = dir_ / "absent" / "image.png";
    try {
        savePng16(missing, GreyImage16{1, 1, {7}}, 600);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(missing.parent_path()));
}

} // namespace
