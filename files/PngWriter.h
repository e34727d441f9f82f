#pragma once
// PNG files, every one through the same encoder (libpng), so that they all
// have the same deflate level and give the resolution the same way, as
// pixels per metre (600 dpi: 23622), for other programs to print them at
// their size. The hologram is written row by row: 1 bit a pixel for black and
// white, 8-bit grey for grey, 24-bit colour otherwise. The reconstructed
// intensity is 16-bit grey with linear levels and no gamma.

#include "files/GreyImage16.h"
#include "files/ImageWriter.h"

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <vector>

namespace frangeur {

class PngEncoder;

class PngWriter : public ImageWriter {
  public:
    PngWriter(const std::filesystem::path& target, const ImageLayout& layout,
              const std::atomic<bool>* stop = nullptr);
    ~PngWriter() override;

  private:
    void writeRow(int32_t y, const uint32_t* colours) override;
    void writeEnd() override;

    std::unique_ptr<PngEncoder> encoder_;
    std::vector<uint8_t> row_;
};

// Writes beside the target and puts the file in place only once complete.
// Throws Error when the image is empty or its levels do not match its size,
// or for a resolution of 0 or less, before the file is touched; Error with a
// message naming the file when it cannot be written; RunStopped when `stop`
// is found set before the end. The target is then unchanged.
void savePng16(const std::filesystem::path& name, const GreyImage16& image, int32_t dotsPerInch,
               const std::atomic<bool>* stop = nullptr);

} // namespace frangeur
