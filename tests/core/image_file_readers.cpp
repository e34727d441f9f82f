/*
 * Reads image files back through libraries and tools that are separate from the writers under
 * test, into ReadBack records of 0x00BBGGRR colours listed row by row from the top. keeper either
 * stores every row in colours or hands each row to a caller's EachRow visitor instead. libpng and
 * libtiff decode PNG and TIFF; the 24-bit bitmap is both built and parsed by hand from its header
 * fields. PDFs go through the poppler command-line tools run by commandOutput, whose PNM or PNG
 * output is read and then deleted. dark and darkRuns then measure positions on a rasterised page.
 */
#include "tests/core/image_file_readers.h"

#include <png.h>
#include <tiffio.h>

#include <cmath>
#include <csetjmp>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace frangeur::testing {

namespace fs = std::filesystem;

namespace {

// Repeats the level in all three bytes: 0x80 gives 0x808080.
uint32_t grey(uint8_t level) {
    return level * 0x010101u;
}

// Bytes stored R, G, B become 0x00BBGGRR; the last byte is widened to uint32 before its 16-bit
// shift.
uint32_t rgb(const uint8_t* p) {
    return p[0] | p[1] << 8 | static_cast<uint32_t>(p[2]) << 16;
}

// libpng's error handler must not return, so it jumps back to the setjmp in readPngInto, which
// then returns false; the message is ignored.
[[noreturn]] void pngError(png_structp png, png_const_charp) {
    png_longjmp(png, 1);
}

// Holds a setjmp: owns nothing with a destructor, all buffers are the caller's.
bool readPngInto(png_structp png, png_infop info, std::FILE* file, PngRead* out,
                 std::vector<uint8_t>* row, std::vector<uint32_t>* colours, const EachRow* each) {
    // A nonzero return means pngError jumped back here from a libpng call further down.
    if (setjmp(png_jmpbuf(png))) return false;
    png_init_io(png, file);
    png_read_info(png, info);
    png_uint_32 w = 0, h = 0;
    int interlace = 0;
    png_get_IHDR(png, info, &w, &h, &out->bitDepth, &out->colourType, &interlace, nullptr, nullptr);
    out->width = static_cast<int32_t>(w);
    out->height = static_cast<int32_t>(h);
    png_uint_32 px = 0, py = 0;
    // hasPhys is true only when a pHYs chunk is present; otherwise physX and physY stay 0.
    out->hasPhys = png_get_pHYs(png, info, &px, &py, &out->physUnit) != 0;
    out->physX = px;
    out->physY = py;
    // One buffer sized by libpng's row byte count is reused for every row.
    row->resize(png_get_rowbytes(png, info));
    colours->resize(w);
    for (png_uint_32 y = 0; y < h; ++y) {
        // No transforms are set, so each row arrives in the file's own packed layout, decoded by
        // hand below.
        png_read_row(png, row->data(), nullptr);
        for (png_uint_32 x = 0; x < w; ++x) {
            uint32_t c = 0;
            const uint8_t* r = row->data();
            // One-bit grey is packed most significant bit first: x = 10 reads byte 1 shifted right
            // by 5, and a 1 is white.
            if (out->colourType == PNG_COLOR_TYPE_GRAY && out->bitDepth == 1)
                c = (r[x / 8] >> (7 - x % 8)) & 1 ? 0xFFFFFF : 0;
            else if (out->colourType == PNG_COLOR_TYPE_GRAY && out->bitDepth == 8)
                c = grey(r[x]);
            else if (out->colourType == PNG_COLOR_TYPE_RGB && out->bitDepth == 8)
                c = rgb(r + 3 * x);
            else if (out->colourType == PNG_COLOR_TYPE_GRAY && out->bitDepth == 16) {
                // Samples are big-endian: bytes 0x12 0x34 keep the level 0x1234 and give the
                // colour grey(0x12) = 0x121212.
                out->levels.push_back(static_cast<uint16_t>(r[2 * x] << 8 | r[2 * x + 1]));
                c = grey(r[2 * x]);
            } else
                png_error(png, "unexpected form");
            (*colours)[x] = c;
        }
        (*each)(static_cast<int32_t>(y), *colours);
    }
    // Reads the chunks after the image data; an error there also jumps back to the setjmp.
    png_read_end(png, nullptr);
    return true;
}

// Keeps every row in `colours` unless a visitor takes them.
EachRow keeper(ReadBack& out, const EachRow& each) {
    // With a visitor, colours stays empty; otherwise the returned lambda holds a reference to out,
    // so it must not outlive it.
    if (each) return each;
    return [&out](int32_t, const std::vector<uint32_t>& row) {
        out.colours.insert(out.colours.end(), row.begin(), row.end());
    };
}

// A PNM file (P4, P5 or P6) as pdfimages writes it, read row by row.
ReadBack readPnm(const fs::path& name, const EachRow& each) {
    std::ifstream in(name, std::ios::binary);
    // Skips white space and # comments up to the end of their line, then gathers characters up to
    // the next white space; consuming that single byte leaves the stream on the first raster byte
    // after the header.
    auto token = [&] {
        std::string t;
        int c = in.get();
        while (c == '#' || std::isspace(c)) {
            if (c == '#')
                while (c != '\n' && c != EOF)
                    c = in.get();
            c = in.get();
        }
        while (c != EOF && !std::isspace(c)) {
            t += static_cast<char>(c);
            c = in.get();
        }
        return t; // the white space after it is read too
    };
    const std::string magic = token();
    ReadBack image;
    image.width = std::stoi(token());
    image.height = std::stoi(token());
    // P4 headers have no largest value.
    if (magic != "P4") token(); // the largest value
    const EachRow visit = keeper(image, each);
    const size_t w = static_cast<size_t>(image.width);
    // P4 packs eight pixels a byte, rounded up: w = 10 gives a stride of 2; P5 has one byte a
    // pixel and P6 three.
    const size_t stride = magic == "P4" ? (w + 7) / 8 : magic == "P5" ? w : 3 * w;
    std::vector<uint8_t> bytes(stride);
    std::vector<uint32_t> colours(w);
    for (int32_t y = 0; y < image.height; ++y) {
        if (!in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(stride)))
            throw std::runtime_error("short PNM file " + name.string());
        const uint8_t* r = bytes.data();
        for (size_t x = 0; x < w; ++x)
            colours[x] = magic == "P4"   ? ((r[x / 8] >> (7 - x % 8)) & 1 ? 0 : 0xFFFFFF)
                         : magic == "P5" ? grey(r[x])
                                         : rgb(r + 3 * x);
        visit(y, colours);
    }
    return image;
}

} // namespace

PngRead readPng(const fs::path& name, const EachRow& each) {
    PngRead out;
    const EachRow visit = keeper(out, each);
    std::vector<uint32_t> colours;
    // The deleter closes the file on every path, including the throws below.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(name.c_str(), "rb"),
                                                         std::fclose);
    if (!file) throw std::runtime_error("cannot open " + name.string());
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, pngError, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<uint8_t> row;
    const bool read = readPngInto(png, info, file.get(), &out, &row, &colours, &visit);
    // The read structures are destroyed whether or not the read succeeded, before any throw.
    png_destroy_read_struct(&png, &info, nullptr);
    if (!read) throw std::runtime_error("libpng refuses " + name.string());
    return out;
}

TiffRead readTiff(const fs::path& name, const EachRow& each) {
    TIFF* tif = TIFFOpen(name.c_str(), "r");
    if (!tif) throw std::runtime_error("libtiff refuses " + name.string());
    // Closes the TIFF on every later throw as well as on return.
    std::unique_ptr<TIFF, void (*)(TIFF*)> closing(tif, TIFFClose);
    TiffRead out;
    out.big = TIFFIsBigTIFF(tif);
    uint32_t w = 0, h = 0;
    uint16_t bits = 0, samples = 0, photometric = 0, compression = 0, unit = 0;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &w);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &h);
    // The Defaulted calls supply the TIFF default when a tag is absent; photometric and the
    // resolutions use TIFFGetField and keep their initial zeros when absent.
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &samples);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &photometric);
    TIFFGetFieldDefaulted(tif, TIFFTAG_COMPRESSION, &compression);
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &out.xResolution);
    TIFFGetField(tif, TIFFTAG_YRESOLUTION, &out.yResolution);
    TIFFGetFieldDefaulted(tif, TIFFTAG_RESOLUTIONUNIT, &unit);
    out.width = static_cast<int32_t>(w);
    out.height = static_cast<int32_t>(h);
    out.bitsPerSample = bits;
    out.samplesPerPixel = samples;
    out.photometric = photometric;
    out.compression = compression;
    out.resolutionUnit = unit;
    std::vector<uint8_t> row(static_cast<size_t>(TIFFScanlineSize(tif)));
    const EachRow visit = keeper(out, each);
    std::vector<uint32_t> colours;
    for (uint32_t y = 0; y < h; ++y) {
        colours.clear();
        // Rows are asked for in increasing y, the order libtiff can always serve; TIFFReadScanline
        // returns 1 on success.
        if (TIFFReadScanline(tif, row.data(), y, 0) != 1)
            throw std::runtime_error("libtiff cannot read a row of " + name.string());
        for (uint32_t x = 0; x < w; ++x) {
            uint32_t c = 0;
            if (bits == 1 && samples == 1) {
                const bool one = (row[x / 8] >> (7 - x % 8)) & 1;
                // A set bit is white only when zero means black; otherwise a set bit is black.
                c = one == (photometric == PHOTOMETRIC_MINISBLACK) ? 0xFFFFFF : 0;
            } else if (bits == 8 && samples == 1) {
                // When zero means white, the level is inverted: 0 becomes 255.
                c = grey(photometric == PHOTOMETRIC_MINISWHITE ? 255 - row[x] : row[x]);
            } else if (bits == 8 && samples == 3) {
                c = rgb(row.data() + 3 * x);
            } else {
                throw std::runtime_error("unexpected TIFF form in " + name.string());
            }
            colours.push_back(c);
        }
        visit(static_cast<int32_t>(y), colours);
    }
    return out;
}

namespace {

// Lowest byte first: 54 in four bytes gives 36 00 00 00 in hex.
void putLittle(std::vector<uint8_t>& out, uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i)
        out.push_back(static_cast<uint8_t>(value >> (8 * i)));
}

// Reads four bytes little-endian without a bounds check; loadBitmap checks the size first. The top
// byte is widened so its shift cannot overflow int.
uint32_t little32(const std::vector<uint8_t>& in, size_t at) {
    return in[at] | in[at + 1] << 8 | in[at + 2] << 16 | static_cast<uint32_t>(in[at + 3]) << 24;
}

size_t bitmapStride(int32_t side) {
    // Three bytes a pixel rounded up to a multiple of four: side 5 gives 15, rounded to 16.
    return (3 * static_cast<size_t>(side) + 3) / 4 * 4;
}

} // namespace

std::vector<uint8_t> bitmapBytes(const HoloImage& image, int32_t dotsPerInch) {
    const int32_t side = image.side();
    const size_t stride = bitmapStride(side);
    const auto pixelBytes = static_cast<uint32_t>(stride * static_cast<size_t>(side));
    // Converts dots per inch to dots per metre: 300 dpi gives 300 / 0.0254 = 11811.02, rounded to
    // 11811.
    const auto perMetre = static_cast<uint32_t>(std::lround(dotsPerInch / 0.0254));
    std::vector<uint8_t> out{'B', 'M'};
    putLittle(out, 54 + pixelBytes, 4); // the file's size
    putLittle(out, 0, 4);
    // 54 is the 14-byte file header plus the 40-byte information header.
    putLittle(out, 54, 4); // where the pixels start
    putLittle(out, 40, 4); // BITMAPINFOHEADER
    putLittle(out, static_cast<uint32_t>(side), 4);
    putLittle(out, static_cast<uint32_t>(side), 4); // positive: bottom up
    putLittle(out, 1, 2);                           // planes
    putLittle(out, 24, 2);
    putLittle(out, 0, 4); // BI_RGB
    putLittle(out, pixelBytes, 4);
    putLittle(out, perMetre, 4);
    putLittle(out, perMetre, 4);
    putLittle(out, 0, 4);
    putLittle(out, 0, 4);
    // The first row written is the image's last, matching the positive height above.
    for (int32_t y = side - 1; y >= 0; --y) {
        for (int32_t x = 0; x < side; ++x) {
            const uint32_t c = image.pixel(x, y);
            // The byte c >> 16 is written first; loadBitmap reassembles the bytes in the reverse
            // order.
            out.insert(out.end(), {static_cast<uint8_t>(c >> 16), static_cast<uint8_t>(c >> 8),
                                   static_cast<uint8_t>(c)});
        }
        // Zero padding up to the four-byte stride.
        out.resize(out.size() + stride - 3 * static_cast<size_t>(side), 0);
    }
    return out;
}

HoloImage loadBitmap(const fs::path& name) {
    std::ifstream in(name, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    // Checks the signature, a 40-byte information header, 24 bits a pixel at byte 28 and no
    // compression at byte 30.
    if (bytes.size() < 54 || bytes[0] != 'B' || bytes[1] != 'M' || little32(bytes, 14) != 40 ||
        (bytes[28] | bytes[29] << 8) != 24 || little32(bytes, 30) != 0)
        throw std::runtime_error(name.string() + " is not a 24-bit bitmap");
    const auto side = static_cast<int32_t>(little32(bytes, 18));
    const uint32_t offset = little32(bytes, 10);
    // Width at 18 and height at 22 must be equal and non-negative, and every padded row must lie
    // within the file.
    if (side < 0 || little32(bytes, 22) != static_cast<uint32_t>(side) ||
        offset + bitmapStride(side) * static_cast<size_t>(side) > bytes.size())
        throw std::runtime_error(name.string() + " is not a square bitmap");
    HoloImage image(side);
    for (int32_t y = 0; y < side; ++y) {
        const uint8_t* p =
            bytes.data() + offset + static_cast<size_t>(side - 1 - y) * bitmapStride(side);
        for (int32_t x = 0; x < side; ++x, p += 3)
            image.setPixel(x, y, p[2] | p[1] << 8 | static_cast<uint32_t>(p[0]) << 16);
    }
    return image;
}

std::string commandOutput(const std::string& command) {
    // popen runs the command through the shell; only its standard output is captured.
    std::unique_ptr<std::FILE, int (*)(std::FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) throw std::runtime_error("cannot run " + command);
    std::string out;
    char buffer[4096];
    size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe.get())) > 0)
        out.append(buffer, n);
    // release hands the stream over so the deleter does not close it a second time; a nonzero exit
    // status throws.
    if (pclose(pipe.release()) != 0) throw std::runtime_error("failed: " + command);
    return out;
}

namespace {

// Wraps the path in single quotes and turns each embedded quote into '\'': a'b becomes 'a'\''b'.
std::string quoted(const fs::path& path) {
    std::string q = "'";
    for (char c : path.string())
        q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

} // namespace

bool popplerAvailable() {
    // command -v fails for a missing tool, and the && chain gives 0 only when all four are found.
    return std::system("command -v pdfimages >/dev/null && command -v pdfinfo >/dev/null && "
                       "command -v pdftotext >/dev/null && command -v pdftocairo >/dev/null") == 0;
}

PdfImageEntry pdfImageList(const fs::path& pdf) {
    std::istringstream lines(commandOutput("pdfimages -list " + quoted(pdf)));
    std::string line;
    std::getline(lines, line); // the titles
    std::getline(lines, line); // the rule under them
    // The third line describes the first image.
    std::getline(lines, line);
    // page num type width height color comp bpc enc interp object ID x-ppi y-ppi size ratio
    std::istringstream fields(line);
    PdfImageEntry e;
    std::string page, num, type, interp, object, id;
    // Columns are read in the order of the header above; page, num, type, interp, object and id
    // are read only to skip them.
    fields >> page >> num >> type >> e.width >> e.height >> e.colour >> e.components >>
        e.bitsPerComponent >> e.encoding >> interp >> object >> id >> e.xPpi >> e.yPpi;
    // Any field that fails to parse leaves the stream failed, so the whole line is reported.
    if (!fields) throw std::runtime_error("unexpected pdfimages -list line: " + line);
    return e;
}

ReadBack pdfImagePixels(const fs::path& pdf, const EachRow& each) {
    const fs::path root = pdf.string() + ".image";
    commandOutput("pdfimages " + quoted(pdf) + " " + quoted(root));
    // pdfimages names its first image root-000 with an extension that depends on the image's type;
    // the first file found is read, then deleted.
    for (const char* extension : {".pbm", ".pgm", ".ppm"}) {
        const fs::path file = root.string() + "-000" + extension;
        if (fs::exists(file)) {
            ReadBack image = readPnm(file, each);
            fs::remove(file);
            return image;
        }
    }
    throw std::runtime_error("pdfimages extracted nothing from " + pdf.string());
}

void pdfPageSize(const fs::path& pdf, double& width, double& height) {
    std::istringstream lines(commandOutput("pdfinfo " + quoted(pdf)));
    std::string line;
    while (std::getline(lines, line))
        if (line.rfind("Page size:", 0) == 0) {
            // Skips the ten characters of "Page size:"; a line " 595 x 842 pts" gives 595 and 842,
            // with "x" read into times.
            std::istringstream fields(line.substr(10));
            std::string times;
            fields >> width >> times >> height;
            return;
        }
    throw std::runtime_error("pdfinfo gives no page size for " + pdf.string());
}

std::string pdfText(const fs::path& pdf) {
    // "-" sends the text to standard output.
    return commandOutput("pdftotext -enc UTF-8 " + quoted(pdf) + " -");
}

ReadBack rasterisePdf(const fs::path& pdf, int dotsPerInch) {
    const fs::path base = pdf.string() + ".page";
    // -singlefile keeps any page number out of the name, so the output is base.png.
    commandOutput("pdftocairo -png -gray -singlefile -antialias none -r " +
                  std::to_string(dotsPerInch) + " " + quoted(pdf) + " " + quoted(base));
    const fs::path png = base.string() + ".png";
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, png.c_str()))
        throw std::runtime_error("cannot read the raster of " + pdf.string());
    // The format is set before PNG_IMAGE_SIZE, which sizes the buffer from it: one grey byte a
    // pixel.
    image.format = PNG_FORMAT_GRAY;
    std::vector<uint8_t> levels(PNG_IMAGE_SIZE(image));
    // A row stride of 0 means rows packed at the image's width.
    if (!png_image_finish_read(&image, nullptr, levels.data(), 0, nullptr))
        throw std::runtime_error("cannot read the raster of " + pdf.string());
    fs::remove(png);
    ReadBack out;
    out.width = static_cast<int32_t>(image.width);
    out.height = static_cast<int32_t>(image.height);
    // The whole page is kept in colours; this reader takes no visitor.
    for (uint8_t level : levels)
        out.colours.push_back(grey(level));
    return out;
}

bool dark(const ReadBack& page, int32_t x, int32_t y) {
    // Row-major index with no bounds check; the low byte, equal to the other channels on a grey
    // raster, below 128 counts as dark.
    return (page.colours[static_cast<size_t>(y) * static_cast<size_t>(page.width) +
                         static_cast<size_t>(x)] &
            0xFF) < 128;
}

// Each maximal run of dark pixels gives its midpoint: pixels 3 to 5 give 4.0, pixels 3 to 4 give
// 3.5.
std::vector<double> darkRuns(const ReadBack& page, int32_t at, bool alongRow) {
    std::vector<double> centres;
    const int32_t length = alongRow ? page.width : page.height;
    const auto isDark = [&](int32_t i) { return alongRow ? dark(page, i, at) : dark(page, at, i); };
    for (int32_t i = 0; i < length;) {
        if (!isDark(i)) {
            ++i;
            continue;
        }
        const int32_t start = i;
        // Stops on the first light pixel or at the end, so the outer loop resumes past the run.
        while (i < length && isDark(i))
            ++i;
        centres.push_back((start + i - 1) / 2.0);
    }
    return centres;
}

} // namespace frangeur::testing
