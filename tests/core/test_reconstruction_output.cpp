// What is made of a reconstructed intensity: the 16-bit levels and their
// PNG file, and the screen image with automatic contrast.

#include "files/PngFile.h"
#include "numbers/Errors.h"
#include "synthesis/ReconstructionImages.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <numeric>

using namespace frangeur;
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

class PngFileTest : public ::testing::Test {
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
    fs::path dir_;
};

uint32_t bigEndian32(const std::vector<uint8_t>& bytes, size_t at) {
    return static_cast<uint32_t>(bytes[at]) << 24 | bytes[at + 1] << 16 | bytes[at + 2] << 8 |
           bytes[at + 3];
}

TEST_F(PngFileTest, WritesSixteenBitGreyThatReadsBack) {
    GreyImage16 image{3, 2, {0, 1, 0x0102, 0x1234, 40000, 65535}};
    std::vector<uint8_t> bytes = png16Bytes(image, 600);
    ASSERT_GT(bytes.size(), 33u);
    // Header: width, height, 16 bits a sample, colour type 0 (grey).
    EXPECT_EQ(std::string(bytes.begin() + 12, bytes.begin() + 16), "IHDR");
    EXPECT_EQ(bigEndian32(bytes, 16), 3u);
    EXPECT_EQ(bigEndian32(bytes, 20), 2u);
    EXPECT_EQ(bytes[24], 16);
    EXPECT_EQ(bytes[25], 0);
    // The printer resolution in pixels per metre.
    std::string text(bytes.begin(), bytes.end());
    size_t phys = text.find("pHYs");
    ASSERT_NE(phys, std::string::npos);
    EXPECT_EQ(bigEndian32(bytes, phys + 4), 23622u);
    EXPECT_EQ(bigEndian32(bytes, phys + 8), 23622u);
    EXPECT_EQ(bytes[phys + 12], 1); // unit: metre

    fs::path name = dir_ / "image.png";
    savePng16(name, image, 600);
    GreyImage16 back = loadPng16(name);
    EXPECT_EQ(back.width, 3);
    EXPECT_EQ(back.height, 2);
    EXPECT_EQ(back.levels, image.levels);
}

TEST_F(PngFileTest, RefusesBadImagesAndFiles) {
    EXPECT_THROW(png16Bytes(GreyImage16{}, 600), Error);
    EXPECT_THROW(png16Bytes(GreyImage16{2, 2, {1, 2, 3}}, 600), Error);

    // A folder that does not exist: an error naming the file, nothing left.
    fs::path missing = dir_ / "absent" / "image.png";
    try {
        savePng16(missing, GreyImage16{1, 1, {7}}, 600);
        ADD_FAILURE() << "no error";
    } catch (const Error& e) {
        EXPECT_NE(std::string(e.what()).find(missing.string()), std::string::npos) << e.what();
    }
    EXPECT_FALSE(fs::exists(missing.parent_path()));

    std::vector<uint8_t> good = png16Bytes(GreyImage16{4, 4, std::vector<uint16_t>(16, 9)}, 0);
    auto write = [&](const char* file, const std::vector<uint8_t>& bytes) {
        std::ofstream(dir_ / file, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return dir_ / file;
    };
    const fs::path bad[] = {
        write("texte.png", {'n', 'o', 't', ' ', 'p', 'n', 'g', '!', '!'}),
        write("tronque.png", std::vector<uint8_t>(good.begin(), good.begin() + 40)),
        write("vide.png", {}),
        dir_ / "absent.png",
    };
    for (const fs::path& file : bad)
        EXPECT_THROW(loadPng16(file), Error) << file;
    EXPECT_EQ(loadPng16(write("bon.png", good)).levels, std::vector<uint16_t>(16, 9));
}

} // namespace
