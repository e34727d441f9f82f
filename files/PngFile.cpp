/*
 * Encodes a 16-bit grey image into PNG bytes in memory with libpng, saves those bytes to a file,
 * and reads such a file back. Every libpng call that can fail runs inside encode, readHeader or
 * readRows. libpng errors go through onError, which copies the message into a PngProblem and jumps
 * back to the failing function's setjmp, and that function returns false. Output is appended to a
 * vector by writeBytes, and input is read from a buffer of the whole file by readBytes. A file is
 * read in order: signature check, readHeader, then readRows.
 */
#include "files/PngFile.h"

#include "files/FileReplace.h"
#include "numbers/Errors.h"

#include <png.h>

#include <cmath>
#include <csetjmp>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

namespace frangeur {

// libpng reports errors by a long jump back to the setjmp of the call that
// started the work. The functions holding a setjmp below therefore own no
// object with a destructor: everything they fill is created by their
// callers.

namespace {

// The message is a plain array, zeroed at the start, so nothing needs destroying across the long
// jump and an empty message means libpng gave none.
struct PngProblem {
    char message[256] = {};
};

[[noreturn]] void onError(png_structp png, png_const_charp message) {
    auto* problem = static_cast<PngProblem*>(png_get_error_ptr(png));
    // At most 255 bytes are copied, so the last byte stays zero and the message stays terminated.
    std::strncpy(problem->message, message ? message : "", sizeof problem->message - 1);
    png_longjmp(png, 1);
}

void onWarning(png_structp, png_const_charp) {}

// A failing insert must not throw through libpng's frames, so full records the failure and
// png_error turns it into a long jump.
struct MemoryOut {
    std::vector<uint8_t>* bytes;
    bool full = false;
};

void writeBytes(png_structp png, png_bytep data, size_t length) {
    auto* out = static_cast<MemoryOut*>(png_get_io_ptr(png));
    try {
        out->bytes->insert(out->bytes->end(), data, data + length);
    } catch (...) {
        out->full = true;
    }
    if (out->full) png_error(png, "out of memory");
}

void flushNothing(png_structp) {}

bool encode(png_structp png, png_infop info, const GreyImage16& image, int32_t dotsPerInch,
            uint8_t* row) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_IHDR(png, info, static_cast<png_uint_32>(image.width),
                 static_cast<png_uint_32>(image.height), 16, PNG_COLOR_TYPE_GRAY,
                 PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    if (dotsPerInch > 0) {
        // Pixels per metre are rounded: 600 dpi gives 600 / 0.0254 = 23622.05, which becomes
        // 23622. With no resolution of 1 or more, no pHYs chunk is written.
        auto perMetre = static_cast<png_uint_32>(std::lround(dotsPerInch / 0.0254));
        png_set_pHYs(png, info, perMetre, perMetre, PNG_RESOLUTION_METER);
    }
    png_write_info(png, info);
    const size_t width = static_cast<size_t>(image.width);
    for (int32_t y = 0; y < image.height; ++y) {
        const uint16_t* levels = image.levels.data() + static_cast<size_t>(y) * width;
        for (size_t x = 0; x < width; ++x) { // PNG samples are big-endian
            // The high byte comes first, so the level 0x1234 becomes the bytes 0x12 and 0x34.
            row[2 * x] = static_cast<uint8_t>(levels[x] >> 8);
            row[2 * x + 1] = static_cast<uint8_t>(levels[x]);
        }
        png_write_row(png, row);
    }
    png_write_end(png, info);
    return true;
}

struct MemoryIn {
    const uint8_t* data;
    size_t size;
    size_t position = 0;
};

void readBytes(png_structp png, png_bytep data, size_t length) {
    auto* in = static_cast<MemoryIn*>(png_get_io_ptr(png));
    // The test compares length with the bytes that remain, rather than adding to position, so it
    // cannot overflow; position never passes size.
    if (length > in->size - in->position) png_error(png, "truncated file");
    std::memcpy(data, in->data + in->position, length);
    in->position += length;
}

// Reads the header; false when the file is damaged or not 16-bit grey.
bool readHeader(png_structp png, png_infop info, png_uint_32* width, png_uint_32* height) {
    if (setjmp(png_jmpbuf(png))) return false;
    png_read_info(png, info);
    int depth = 0, colourType = 0, interlace = 0;
    png_get_IHDR(png, info, width, height, &depth, &colourType, &interlace, nullptr, nullptr);
    // Only the layout that readRows unpacks is accepted: two bytes a pixel in one pass.
    return depth == 16 && colourType == PNG_COLOR_TYPE_GRAY && interlace == PNG_INTERLACE_NONE;
}

bool readRows(png_structp png, const png_uint_32 width, const png_uint_32 height, uint8_t* row,
              uint16_t* levels) {
    if (setjmp(png_jmpbuf(png))) return false;
    for (png_uint_32 y = 0; y < height; ++y) {
        png_read_row(png, row, nullptr);
        for (png_uint_32 x = 0; x < width; ++x)
            levels[static_cast<size_t>(y) * width + x] =
                static_cast<uint16_t>(row[2 * x] << 8 | row[2 * x + 1]);
    }
    // Reading the chunks after the image data makes an error there fail the read as well.
    png_read_end(png, nullptr);
    return true;
}

} // namespace

std::vector<uint8_t> png16Bytes(const GreyImage16& image, int32_t dotsPerInch) {
    if (image.width <= 0 || image.height <= 0 ||
        image.levels.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height))
        throw Error("L'image PNG à écrire est vide ou incohérente");
    std::vector<uint8_t> bytes;
    std::vector<uint8_t> row(2 * static_cast<size_t>(image.width));
    PngProblem problem;
    MemoryOut out{&bytes};
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, &problem, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    bool done = false;
    // If either structure could not be created, done stays false and the error below has no libpng
    // message.
    if (info) {
        png_set_write_fn(png, &out, writeBytes, flushNothing);
        done = encode(png, info, image, dotsPerInch, row.data());
    }
    png_destroy_write_struct(&png, &info);
    if (!done)
        throw Error(std::string("Impossible de coder l'image PNG") +
                    (problem.message[0] ? std::string(" : ") + problem.message : std::string()));
    return bytes;
}

void savePng16(const std::filesystem::path& name, const GreyImage16& image, int32_t dotsPerInch,
               const std::atomic<bool>* stop) {
    // The whole PNG is encoded first, so an encoding error throws before replaceFileContent is
    // reached.
    std::vector<uint8_t> bytes = png16Bytes(image, dotsPerInch);
    replaceFileContent(
        name,
        [&](ByteSink& sink) {
            if (!sink.write(bytes.data(), bytes.size()))
                throw Error("Impossible d'écrire le fichier « " + name.string() + " »");
        },
        stop);
}

GreyImage16 loadPng16(const std::filesystem::path& name) {
    std::ifstream in(name, std::ios::binary);
    if (!in) throw Error("Impossible de lire le fichier « " + name.string() + " »");
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // A single error serves every way a file can fail to be a 16-bit grey PNG.
    const Error notOne("Le fichier « " + name.string() +
                       " » n'est pas une image PNG 16 bits en niveaux de gris");
    if (bytes.size() < 8 || png_sig_cmp(bytes.data(), 0, 8) != 0) throw notOne;

    PngProblem problem;
    MemoryIn source{bytes.data(), bytes.size()};
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, &problem, onError, onWarning);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // Release destroys the read structures on every exit, including the throws below.
    struct Release {
        png_structp& png;
        png_infop& info;
        ~Release() { png_destroy_read_struct(&png, &info, nullptr); }
    } release{png, info};
    if (!info) throw Error("Mémoire insuffisante pour lire une image PNG");
    png_set_read_fn(png, &source, readBytes);

    png_uint_32 width = 0, height = 0;
    // The cap of 16384 on each side keeps the levels within 512 MiB (16384 × 16384 × 2 bytes) and
    // the sides within int32_t.
    if (!readHeader(png, info, &width, &height) || width > 16384 || height > 16384) throw notOne;
    GreyImage16 image;
    image.width = static_cast<int32_t>(width);
    image.height = static_cast<int32_t>(height);
    // The buffers are created here, because readRows, which holds the setjmp, must own nothing
    // with a destructor.
    image.levels.resize(static_cast<size_t>(width) * height);
    std::vector<uint8_t> row(2 * static_cast<size_t>(width));
    if (!readRows(png, width, height, row.data(), image.levels.data())) throw notOne;
    return image;
}

} // namespace frangeur
