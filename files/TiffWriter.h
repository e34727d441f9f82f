#pragma once
// A TIFF file written row by row (libtiff): 1 bit a pixel with CCITT Group 4
// compression for black and white (the form print shops and film recorders
// take), deflate for grey (8 bits) and colour (24 bits), the resolution in
// dots per inch, and BigTIFF when the file might pass 4 GiB. The
// reconstructed intensity is 16-bit grey, deflated the same way.

#include "files/GreyImage16.h"
#include "files/ImageWriter.h"

#include <memory>
#include <vector>

namespace frangeur {

// An upper bound of the file's size, known from the side before the first
// row: no compression makes more than it (Group 4 codes stay under one byte
// a pixel, deflate adds less than a thousandth).
uint64_t tiffSizeBound(int32_t side, ImageKind kind);
// Whether the file must be a BigTIFF: a classic TIFF addresses 4 GiB.
bool tiffNeedsBigTiff(int32_t side, ImageKind kind);

class TiffWriter : public ImageWriter {
  public:
    enum class Variant { Automatic, Classic, Big };

    // Variant: BigTIFF exactly when tiffNeedsBigTiff says so, unless forced.
    TiffWriter(const std::filesystem::path& target, const ImageLayout& layout,
               const std::atomic<bool>* stop = nullptr, Variant variant = Variant::Automatic);
    ~TiffWriter() override;

  private:
    void writeRow(int32_t y, const uint32_t* colours) override;
    void writeEnd() override;

    struct Encoder;
    std::unique_ptr<Encoder> encoder_;
    std::vector<uint8_t> row_;
};

// As savePng16 (PngWriter.h), in a TIFF file: linear levels, 0 black.
void saveTiff16(const std::filesystem::path& name, const GreyImage16& image, int32_t dotsPerInch,
                const std::atomic<bool>* stop = nullptr);

} // namespace frangeur
