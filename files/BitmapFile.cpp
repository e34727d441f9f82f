#include "files/BitmapFile.h"

#include "files/FileReplace.h"
#include "numbers/Errors.h"

#include <algorithm>
#include <cmath>
#include <fstream>
#include <iterator>

namespace frangeur {

namespace {

void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

uint32_t get32(const std::vector<uint8_t>& in, size_t at) {
    return in[at] | in[at + 1] << 8 | in[at + 2] << 16 | static_cast<uint32_t>(in[at + 3]) << 24;
}

constexpr uint32_t kHeaderSize = kBitmapHeaderBytes;

uint32_t rowBytes(int32_t side) {
    return (static_cast<uint32_t>(side) * 3 + 3) & ~3u;
}

} // namespace

void checkBitmapSide(int32_t side) {
    const uint64_t dataSize = static_cast<uint64_t>(rowBytes(std::max(side, 0))) *
                              static_cast<uint64_t>(std::max(side, 0));
    if (dataSize + kHeaderSize > 0xFFFFFFFFull)
        throw Error("L'image est trop grande pour un fichier bitmap");
}

uint32_t bitmapRowBytes(int32_t side) {
    return rowBytes(side);
}

void bitmapRow(const uint32_t* colours, int32_t side, uint8_t* out) {
    uint8_t* p = out;
    for (int32_t x = 0; x < side; ++x, p += 3) {
        const uint32_t c = colours[x]; // 0x00BBGGRR; the file stores blue, green, red
        p[0] = static_cast<uint8_t>(c >> 16);
        p[1] = static_cast<uint8_t>(c >> 8);
        p[2] = static_cast<uint8_t>(c);
    }
    std::fill(p, out + rowBytes(side), uint8_t{0});
}

std::vector<uint8_t> bitmapHeader(int32_t side, int32_t dotsPerInch) {
    checkBitmapSide(side);
    const uint64_t dataSize = static_cast<uint64_t>(rowBytes(side)) * static_cast<uint64_t>(side);
    const uint32_t pixelsPerMetre =
        dotsPerInch > 0 ? static_cast<uint32_t>(std::lround(dotsPerInch / 0.0254)) : 0;
    std::vector<uint8_t> out;
    out.reserve(kHeaderSize);
    out.push_back('B');
    out.push_back('M');
    put32(out, static_cast<uint32_t>(kHeaderSize + dataSize)); // file size
    put32(out, 0);                                             // reserved
    put32(out, kHeaderSize);                                   // offset of the pixels
    put32(out, 40);                                            // information header size
    put32(out, static_cast<uint32_t>(side));                   // width
    put32(out, static_cast<uint32_t>(side));                   // height: rows bottom up
    put16(out, 1);                                             // planes
    put16(out, 24);                                            // bits a pixel
    put32(out, 0);                                             // no compression
    put32(out, static_cast<uint32_t>(dataSize));
    put32(out, pixelsPerMetre);
    put32(out, pixelsPerMetre);
    put32(out, 0); // colours used
    put32(out, 0); // important colours
    return out;
}

bool writeBitmap(ByteSink& sink, const HoloImage& image, int32_t dotsPerInch) {
    const int32_t side = image.side();
    std::vector<uint8_t> out = bitmapHeader(side, dotsPerInch);
    if (!sink.write(out.data(), out.size())) return false;
    // Row by row, so that the file never needs a second copy of the image.
    out.resize(rowBytes(side));
    for (int32_t y = side - 1; y >= 0; --y) {
        bitmapRow(image.row(y), side, out.data());
        if (!sink.write(out.data(), out.size())) return false;
    }
    return true;
}

std::vector<uint8_t> bitmapBytes(const HoloImage& image, int32_t dotsPerInch) {
    std::vector<uint8_t> bytes;
    class VectorSink : public ByteSink {
      public:
        explicit VectorSink(std::vector<uint8_t>& v) : v_(v) {}
        bool write(const uint8_t* data, size_t size) override {
            v_.insert(v_.end(), data, data + size);
            return true;
        }

      private:
        std::vector<uint8_t>& v_;
    } sink(bytes);
    writeBitmap(sink, image, dotsPerInch);
    return bytes;
}

void saveBitmap(const std::filesystem::path& name, const HoloImage& image, int32_t dotsPerInch,
                const std::atomic<bool>* stop) {
    checkBitmapSide(image.side());
    replaceFileContent(
        name,
        [&](ByteSink& sink) {
            if (!writeBitmap(sink, image, dotsPerInch))
                throw Error("Impossible d'écrire le fichier « " + name.string() + " »");
        },
        stop);
}

HoloImage loadBitmap(const std::filesystem::path& name) {
    std::ifstream in(name, std::ios::binary);
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
    if (bytes.size() < kHeaderSize || bytes[0] != 'B' || bytes[1] != 'M' ||
        get32(bytes, 14) != 40 || (bytes[28] | bytes[29] << 8) != 24)
        throw Error("Le fichier « " + name.string() + " » n'est pas un bitmap 24 bits");
    const int32_t width = static_cast<int32_t>(get32(bytes, 18));
    const int32_t height = static_cast<int32_t>(get32(bytes, 22));
    const uint32_t offset = get32(bytes, 10);
    if (width != height || width < 0 || width > 65535 ||
        offset + static_cast<uint64_t>(rowBytes(width)) * static_cast<uint64_t>(width) >
            bytes.size())
        throw Error("Le fichier « " + name.string() + " » n'est pas une image d'hologramme");
    HoloImage image(width);
    for (int32_t y = 0; y < width; ++y) {
        const uint8_t* p =
            bytes.data() + offset + static_cast<size_t>(width - 1 - y) * rowBytes(width);
        for (int32_t x = 0; x < width; ++x, p += 3)
            image.setPixel(x, y, p[2] | p[1] << 8 | static_cast<uint32_t>(p[0]) << 16);
    }
    return image;
}

} // namespace frangeur
