/*
 * Picks the image format from the name's extension and sends the writing to that format's writer.
 * imageFormatOf lowercases the extension and looks it up in the imageFormats table. saveImage
 * feeds a finished HoloImage to the writer in batches of rows, polling the stop flag between them,
 * then calls finish(). saveGrey16 goes through checkGrey16Name first, so only PNG and TIFF names
 * reach savePng16 or saveTiff16.
 */
#include "files/ImageFormats.h"

#include "files/BmpWriter.h"
#include "files/PngWriter.h"
#include "files/TiffWriter.h"
#include "numbers/RunStopped.h"

#include <algorithm>
#include <cctype>
#include <string>

namespace frangeur {

const std::vector<ImageFormatEntry>& imageFormats() {
    // Built once on the first call. Its order is the order a dialog offers, and also the order in
    // which imageFormatOf tries and lists the extensions.
    static const std::vector<ImageFormatEntry> formats = {
        {ImageFormat::Bmp, "Images bitmaps (*.bmp)", {"bmp"}},
        {ImageFormat::Png, "Images PNG (*.png)", {"png"}},
        {ImageFormat::Tiff, "Images TIFF (*.tif *.tiff)", {"tif", "tiff"}},
        {ImageFormat::Pdf, "Documents PDF (*.pdf)", {"pdf"}},
    };
    return formats;
}

ImageFormat imageFormatOf(const std::filesystem::path& name) {
    std::string extension = name.extension().string();
    // Each byte is passed through unsigned char so that bytes above 0x7F never reach std::tolower
    // as negative values; "Holo.PNG" gives ".png", which is Png. A name without an extension gives
    // an empty string that matches nothing.
    std::transform(extension.begin(), extension.end(), extension.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    std::string known;
    for (const ImageFormatEntry& entry : imageFormats())
        for (const char* e : entry.extensions) {
            if (extension == std::string(".") + e) return entry.format;
            // The list grows only until a match returns, so it is complete only in the throw
            // below, where it reads ".bmp, .png, .tif, .tiff, .pdf".
            known += std::string(known.empty() ? "" : ", ") + "." + e;
        }
    throw Error("Le nom « " + name.string() +
                " » ne se termine par l'extension d'aucun format d'image connu (" + known + ")");
}

std::unique_ptr<ImageWriter> openImageWriter(const std::filesystem::path& name,
                                             const ImageLayout& layout,
                                             const std::atomic<bool>* stop, const PdfOptions& pdf) {
    switch (imageFormatOf(name)) {
    case ImageFormat::Bmp:
        return std::make_unique<BmpWriter>(name, layout, stop);
    case ImageFormat::Png:
        return std::make_unique<PngWriter>(name, layout, stop);
    case ImageFormat::Tiff:
        return std::make_unique<TiffWriter>(name, layout, stop);
    case ImageFormat::Pdf:
        return std::make_unique<PdfWriter>(name, layout, stop, pdf);
    }
    // Reached only for a value outside the four enumerators.
    throw Error("Format d'image inconnu");
}

bool holdsSixteenBitGrey(ImageFormat format) {
    return format == ImageFormat::Png || format == ImageFormat::Tiff;
}

void checkGrey16Name(const std::filesystem::path& name) {
    const ImageFormat format = imageFormatOf(name);
    if (!holdsSixteenBitGrey(format))
        throw Error(std::string(format == ImageFormat::Pdf ? "Un document PDF" : "Une image BMP") +
                    " ne peut contenir des niveaux de gris sur 16 bits (« " + name.string() +
                    " ») : choisissez .png, .tif ou .tiff");
}

void saveGrey16(const std::filesystem::path& name, const GreyImage16& image, int32_t dotsPerInch,
                const std::atomic<bool>* stop) {
    checkGrey16Name(name);
    if (imageFormatOf(name) == ImageFormat::Png)
        savePng16(name, image, dotsPerInch, stop);
    else
        saveTiff16(name, image, dotsPerInch, stop);
}

void saveImage(const std::filesystem::path& name, const HoloImage& image, int32_t dotsPerInch,
               const std::atomic<bool>* stop, const PdfOptions& pdf,
               const RowsWritten& rowsWritten) {
    saveImage(name, image, imageKindOf(image), dotsPerInch, stop, pdf, rowsWritten);
}

void saveImage(const std::filesystem::path& name, const HoloImage& image, ImageKind kind,
               int32_t dotsPerInch, const std::atomic<bool>* stop, const PdfOptions& pdf,
               const RowsWritten& rowsWritten) {
    auto writer = openImageWriter(name, {image.side(), kind, dotsPerInch}, stop, pdf);
    // A few rows a call: a stop is seen between them even while compressed
    // rows have not reached the file yet.
    constexpr int32_t kRowsAtOnce = 16;
    // With a side of 40, the batches start at rows 0, 16 and 32 with counts of 16, 16 and 8, and
    // rowsWritten is told 16, 32 and 40. rows() reads count rows of side colours from
    // image.row(y), so those rows must follow each other in memory.
    for (int32_t y = 0; y < image.side(); y += kRowsAtOnce) {
        if (stop && stop->load(std::memory_order_relaxed)) throw RunStopped();
        const int32_t count = std::min(kRowsAtOnce, image.side() - y);
        writer->rows(y, count, image.row(y));
        if (rowsWritten) rowsWritten(y + count);
    }
    // This is the last check before the temporary replaces the target; a throw here destroys the
    // writer without finish().
    if (stop && stop->load(std::memory_order_relaxed)) throw RunStopped();
    writer->finish();
}

} // namespace frangeur
