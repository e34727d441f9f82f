#pragma once
// A Windows bitmap written row by row: 24 bits a pixel whatever the kind of
// image, the resolution as pixels per metre, and no more than 4 GiB (a side
// of about 37800 pixels), which checkBitmapSide refuses before anything is
// written.

#include "files/ImageWriter.h"

#include <vector>

namespace frangeur {

class BmpWriter : public ImageWriter {
  public:
    BmpWriter(const std::filesystem::path& target, const ImageLayout& layout,
              const std::atomic<bool>* stop = nullptr);

  private:
    void writeRow(int32_t y, const uint32_t* colours) override;
    void writeEnd() override {}

    std::vector<uint8_t> row_;
};

} // namespace frangeur
