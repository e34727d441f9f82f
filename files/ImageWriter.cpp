/*
 * Holds the part of row-by-row image writing that every format shares. ImageWriter accepts rows
 * only in order, hands each one to the subclass's writeRow and checks the file after every row.
 * finish() then has writeEnd complete the file and commits it. The free helpers size, check and
 * pack rows into 1-bit, grey-byte or RGB form.
 */
#include "files/ImageWriter.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

namespace frangeur {

namespace {

// The check runs in the initialiser of layout_, which is declared before file_, so a bad layout
// throws before any temporary file is created.
ImageLayout checked(const ImageLayout& layout) {
    checkImageLayout(layout);
    return layout;
}

void checkUsable(bool broken, bool finished) {
    if (finished) throw Error("L'image a déjà été écrite");
    if (broken) throw Error("L'écriture de l'image a déjà échoué");
}

[[noreturn]] void doesNotFit(ImageKind kind, uint32_t colour) {
    char hex[16];
    // Six upper-case hex digits in 0x00BBGGRR order; a value above 0xFFFFFF prints more digits,
    // which 16 bytes still hold.
    std::snprintf(hex, sizeof hex, "%06X", static_cast<unsigned>(colour));
    throw Error(std::string("L'image contient la couleur ") + hex +
                " : elle ne peut pas être écrite en " + imageKindName(kind) +
                " sans perdre de pixels");
}

} // namespace

void checkImageLayout(const ImageLayout& layout) {
    if (layout.side <= 0) throw Error("Le côté de l'image à écrire doit être d'au moins un pixel");
    if (layout.dotsPerInch <= 0)
        throw Error("La résolution de l'image à écrire doit être d'au moins un point par pouce");
}

ImageWriter::ImageWriter(const std::filesystem::path& target, const ImageLayout& layout,
                         const std::atomic<bool>* stop)
    : layout_(checked(layout)), file_(target, stop) {}

void ImageWriter::rows(int32_t y0, int32_t count, const uint32_t* colours) {
    checkUsable(broken_, finished_);
    // Any throw below leaves broken_ set, so a later rows() or finish() is refused instead of
    // writing after a half-done batch.
    broken_ = true; // until this call has gone through
    file_.checkStop();
    // The limit is written as side - y0 so that y0 + count cannot overflow. A count of 0 passes
    // and changes nothing.
    if (y0 != nextRow_ || count < 0 || count > layout_.side - y0)
        throw Error("Les lignes de l'image n'arrivent pas dans l'ordre");
    const size_t side = static_cast<size_t>(layout_.side);
    for (int32_t i = 0; i < count; ++i) {
        writeRow(y0 + i, colours + static_cast<size_t>(i) * side);
        // The file is checked after each row, so a failed write ends the batch at that row.
        checkWritten();
    }
    nextRow_ = y0 + count;
    broken_ = false;
}

void ImageWriter::finish() {
    checkUsable(broken_, finished_);
    broken_ = true;
    file_.checkStop();
    // Rows are counted before writeEnd, so an incomplete image never gets its ending. finished_ is
    // set only after commit has gone through.
    if (nextRow_ != layout_.side) throw Error("L'image à écrire n'est pas complète");
    writeEnd();
    checkWritten();
    file_.commit();
    broken_ = false;
    finished_ = true;
}

void ImageWriter::checkWritten() const {
    if (file_.failed()) throw file_.cannotWrite();
}

uint32_t pixelsPerMetre(int32_t dotsPerInch) {
    // There are 0.0254 metres to an inch: 300 dpi gives 11811.02, which rounds to 11811.
    return dotsPerInch > 0 ? static_cast<uint32_t>(std::lround(dotsPerInch / 0.0254)) : 0;
}

size_t packedRowBytes(int32_t side, ImageKind kind) {
    const size_t n = static_cast<size_t>(side);
    switch (kind) {
    case ImageKind::BlackAndWhite:
        // Rounded up to whole bytes: a side of 10 takes 2 bytes in black and white, 10 in grey and
        // 30 in colour.
        return (n + 7) / 8;
    case ImageKind::Grey:
        return n;
    case ImageKind::Colour:
        return 3 * n;
    }
    return 0;
}

void checkRowKind(const uint32_t* colours, int32_t side, ImageKind kind) {
    for (int32_t x = 0; x < side; ++x)
        if (!colourFits(colours[x], kind)) doesNotFit(kind, colours[x]);
}

void packRow(const uint32_t* colours, int32_t side, ImageKind kind, bool whiteIsOne, uint8_t* out) {
    const size_t n = static_cast<size_t>(side);
    switch (kind) {
    case ImageKind::BlackAndWhite: {
        const uint32_t one = whiteIsOne ? kWhite : kBlack;
        const uint32_t zero = whiteIsOne ? kBlack : kWhite;
        for (size_t x = 0; x < n; x += 8) {
            uint8_t byte = 0;
            const size_t end = std::min(n, x + 8);
            for (size_t i = x; i < end; ++i) {
                const uint32_t c = colours[i];
                // Pixel i sets bit 0x80 >> (i - x). With a side of 10, the second byte holds
                // pixels 8 and 9 in its two top bits, and its low six bits stay 0.
                if (c == one)
                    byte |= static_cast<uint8_t>(0x80u >> (i - x));
                else if (c != zero)
                    doesNotFit(kind, c);
            }
            out[x / 8] = byte;
        }
        return;
    }
    case ImageKind::Grey:
        for (size_t x = 0; x < n; ++x) {
            const uint32_t c = colours[x];
            if (!colourFits(c, kind)) doesNotFit(kind, c);
            out[x] = static_cast<uint8_t>(c);
        }
        return;
    case ImageKind::Colour:
        for (size_t x = 0; x < n; ++x) {
            const uint32_t c = colours[x];
            if (c > 0xFFFFFF) doesNotFit(kind, c);
            // The colour is 0x00BBGGRR, so the low byte is red: 0x00336699 is written as 99, 66,
            // 33.
            out[3 * x] = static_cast<uint8_t>(c);
            out[3 * x + 1] = static_cast<uint8_t>(c >> 8);
            out[3 * x + 2] = static_cast<uint8_t>(c >> 16);
        }
        return;
    }
}

} // namespace frangeur
