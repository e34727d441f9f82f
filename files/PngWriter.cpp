#include "files/PngWriter.h"

#include <png.h>

#include <csetjmp>

namespace frangeur {

// libpng reports errors by a long jump back to the setjmp of the call that
// started the work: each call into it below goes through a function of its
// own that owns no object with a destructor.

struct PngWriter::Encoder {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ReplacementFile* file = nullptr;
    ~Encoder() { png_destroy_write_struct(&png, &info); }
};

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

bool writeHeader(png_structp png, png_infop info, const ImageLayout& layout) {
    if (setjmp(png_jmpbuf(png))) return false;
    int depth = 8, colourType = PNG_COLOR_TYPE_GRAY;
    if (layout.kind == ImageKind::BlackAndWhite) depth = 1;
    if (layout.kind == ImageKind::Colour) colourType = PNG_COLOR_TYPE_RGB;
    png_set_IHDR(png, info, static_cast<png_uint_32>(layout.side),
                 static_cast<png_uint_32>(layout.side), depth, colourType, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    const png_uint_32 perMetre = pixelsPerMetre(layout.dotsPerInch);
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

PngWriter::PngWriter(const std::filesystem::path& target, const ImageLayout& layout,
                     const std::atomic<bool>* stop)
    : ImageWriter(target, layout, stop), encoder_(std::make_unique<Encoder>()) {
    row_.resize(packedRowBytes(layout.side, layout.kind));
    Encoder& e = *encoder_;
    e.file = &file();
    e.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, onError, onWarning);
    if (e.png) e.info = png_create_info_struct(e.png);
    if (!e.info) throw Error("Mémoire insuffisante pour écrire une image PNG");
    png_set_write_fn(e.png, e.file, writeBytes, flushNothing);
    if (!writeHeader(e.png, e.info, layout)) throw file().cannotWrite();
}

PngWriter::~PngWriter() = default;

void PngWriter::writeRow(int32_t, const uint32_t* colours) {
    // In a 1-bit grey PNG, 1 is white.
    packRow(colours, layout().side, layout().kind, true, row_.data());
    if (!writeOneRow(encoder_->png, row_.data())) throw file().cannotWrite();
}

void PngWriter::writeEnd() {
    if (!writeTrailer(encoder_->png, encoder_->info)) throw file().cannotWrite();
}

} // namespace frangeur
