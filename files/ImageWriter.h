#pragma once
// An image file written row by row as a run makes the rows: each writer is
// the RowSink of a run, holds no more than a few rows, writes to a temporary
// file beside the target and puts it in place only on finish(). A writer
// destroyed without finish() (an error, a stop) leaves the target as it was
// and no temporary file behind.

#include "files/FileReplace.h"
#include "files/ImageKind.h"
#include "synthesis/RowSink.h"

#include <atomic>
#include <cstdint>
#include <filesystem>

namespace frangeur {

// The deflate level of PNG, TIFF and PDF images. A hologram's fringes are
// close to noise: level 3 packs them within a per mille of the default
// level 6 in a third of the time, and deflating is the writing thread's
// whole cost on a large image.
constexpr int kDeflateLevel = 3;

// What a writer must know before the first row.
struct ImageLayout {
    int32_t side = 0; // the image is side x side pixels
    ImageKind kind = ImageKind::Colour;
    int32_t dotsPerInch = 0; // the resolution the image was computed for
};

class ImageWriter : public RowSink {
  public:
    ~ImageWriter() override = default;

    // Rows in order from row 0 (RowSink). Throws Error for a row out of
    // order or beyond the image, or a pixel that the kind cannot hold (the
    // file would not carry the computed pixels); RunStopped when the stop
    // flag is set; the file error when writing fails. After a throw the
    // writer only waits to be destroyed.
    void rows(int32_t y0, int32_t count, const uint32_t* colours) final;

    // Completes the file and puts it in the target's place. Throws Error
    // when rows are missing or writing fails, RunStopped when the stop flag
    // is set; the target is then unchanged.
    void finish();

    const ImageLayout& layout() const { return layout_; }

  protected:
    // Checks the layout (checkImageLayout), then creates the temporary file.
    ImageWriter(const std::filesystem::path& target, const ImageLayout& layout,
                const std::atomic<bool>* stop);

    // One row of side colours, already checked against the kind.
    virtual void writeRow(int32_t y, const uint32_t* colours) = 0;
    // Everything after the last row.
    virtual void writeEnd() = 0;

    ReplacementFile& file() { return file_; }
    // Throws the file error when a write has failed.
    void checkWritten() const;

  private:
    ImageLayout layout_;
    ReplacementFile file_;
    int32_t nextRow_ = 0;
    bool broken_ = false;
    bool finished_ = false;
};

// Throws Error (French) for a side of 0 or less or a resolution of 0 or less.
void checkImageLayout(const ImageLayout& layout);

// Pixels per metre of a resolution in dots per inch, rounded (600: 23622).
uint32_t pixelsPerMetre(int32_t dotsPerInch);

// The bytes of one row as packRow packs it.
size_t packedRowBytes(int32_t side, ImageKind kind);
// Throws Error naming the kind when a pixel of the row does not fit it.
void checkRowKind(const uint32_t* colours, int32_t side, ImageKind kind);
// Packs one row into the bytes most formats store: 1 bit a pixel, most
// significant bit first, 1 for white (when whiteIsOne) or for black; one
// byte of grey a pixel; red, green, blue bytes a pixel. `out` holds
// packedRowBytes(side, kind). Throws the Error of checkRowKind.
void packRow(const uint32_t* colours, int32_t side, ImageKind kind, bool whiteIsOne, uint8_t* out);

} // namespace frangeur
