#include "files/BmpWriter.h"

#include "files/BitmapFile.h"

namespace frangeur {

BmpWriter::BmpWriter(const std::filesystem::path& target, const ImageLayout& layout,
                     const std::atomic<bool>* stop)
    : ImageWriter(target, layout, stop) {
    const std::vector<uint8_t> header = bitmapHeader(layout.side, layout.dotsPerInch);
    file().write(header.data(), header.size());
    checkWritten();
    row_.resize(bitmapRowBytes(layout.side));
}

void BmpWriter::writeRow(int32_t y, const uint32_t* colours) {
    const int32_t side = layout().side;
    // 24 bits keep any colour, but a pixel of another kind than announced is
    // a fault of the caller that the other formats would refuse too.
    checkRowKind(colours, side, layout().kind);
    bitmapRow(colours, side, row_.data());
    // The file keeps its rows bottom up: each goes to its place as it comes.
    const uint64_t at = kBitmapHeaderBytes + static_cast<uint64_t>(side - 1 - y) * row_.size();
    file().writeAt(at, row_.data(), row_.size());
}

} // namespace frangeur
