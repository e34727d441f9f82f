#pragma once
// A PNG file written row by row (libpng): 1 bit a pixel for black and white,
// 8-bit grey for grey, 24-bit colour otherwise, and the resolution as pixels
// per metre (600 dpi: 23622) so that other programs print it at its size.

#include "files/ImageWriter.h"

#include <memory>
#include <vector>

namespace frangeur {

class PngWriter : public ImageWriter {
  public:
    PngWriter(const std::filesystem::path& target, const ImageLayout& layout,
              const std::atomic<bool>* stop = nullptr);
    ~PngWriter() override;

  private:
    void writeRow(int32_t y, const uint32_t* colours) override;
    void writeEnd() override;

    struct Encoder;
    std::unique_ptr<Encoder> encoder_;
    std::vector<uint8_t> row_;
};

} // namespace frangeur
