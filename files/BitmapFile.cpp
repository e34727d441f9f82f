/*
 * A 24-bit bitmap file is built in pieces: the header, then each row on its own, so that a writer
 * can place rows as they come. Every field is written little-endian through put16 and put32.
 * checkBitmapSide makes sure the total size fits the 32-bit fields before any of it is made.
 */
#include "files/BitmapFile.h"

#include "files/ImageWriter.h"
#include "numbers/Errors.h"

#include <algorithm>

namespace frangeur {

namespace {

// The low byte goes first, as the format requires.
void put16(std::vector<uint8_t>& out, uint32_t v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

constexpr uint32_t kHeaderSize = kBitmapHeaderBytes;

uint32_t rowBytes(int32_t side) {
    // Three bytes a pixel, rounded up to a multiple of four: a side of 5 gives 15, then (15 + 3) &
    // ~3 = 16.
    return (static_cast<uint32_t>(side) * 3 + 3) & ~3u;
}

} // namespace

void checkBitmapSide(int32_t side) {
    // A negative side counts as 0 here.
    const uint64_t dataSize = static_cast<uint64_t>(rowBytes(std::max(side, 0))) *
                              static_cast<uint64_t>(std::max(side, 0));
    // The file size field must hold the header and every row.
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
    // The padding after the last pixel up to the row's end is zeroed.
    std::fill(p, out + rowBytes(side), uint8_t{0});
}

std::vector<uint8_t> bitmapHeader(int32_t side, int32_t dotsPerInch) {
    // This check comes first, so that the uint32_t casts below cannot truncate.
    checkBitmapSide(side);
    const uint64_t dataSize = static_cast<uint64_t>(rowBytes(side)) * static_cast<uint64_t>(side);
    const uint32_t perMetre = pixelsPerMetre(dotsPerInch);
    std::vector<uint8_t> out;
    out.reserve(kHeaderSize);
    out.push_back('B');
    out.push_back('M');
    put32(out, static_cast<uint32_t>(kHeaderSize + dataSize)); // file size
    put32(out, 0);                                             // reserved
    put32(out, kHeaderSize);                                   // offset of the pixels
    put32(out, 40);                                            // information header size
    put32(out, static_cast<uint32_t>(side));                   // width
    // A positive height means that the rows are stored bottom up.
    put32(out, static_cast<uint32_t>(side));                   // height: rows bottom up
    put16(out, 1);                                             // planes
    put16(out, 24);                                            // bits a pixel
    put32(out, 0);                                             // no compression
    put32(out, static_cast<uint32_t>(dataSize));
    put32(out, perMetre);
    put32(out, perMetre);
    put32(out, 0); // colours used
    put32(out, 0); // important colours
    return out;
}

} // namespace frangeur
