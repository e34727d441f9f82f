#include "files/TiffWriter.h"

#include <tiffio.h>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cstdio>
#include <limits>
#include <sys/stat.h>

namespace frangeur {

namespace {

// Strips of about this many uncompressed bytes: libtiff holds one strip's
// output and one offset per strip, so memory stays a few rows at any side.
constexpr uint64_t kStripBytes = 1 << 20;

uint32_t rowsPerStrip(uint64_t rowBytes, int32_t rows) {
    return static_cast<uint32_t>(std::clamp<uint64_t>(kStripBytes / rowBytes, 1, uint64_t(rows)));
}

uint32_t rowsPerStrip(int32_t side, ImageKind kind) {
    return rowsPerStrip(packedRowBytes(side, kind), side);
}

} // namespace

uint64_t tiffSizeBound(int32_t side, ImageKind kind) {
    const uint64_t n = static_cast<uint64_t>(std::max(side, 0));
    const uint64_t strips =
        (n + rowsPerStrip(std::max(side, 1), kind) - 1) / rowsPerStrip(std::max(side, 1), kind);
    uint64_t data = 0;
    switch (kind) {
    case ImageKind::BlackAndWhite:
        // Group 4 spends at most 7 bits on a pixel (a vertical mode code of
        // 7 bits moves at least one pixel; a horizontal mode spends at most
        // 12 bits on two), plus the start of each row.
        data = n * (n + 4);
        break;
    case ImageKind::Grey:
        data = n * n + n * n / 1000 + 64 * strips;
        break;
    case ImageKind::Colour:
        data = 3 * n * n + 3 * n * n / 1000 + 64 * strips;
        break;
    }
    // Headers, tags and the two strip tables of eight bytes a strip.
    return data + 65536 + 16 * strips;
}

bool tiffNeedsBigTiff(int32_t side, ImageKind kind) {
    return tiffSizeBound(side, kind) > std::numeric_limits<uint32_t>::max();
}

namespace {

// libtiff works through client procedures on the temporary file; its errors
// come back as return codes, never as exceptions or jumps.
struct TiffStream {
    ReplacementFile* file = nullptr;
    bool reading = false; // the last access read: stdio wants a seek in between
};

int quiet(TIFF*, void*, const char*, const char*, va_list) {
    return 1; // handled: nothing goes to the standard error
}

tmsize_t readProc(thandle_t h, void* data, tmsize_t size) {
    auto& s = *static_cast<TiffStream*>(h);
    std::FILE* f = s.file->stream();
    if (!s.reading && fseeko(f, 0, SEEK_CUR) != 0) return -1;
    s.reading = true;
    return static_cast<tmsize_t>(std::fread(data, 1, static_cast<size_t>(size), f));
}

tmsize_t writeProc(thandle_t h, void* data, tmsize_t size) {
    auto& s = *static_cast<TiffStream*>(h);
    if (s.reading && fseeko(s.file->stream(), 0, SEEK_CUR) != 0) s.file->fail(errno);
    s.reading = false;
    if (!s.file->write(static_cast<const uint8_t*>(data), static_cast<size_t>(size))) return -1;
    return size;
}

toff_t seekProc(thandle_t h, toff_t offset, int whence) {
    std::FILE* f = static_cast<TiffStream*>(h)->file->stream();
    if (fseeko(f, static_cast<off_t>(offset), whence) != 0) return static_cast<toff_t>(-1);
    return static_cast<toff_t>(ftello(f));
}

int closeProc(thandle_t) {
    return 0; // the file belongs to ReplacementFile
}

toff_t sizeProc(thandle_t h) {
    std::FILE* f = static_cast<TiffStream*>(h)->file->stream();
    struct stat status {};
    if (std::fflush(f) != 0 || fstat(fileno(f), &status) != 0) return 0;
    return static_cast<toff_t>(status.st_size);
}

int mapProc(thandle_t, void**, toff_t*) {
    return 0;
}

void unmapProc(thandle_t, void*, toff_t) {}

// libtiff on a temporary file, its messages silenced.
struct TiffOnFile {
    TiffStream stream;
    TIFF* tif = nullptr;

    TiffOnFile(ReplacementFile& file, const std::filesystem::path& target, bool big) {
        stream.file = &file;
        TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
        if (!options) throw Error("Mémoire insuffisante pour écrire une image TIFF");
        TIFFOpenOptionsSetErrorHandlerExtR(options, quiet, nullptr);
        TIFFOpenOptionsSetWarningHandlerExtR(options, quiet, nullptr);
        tif = TIFFClientOpenExt(target.string().c_str(), big ? "w8" : "w", &stream, readProc,
                                writeProc, seekProc, closeProc, sizeProc, mapProc, unmapProc,
                                options);
        TIFFOpenOptionsFree(options);
        if (!tif) throw file.cannotWrite();
    }
    // Before the temporary file closes: libtiff may still write to it.
    ~TiffOnFile() { close(); }
    TiffOnFile(const TiffOnFile&) = delete;
    TiffOnFile& operator=(const TiffOnFile&) = delete;
    void close() {
        if (tif) TIFFClose(tif);
        tif = nullptr;
    }

    // The tags every image of ours has: its size, its strips, its resolution.
    bool setLayout(uint32_t width, uint32_t height, uint32_t stripRows, int32_t dotsPerInch) {
        const float dpi = static_cast<float>(dotsPerInch);
        return TIFFSetField(tif, TIFFTAG_IMAGEWIDTH, width) &&
               TIFFSetField(tif, TIFFTAG_IMAGELENGTH, height) &&
               TIFFSetField(tif, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
               TIFFSetField(tif, TIFFTAG_ROWSPERSTRIP, stripRows) &&
               TIFFSetField(tif, TIFFTAG_XRESOLUTION, dpi) &&
               TIFFSetField(tif, TIFFTAG_YRESOLUTION, dpi) &&
               TIFFSetField(tif, TIFFTAG_RESOLUTIONUNIT, RESUNIT_INCH);
    }
    bool setDeflate() {
        return TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE) &&
               TIFFSetField(tif, TIFFTAG_PREDICTOR, PREDICTOR_HORIZONTAL) &&
               TIFFSetField(tif, TIFFTAG_ZIPQUALITY, kDeflateLevel);
    }
    // Everything after the last row, then closed: nothing is left to write
    // once the file is put in place.
    bool end() {
        const bool flushed = TIFFFlush(tif) == 1;
        close();
        return flushed;
    }
};

} // namespace

struct TiffWriter::Encoder : TiffOnFile {
    using TiffOnFile::TiffOnFile;
};

TiffWriter::TiffWriter(const std::filesystem::path& target, const ImageLayout& layout,
                       const std::atomic<bool>* stop, Variant variant)
    : ImageWriter(target, layout, stop) {
    row_.resize(packedRowBytes(layout.side, layout.kind));
    const bool big = variant == Variant::Big ||
                     (variant == Variant::Automatic && tiffNeedsBigTiff(layout.side, layout.kind));
    encoder_ = std::make_unique<Encoder>(file(), target, big);
    Encoder& e = *encoder_;

    TIFF* tif = e.tif;
    const auto side = static_cast<uint32_t>(layout.side);
    bool set = e.setLayout(side, side, rowsPerStrip(layout.side, layout.kind), layout.dotsPerInch);
    switch (layout.kind) {
    case ImageKind::BlackAndWhite:
        // The fax convention that Group 4 readers expect: 1 is black.
        set = set && TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 1) &&
              TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, 1) &&
              TIFFSetField(tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISWHITE) &&
              TIFFSetField(tif, TIFFTAG_COMPRESSION, COMPRESSION_CCITTFAX4);
        break;
    case ImageKind::Grey:
    case ImageKind::Colour: {
        const bool grey = layout.kind == ImageKind::Grey;
        set = set && TIFFSetField(tif, TIFFTAG_BITSPERSAMPLE, 8) &&
              TIFFSetField(tif, TIFFTAG_SAMPLESPERPIXEL, grey ? 1 : 3) &&
              TIFFSetField(tif, TIFFTAG_PHOTOMETRIC,
                           grey ? PHOTOMETRIC_MINISBLACK : PHOTOMETRIC_RGB) &&
              e.setDeflate();
        break;
    }
    }
    if (!set) throw file().cannotWrite();
}

TiffWriter::~TiffWriter() = default;

void TiffWriter::writeRow(int32_t y, const uint32_t* colours) {
    packRow(colours, layout().side, layout().kind, false, row_.data());
    if (TIFFWriteScanline(encoder_->tif, row_.data(), static_cast<uint32_t>(y), 0) != 1)
        throw file().cannotWrite();
}

void TiffWriter::writeEnd() {
    if (!encoder_->end()) throw file().cannotWrite();
}

void saveTiff16(const std::filesystem::path& name, const GreyImage16& image, int32_t dotsPerInch,
                const std::atomic<bool>* stop) {
    if (!consistent(image)) throw Error("L'image TIFF à écrire est vide ou incohérente");
    checkImageLayout({image.width, ImageKind::Grey, dotsPerInch});
    ReplacementFile file(name, stop);
    const auto width = static_cast<size_t>(image.width);
    // Deflate adds less than a thousandth to the levels' two bytes.
    const uint64_t levelBytes = 2 * uint64_t(width) * uint64_t(image.height);
    const bool big =
        levelBytes + levelBytes / 1000 + (1u << 20) > std::numeric_limits<uint32_t>::max();
    TiffOnFile tiff(file, name, big);
    const bool set =
        tiff.setLayout(static_cast<uint32_t>(image.width), static_cast<uint32_t>(image.height),
                       rowsPerStrip(2 * width, image.height), dotsPerInch) &&
        TIFFSetField(tiff.tif, TIFFTAG_BITSPERSAMPLE, 16) &&
        TIFFSetField(tiff.tif, TIFFTAG_SAMPLESPERPIXEL, 1) &&
        TIFFSetField(tiff.tif, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_MINISBLACK) && tiff.setDeflate();
    if (!set) throw file.cannotWrite();
    // libtiff takes the samples in the machine's order, and may change them.
    std::vector<uint16_t> row(width);
    for (int32_t y = 0; y < image.height; ++y) {
        file.checkStop();
        const uint16_t* levels = image.levels.data() + static_cast<size_t>(y) * width;
        std::copy(levels, levels + width, row.begin());
        if (TIFFWriteScanline(tiff.tif, row.data(), static_cast<uint32_t>(y), 0) != 1)
            throw file.cannotWrite();
    }
    if (!tiff.end() || file.failed()) throw file.cannotWrite();
    file.commit();
}

} // namespace frangeur
