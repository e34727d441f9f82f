#pragma once
// What the image writer tests share: a folder of their own, images of each
// kind, and writing an image through a writer in uneven bunches of rows.

#include "files/ImageFormats.h"
#include "synthesis/HoloImage.h"
#include "tests/core/image_file_readers.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>
#include <set>
#include <string>
#include <vector>

namespace frangeur::testing {

class ImageFolder : public ::testing::Test {
  protected:
    void SetUp() override {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        dir_ = std::filesystem::temp_directory_path() /
               ("frangeur-images-" + std::to_string(std::random_device{}()) + "-" + info->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    std::filesystem::path at(const std::string& name) const { return dir_ / name; }
    std::set<std::string> names() const {
        std::set<std::string> result;
        for (const auto& entry : std::filesystem::directory_iterator(dir_))
            result.insert(entry.path().filename().string());
        return result;
    }
    static void put(const std::filesystem::path& path, const std::string& bytes) {
        std::ofstream(path, std::ios::binary) << bytes;
    }
    static std::string get(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    std::filesystem::path dir_;
};

// A folder for PDF files that poppler's tools read back; skipped without
// them.
class PdfFolder : public ImageFolder {
  protected:
    void SetUp() override {
        if (!popplerAvailable()) GTEST_SKIP() << "poppler-utils is missing";
        ImageFolder::SetUp();
    }
};

// Structure everywhere, so that a shift, a flip or a lost bit shows.
inline HoloImage imageOfKind(ImageKind kind, int32_t side, unsigned seed) {
    std::mt19937 random(seed);
    HoloImage image(side);
    for (int32_t y = 0; y < side; ++y)
        for (int32_t x = 0; x < side; ++x) {
            const uint32_t r = random();
            switch (kind) {
            case ImageKind::BlackAndWhite:
                image.setPixel(x, y, r & 1 ? kWhite : kBlack);
                break;
            case ImageKind::Grey:
                image.setPixel(x, y, (r & 0xFF) * 0x010101u);
                break;
            case ImageKind::Colour:
                image.setPixel(x, y, r & 0xFFFFFF);
                break;
            }
        }
    return image;
}

// Rows in bunches of 1, 2, 3 ... rows, as a run in bands would give them.
inline void writeInBunches(ImageWriter& writer, const HoloImage& image) {
    int32_t count = 1;
    for (int32_t y = 0; y < image.side(); y += count, ++count)
        writer.rows(y, std::min(count, image.side() - y), image.row(y));
}

inline const char* kindName(ImageKind kind) {
    return imageKindName(kind);
}

} // namespace frangeur::testing
