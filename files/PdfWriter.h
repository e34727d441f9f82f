#pragma once
// A one-page PDF that prints the hologram at its true size: the page is the
// hologram plus a 10 mm margin on every side (to the nearest pixel), the
// image placed at exactly side / resolution inches, stored without loss
// (Flate; 1 bit a pixel for black and white) and written row by row, its length given after the
// stream. Optionally the control ruler under the hologram, drawn in the
// page's own units so that it measures 100 mm when printed at 100 %.
//
// No library of the system streams an image of unbounded size into a PDF,
// and this file needs only a handful of objects, so it is written here; the
// compression is zlib's.

#include "files/ControlRuler.h"
#include "files/ImageWriter.h"

#include <memory>
#include <optional>
#include <vector>

namespace frangeur {

struct PdfOptions {
    // Draws the control ruler with this caption under the hologram.
    std::optional<RulerValues> ruler;
    // The cross-reference table can address ten digits of bytes (9.3 GiB);
    // a larger file ends with a cross-reference stream instead (PDF 1.5).
    // Set, the stream is written whatever the size.
    bool crossReferenceStream = false;
};

// Where things lie on the page, in points from its bottom-left corner.
struct PdfPageLayout {
    double width = 0, height = 0;       // the page
    double imageX = 0, imageY = 0;      // the hologram's bottom-left corner
    double imageSide = 0;               // side / resolution inches
    double rulerLeft = 0, rulerTop = 0; // top-left corner of the ruler's drawing
};
constexpr double kPdfMarginMm = 10;
constexpr double kRulerGapMm = 6; // between the hologram and the ruler's base line

// Throws the Error of checkImageLayout.
PdfPageLayout pdfPageLayout(const ImageLayout& layout, const RulerDrawing* ruler);

class PdfWriter : public ImageWriter {
  public:
    PdfWriter(const std::filesystem::path& target, const ImageLayout& layout,
              const std::atomic<bool>* stop = nullptr, const PdfOptions& options = {});
    ~PdfWriter() override;

  private:
    void writeRow(int32_t y, const uint32_t* colours) override;
    void writeEnd() override;

    void put(const std::string& text);
    void beginObject(int number);
    void deflateInto(int flush);

    struct Compressor;
    std::unique_ptr<Compressor> compressor_;
    PdfOptions options_;
    std::vector<uint8_t> row_;
    std::vector<uint64_t> offsets_; // of each object, by number
    uint64_t written_ = 0;
    uint64_t streamStart_ = 0;
};

} // namespace frangeur
