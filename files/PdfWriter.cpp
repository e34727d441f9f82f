/*
 * Writes a one-page PDF whose image is streamed and compressed row by row, so the image never has
 * to be held whole. The constructor writes everything before the image data: the pages, the page,
 * its drawing, the font when a ruler is drawn, and the image's dictionary, and then opens a
 * deflate stream. Each writeRow packs a row, takes differences for grey and colour, and deflates
 * it into the file. writeEnd closes the stream, then writes the image's length as object 6, the
 * catalogue, and a cross-reference table or stream. beginObject records every object's byte offset
 * in offsets_, taken from written_, which counts every byte written.
 */
#include "files/PdfWriter.h"

#include "files/PdfText.h"

#include <zlib.h>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace frangeur {

namespace {

// One millimetre is about 2.8346 points.
constexpr double kPtPerMm = 72.0 / 25.4;

// Object numbers; the catalogue is written last, once the file's form is known.
enum : int { kCatalog = 1, kPages, kPage, kContents, kImage, kImageLength, kFont };

// A number for the page description: fixed point whatever the locale (a PDF
// takes no exponent and no decimal comma), trailing zeros dropped.
std::string number(double value) {
    char text[64];
    auto [end, ec] = std::to_chars(text, text + sizeof text, value, std::chars_format::fixed, 4);
    std::string s(text, ec == std::errc() ? end : text);
    if (s.find('.') != std::string::npos) {
        // Trailing zeros are trimmed, and then a bare point: 12.5 becomes "12.5000" and then
        // "12.5", while 3.0 becomes "3.0000", then "3." and then "3".
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
    }
    // A tiny negative value such as -0.00001 rounds to "-0.0000" and trims to "-0", which is
    // written as "0".
    return s == "-0" ? "0" : s;
}

std::string integer(uint64_t value) {
    return std::to_string(value);
}

// Grey and colour rows go through the TIFF predictor (each byte minus the
// same channel's byte of the pixel before): fringes vary slowly along a row,
// and the differences compress several times better.
bool predicted(const ImageLayout& layout) {
    // Black-and-white rows are 1 bit a pixel and go to deflate as packed, without differences.
    return layout.kind != ImageKind::BlackAndWhite;
}

// These parameters must match the differencing in writeRow: Colors 3 with a step of 3 bytes for
// colour, Colors 1 for grey, and Columns as the pixel count of a row.
std::string decodeParameters(const ImageLayout& layout) {
    if (!predicted(layout)) return "";
    return " /DecodeParms << /Predictor 2 /Colors " +
           std::string(layout.kind == ImageKind::Colour ? "3" : "1") +
           " /BitsPerComponent 8 /Columns " + std::to_string(layout.side) + " >>";
}

// The page's drawing: the hologram, then the ruler's marks and text.
std::string pageContent(const PdfPageLayout& page, const RulerDrawing* ruler) {
    // The image is a unit square, so cm scales it to imageSide points and moves it to its corner;
    // q and Q keep that transform away from the ruler, which is drawn in plain page units.
    std::string c = "q\n" + number(page.imageSide) + " 0 0 " + number(page.imageSide) + " " +
                    number(page.imageX) + " " + number(page.imageY) + " cm\n/Im0 Do\nQ\n";
    if (!ruler) return c;
    const auto x = [&](double mm) { return page.rulerLeft + mm * kPtPerMm; };
    // Ruler positions are millimetres down from its top-left corner, while page y grows upward, so
    // y is subtracted from rulerTop.
    const auto y = [&](double mm) { return page.rulerTop - mm * kPtPerMm; };
    c += "0 g\n";
    // The re operator takes the lower-left corner, which in downward millimetres is m.y +
    // m.height: a mark at y 2 with height 3 has its bottom 5 mm (14.17 pt) below rulerTop.
    for (const RulerDrawing::Mark& m : ruler->marks)
        c += number(x(m.x)) + " " + number(y(m.y + m.height)) + " " + number(m.width * kPtPerMm) +
             " " + number(m.height * kPtPerMm) + " re\n";
    // All the marks are filled black by one f, and then one text block holds every label.
    c += "f\nBT\n";
    // Each label sets its own size and a text matrix that puts its baseline at the converted
    // position; its text is turned into WinAnsi and escaped for font F1 (object 7).
    for (const RulerDrawing::Label& l : ruler->labels)
        c += "/F1 " + number(l.sizePt) + " Tf 1 0 0 1 " + number(x(l.x)) + " " +
             number(y(l.baseline)) + " Tm " + pdfLiteral(winAnsiOf(l.text)) + " Tj\n";
    c += "ET\n";
    return c;
}

} // namespace

PdfPageLayout pdfPageLayout(const ImageLayout& layout, const RulerDrawing* ruler) {
    checkImageLayout(layout);
    PdfPageLayout p;
    // The margin is the least whole number of the image's pixels that makes
    // 10 mm, so that on a page printed at that resolution (or a multiple)
    // every pixel falls on whole dots instead of straddling two, which a
    // driver resamples unevenly.
    const double dpi = static_cast<double>(layout.dotsPerInch);
    // At 600 dpi, 10 mm is 236.22 pixels, which rounds up to 237, or 28.44 pt. The 1e-9 keeps an
    // exact count from rising a pixel through rounding, as at 254 dpi, where 10 mm is 100 pixels.
    const double margin = std::ceil(kPdfMarginMm / 25.4 * dpi - 1e-9) * 72.0 / dpi;
    // For example, 6000 pixels at 600 dpi gives 720 pt, which is 10 inches.
    p.imageSide = static_cast<double>(layout.side) * 72.0 / static_cast<double>(layout.dotsPerInch);
    double contentWidth = p.imageSide;
    double contentHeight = p.imageSide;
    if (ruler) {
        contentWidth = std::max(contentWidth, ruler->widthMm * kPtPerMm);
        // The ruler sits under the image, so it widens the content only when it is wider, and it
        // adds its gap and height to the content's height.
        contentHeight += kRulerGapMm * kPtPerMm + ruler->heightMm * kPtPerMm;
    }
    p.width = contentWidth + 2 * margin;
    p.height = contentHeight + 2 * margin;
    p.imageX = margin;
    // PDF y grows upward, so the image's top edge lies one margin below the page's top.
    p.imageY = p.height - margin - p.imageSide;
    p.rulerLeft = margin;
    p.rulerTop = p.imageY - kRulerGapMm * kPtPerMm;
    return p;
}

// This holds the deflate state and a 64 KiB output buffer. open is set only once deflateInit
// succeeds, so deflateEnd runs only on a stream that was opened.
struct PdfWriter::Compressor {
    z_stream z{};
    bool open = false;
    std::vector<uint8_t> out = std::vector<uint8_t>(1 << 16);
    ~Compressor() {
        if (open) deflateEnd(&z);
    }
};

// offsets_ has kFont + 2 slots. Slot 0 is the free entry, slots 1 to 7 are the objects, and slot 8
// is for a cross-reference stream's own number. The dictionaries refer to objects by hard-coded
// numbers that must match the enum.
PdfWriter::PdfWriter(const std::filesystem::path& target, const ImageLayout& layout,
                     const std::atomic<bool>* stop, const PdfOptions& options)
    : ImageWriter(target, layout, stop), compressor_(std::make_unique<Compressor>()),
      options_(options), offsets_(kFont + 2, 0) {
    row_.resize(packedRowBytes(layout.side, layout.kind));
    std::optional<RulerDrawing> ruler;
    if (options.ruler) ruler = controlRuler(*options.ruler, layout.side, layout.dotsPerInch);
    const RulerDrawing* drawing = ruler ? &*ruler : nullptr;
    const PdfPageLayout page = pdfPageLayout(layout, drawing);

    // A comment of bytes above 127 tells transfer programs the file is binary.
    put("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n");
    beginObject(kPages);
    put("<< /Type /Pages /Kids [3 0 R] /Count 1 >>\nendobj\n");
    beginObject(kPage);
    put("<< /Type /Page /Parent 2 0 R /MediaBox [0 0 " + number(page.width) + " " +
        number(page.height) + "] /Resources << /XObject << /Im0 5 0 R >>" +
        (drawing ? " /Font << /F1 7 0 R >>" : "") + " >> /Contents 4 0 R >>\nendobj\n");
    // The drawing is built whole first, so its Length can be written before the stream, unlike the
    // image's length.
    const std::string content = pageContent(page, drawing);
    beginObject(kContents);
    put("<< /Length " + integer(content.size()) + " >>\nstream\n" + content +
        "endstream\nendobj\n");
    if (drawing) {
        beginObject(kFont);
        put("<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica /Encoding /WinAnsiEncoding "
            ">>\nendobj\n");
    }
    const bool bw = layout.kind == ImageKind::BlackAndWhite;
    beginObject(kImage);
    // /Length points to object 6, because the compressed size is known only after the last row.
    put("<< /Type /XObject /Subtype /Image /Width " + integer(layout.side) + " /Height " +
        integer(layout.side) + " /ColorSpace " +
        (layout.kind == ImageKind::Colour ? "/DeviceRGB" : "/DeviceGray") + " /BitsPerComponent " +
        (bw ? "1" : "8") + " /Interpolate false /Filter /FlateDecode" + decodeParameters(layout) +
        " /Length 6 0 R >>\nstream\n");
    // streamStart_ is the first byte of the image data, and writeEnd subtracts it from written_ to
    // get the length.
    streamStart_ = written_;
    checkWritten();

    Compressor& c = *compressor_;
    // The compressor is set up only after the header has been written; if setup fails, open stays
    // false.
    if (deflateInit(&c.z, kDeflateLevel) != Z_OK)
        throw Error("Mémoire insuffisante pour écrire un PDF");
    c.open = true;
}

PdfWriter::~PdfWriter() = default;

// Every byte passes through put or deflateInto, so written_ stays equal to the file offset that
// the cross-reference entries need.
void PdfWriter::put(const std::string& text) {
    file().write(reinterpret_cast<const uint8_t*>(text.data()), text.size());
    written_ += text.size();
}

void PdfWriter::beginObject(int objectNumber) {
    // The offset is recorded before the "n 0 obj" line, which is where a reader expects the object
    // to start.
    offsets_[static_cast<size_t>(objectNumber)] = written_;
    put(integer(static_cast<uint64_t>(objectNumber)) + " 0 obj\n");
}

void PdfWriter::deflateInto(int flush) {
    Compressor& c = *compressor_;
    int result = Z_OK;
    // Each pass gives deflate a fresh 64 KiB buffer and writes what it produced. The loop repeats
    // while a buffer comes back full, and when finishing it repeats until deflate reports the
    // stream's end.
    do {
        c.z.next_out = c.out.data();
        c.z.avail_out = static_cast<uInt>(c.out.size());
        result = deflate(&c.z, flush);
        if (result == Z_STREAM_ERROR) throw Error("Erreur de compression de l'image PDF");
        const size_t produced = c.out.size() - c.z.avail_out;
        file().write(c.out.data(), produced);
        written_ += produced;
        checkWritten();
    } while (c.z.avail_out == 0 || (flush == Z_FINISH && result != Z_STREAM_END));
}

void PdfWriter::writeRow(int32_t, const uint32_t* colours) {
    // In a 1-bit DeviceGray image, 1 is white.
    packRow(colours, layout().side, layout().kind, true, row_.data());
    if (predicted(layout())) {
        const size_t step = layout().kind == ImageKind::Colour ? 3 : 1;
        // The loop goes from the last byte backward, so each byte subtracts a neighbour that has
        // not yet been changed; the first pixel's bytes stay as they are. A grey row 10 12 11
        // becomes 10 2 255, since 11 − 12 wraps modulo 256.
        for (size_t i = row_.size(); i-- > step;)
            row_[i] = static_cast<uint8_t>(row_[i] - row_[i - step]);
    }
    Compressor& c = *compressor_;
    c.z.next_in = row_.data();
    c.z.avail_in = static_cast<uInt>(row_.size());
    // With Z_NO_FLUSH, the loop ends when deflate leaves output room, which in zlib means the
    // whole row has been taken in, so row_ can be refilled for the next row.
    deflateInto(Z_NO_FLUSH);
}

void PdfWriter::writeEnd() {
    deflateInto(Z_FINISH);
    // The length counts only the compressed bytes; the newline before endstream is outside it.
    const uint64_t length = written_ - streamStart_;
    put("\nendstream\nendobj\n");
    beginObject(kImageLength);
    put(integer(length) + "\nendobj\n");

    // This is the highest object number written: 7 with the font, 6 without it.
    const int objects = options_.ruler ? kFont : kImageLength; // the highest number
    const uint64_t highest = *std::max_element(offsets_.begin(), offsets_.end());
    // Table entries hold ten digits. The catalogue and the table come after the largest offset
    // recorded so far, and the 1024 bytes cover that distance.
    const bool stream = options_.crossReferenceStream || highest + 1024 > 9999999999ull;
    beginObject(kCatalog);
    // /Version in the catalogue raises the header's 1.4 to the 1.5 that a cross-reference stream
    // requires.
    put(std::string("<< /Type /Catalog /Pages 2 0 R") + (stream ? " /Version /1.5" : "") +
        " >>\nendobj\n");

    if (!stream) {
        const uint64_t at = written_;
        std::string table =
            "xref\n0 " + integer(static_cast<uint64_t>(objects) + 1) + "\n0000000000 65535 f \n";
        for (int n = 1; n <= objects; ++n) {
            // Each entry is exactly 20 bytes: ten digits, a space, five digits, a space, n, a
            // space and a newline.
            char entry[24];
            std::snprintf(entry, sizeof entry, "%010llu 00000 n \n",
                          static_cast<unsigned long long>(offsets_[static_cast<size_t>(n)]));
            table += entry;
        }
        put(table + "trailer\n<< /Size " + integer(static_cast<uint64_t>(objects) + 1) +
            " /Root 1 0 R >>\nstartxref\n" + integer(at) + "\n%%EOF\n");
        return;
    }
    // Entries of 1 + 8 + 2 bytes: type, offset, generation.
    const int self = objects + 1;
    offsets_[static_cast<size_t>(self)] = written_;
    std::string entries;
    for (int n = 0; n <= self; ++n) {
        entries += static_cast<char>(n == 0 ? 0 : 1);
        const uint64_t offset = n == 0 ? 0 : offsets_[static_cast<size_t>(n)];
        // The offset is stored big-endian in 8 bytes, so 0x1234 becomes 00 00 00 00 00 00 12 34.
        // Entry 0 is free, with generation 0xFFFF, and every other entry has type 1 and generation
        // 0.
        for (int shift = 56; shift >= 0; shift -= 8)
            entries += static_cast<char>((offset >> shift) & 0xFF);
        entries += n == 0 ? std::string("\xFF\xFF", 2) : std::string("\0\0", 2);
    }
    // Nothing is written after the offset is recorded, so this equals offsets_[self]. The stream
    // is uncompressed, and its Length is 11 × (self + 1) bytes.
    const uint64_t at = written_;
    put(integer(static_cast<uint64_t>(self)) + " 0 obj\n<< /Type /XRef /Size " +
        integer(static_cast<uint64_t>(self) + 1) + " /W [1 8 2] /Root 1 0 R /Length " +
        integer(entries.size()) + " >>\nstream\n" + entries + "\nendstream\nendobj\nstartxref\n" +
        integer(at) + "\n%%EOF\n");
}

} // namespace frangeur
