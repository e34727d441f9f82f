#pragma once
// The image file formats a hologram can be written in, chosen by the name's
// extension: the writer for a name, the formats a save dialog offers, and
// the whole image of a window written in one call.

#include "files/GreyImage16.h"
#include "files/ImageWriter.h"
#include "files/PdfWriter.h"
#include "synthesis/HoloImage.h"

#include <atomic>
#include <filesystem>
#include <functional>
#include <memory>
#include <vector>

namespace frangeur {

enum class ImageFormat { Bmp, Png, Tiff, Pdf };

struct ImageFormatEntry {
    ImageFormat format;
    const char* description;             // "Images PNG (*.png)"
    std::vector<const char*> extensions; // without the dot, lower case; the first is the default
};

// Every format, in the order a dialog offers them (the bitmap first, as the
// export always was).
const std::vector<ImageFormatEntry>& imageFormats();

// The format of a name's extension, whatever its case. Throws Error with a
// French message listing the known extensions for any other name.
ImageFormat imageFormatOf(const std::filesystem::path& name);

// The writer of the format of the name: checks the name, the layout and the
// size the format can hold, and creates the temporary file, all before the
// first row, so that a run is not started for a file that cannot be
// written. The PDF options (the ruler) concern the PDF only.
std::unique_ptr<ImageWriter> openImageWriter(const std::filesystem::path& name,
                                             const ImageLayout& layout,
                                             const std::atomic<bool>* stop = nullptr,
                                             const PdfOptions& pdf = {});

// Whether the format holds 16-bit grey levels: PNG and TIFF do; a bitmap's
// pixels have 8 bits a channel, and the PDF page holds the hologram only.
bool holdsSixteenBitGrey(ImageFormat format);
// Throws the Error of imageFormatOf, or one saying that the name's format
// cannot hold 16-bit grey levels.
void checkGrey16Name(const std::filesystem::path& name);

// Writes 16-bit grey levels (the reconstruction) in the format of the name,
// PNG or TIFF, as savePng16 does. Throws the Error of checkGrey16Name before
// the file is touched.
void saveGrey16(const std::filesystem::path& name, const GreyImage16& image, int32_t dotsPerInch,
                const std::atomic<bool>* stop = nullptr);

// The rows written so far, told as the writing goes (for a progress display).
using RowsWritten = std::function<void(int32_t rows)>;

// Writes a whole image (the one a window shows) through the writer of its
// name, in the smallest kind that holds it unless one is given. A stop
// request ends it with RunStopped and no file; `rowsWritten`, when given, is
// told the rows handed to the writer every few rows.
void saveImage(const std::filesystem::path& name, const HoloImage& image, int32_t dotsPerInch,
               const std::atomic<bool>* stop = nullptr, const PdfOptions& pdf = {},
               const RowsWritten& rowsWritten = {});
void saveImage(const std::filesystem::path& name, const HoloImage& image, ImageKind kind,
               int32_t dotsPerInch, const std::atomic<bool>* stop = nullptr,
               const PdfOptions& pdf = {}, const RowsWritten& rowsWritten = {});

} // namespace frangeur
