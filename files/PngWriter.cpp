#include "files/PngWriter.h"

#include <png.h>

#include <csetjmp>

namespace frangeur {

// libpng reports errors by a long jump back to the setjmp of the call that
// started the work: each call into it below goes through a function of its
// own that owns no object with a destructor.

namespace {

[[noreturn]] void onError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

void writeBytes(png_structp png, png_bytep data, size_t length) {
    auto* file = static_cast<ReplacementFile*>(png_get_io_ptr(png));
    if (!file->write(data, length)) png_error(png, "write failed");
}

void flushNothing(png_structp) {}

bool writeHeader(png_structp png, png_infop info, png_uint_32 width, png_uint_32 height, int depth,
                 int colourType, int32_t dotsPerInch) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, width, height, depth, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const png_uint_32 perMetre = pixelsPerMetre(dotsPerInch);
    png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    png_set_compression_level(png, kDeflateLevel);
    png_write_info(png, info);
    return true;
}

bool writeOneRow(png_structp png, uint8_t* row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_write_row(png, row);
    return true;
}

bool writeTrailer(png_structp png, png_infop info) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_write_end(png, info);
    return true;
}

} // namespace

// One PNG file on its way to a replacement file: the header is written on
// construction, then every row, then the end.
class PngEncoder {
  public:
    PngEncoder(ReplacementFile& file, uint32_t width, uint32_t height, int depth, int colourType,
               int32_t dotsPerInch)
        : file_(file) {
        structs_.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
        if (structs_.png) structs_.info = png_create_info_struct(structs_.png);
        if (!structs_.info) throw Error("Mémoire insuffisante pour écrire une image PNG");
        png_set_write_fn(structs_.png, &file_, writeBytes, flushNothing);
        if (!writeHeader(structs_.png, structs_.info, width, height, depth, colourType,
                         dotsPerInch))
            throw file_.cannotWrite();
    }

    // The row's bytes as the header announced them (PNG samples of 16 bits
    // are big-endian).
    void row(uint8_t* bytes) {
        if (!writeOneRow(structs_.png, bytes)) throw file_.cannotWrite();
    }
    void end() {
        if (!writeTrailer(structs_.png, structs_.info)) throw file_.cannotWrite();
    }

  private:
    // Released even when the constructor throws.
    struct Structs {
        png_structp png = nullptr;
        png_infop info = nullptr;
        ~Structs() { png_destroy_write_struct(&png, &info); }
    } structs_;
    ReplacementFile& file_;
};

PngWriter::PngWriter(const std::filesystem::path& target, const ImageLayout& layout,
                     const std::atomic<bool>* stop)
    : ImageWriter(target, layout, stop) {
    row_.resize(packedRowBytes(layout.side, layout.kind));
    int depth = 8, colourType = PNG_COLOR_TYPE_GRAY;
    if (layout.kind == ImageKind::BlackAndWhite) depth = 1;
    if (layout.kind == ImageKind::Colour) colourType = PNG_COLOR_TYPE_RGB;
    const auto side = static_cast<uint32_t>(layout.side);
    encoder_ =
        std::make_unique<PngEncoder>(file(), side, side, depth, colourType, layout.dotsPerInch);
}

PngWriter::~PngWriter() = default;

void PngWriter::writeRow(int32_t, const uint32_t* colours) {
    // In a 1-bit grey PNG, 1 is white.
    packRow(colours, layout().side, layout().kind, true, row_.data());
    encoder_->row(row_.data());
}

void PngWriter::writeEnd() {
    encoder_->end();
}

void savePng16(const std::filesystem::path& name, const GreyImage16& image, int32_t dotsPerInch,
               const std::atomic<bool>* stop) {
    if (!consistent(image)) throw Error("L'image PNG à écrire est vide ou incohérente");
    // The resolution is refused as the hologram's writers refuse it.
    checkImageLayout({image.width, ImageKind::Grey, dotsPerInch});
    ReplacementFile file(name, stop);
    const auto width = static_cast<size_t>(image.width);
    PngEncoder encoder(file, static_cast<uint32_t>(image.width),
                       static_cast<uint32_t>(image.height), 16, PNG_COLOR_TYPE_GRAY, dotsPerInch);
    std::vector<uint8_t> row(2 * width);
    for (int32_t y = 0; y < image.height; ++y) {
        file.checkStop();
        const uint16_t* levels = image.levels.data() + static_cast<size_t>(y) * width;
        for (size_t x = 0; x < width; ++x) {
            row[2 * x] = static_cast<uint8_t>(levels[x] >> 8);
            row[2 * x + 1] = static_cast<uint8_t>(levels[x]);
        }
        encoder.row(row.data());
    }
    encoder.end();
    file.commit();
}

} // namespace frangeur
