/*
 * Turns UTF-8 text into single-byte WinAnsi, measures it with Helvetica's widths and wraps it as a
 * PDF literal string. winAnsiOf decodes each UTF-8 sequence and maps it through winAnsiCode,
 * writing '?' for anything malformed or not encodable. helveticaWidth and pdfLiteral then take the
 * resulting bytes.
 */
#include "files/PdfText.h"

#include <cstdint>

namespace frangeur {

namespace {

// Helvetica's advance widths in thousandths of the size, for the WinAnsi
// codes 32 to 255 (0 where the encoding has no character).
constexpr uint16_t kHelveticaWidths[224] = {
    278,  278, 355, 556, 556,  889, 667, 191, 333, 333, 389, 584,  278, 333,  278,  278,  556, 556,
    556,  556, 556, 556, 556,  556, 556, 556, 278, 278, 584, 584,  584, 556,  1015, 667,  667, 722,
    722,  667, 611, 778, 722,  278, 500, 667, 556, 833, 722, 778,  667, 778,  722,  667,  611, 722,
    667,  944, 667, 667, 611,  278, 278, 278, 469, 556, 333, 556,  556, 500,  556,  556,  278, 556,
    556,  222, 222, 500, 222,  833, 556, 556, 556, 556, 333, 500,  278, 556,  500,  722,  500, 500,
    500,  334, 260, 334, 584,  0,   556, 0,   222, 556, 333, 1000, 556, 556,  333,  1000, 667, 333,
    1000, 0,   611, 0,   0,    222, 222, 333, 333, 350, 556, 1000, 333, 1000, 500,  333,  944, 0,
    500,  667, 278, 333, 556,  556, 556, 556, 260, 556, 333, 737,  370, 556,  584,  333,  737, 333,
    400,  584, 333, 333, 333,  556, 537, 278, 333, 333, 365, 556,  834, 834,  834,  611,  667, 667,
    667,  667, 667, 667, 1000, 722, 667, 667, 667, 667, 278, 278,  278, 278,  722,  722,  778, 778,
    778,  778, 778, 584, 778,  722, 722, 722, 722, 667, 667, 611,  556, 556,  556,  556,  556, 556,
    889,  500, 556, 556, 556,  556, 278, 278, 278, 278, 556, 556,  556, 556,  556,  556,  556, 584,
    611,  556, 556, 556, 556,  500, 556, 500,
};

// The characters of the codes 0x80 to 0x9F, which differ from Latin-1.
constexpr char32_t kCodes80To9F[32] = {
    0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0,      0x017D, 0,      0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178,
};

char winAnsiCode(char32_t c) {
    // Outside 0x80 to 0x9F, WinAnsi matches Latin-1, so these characters are their own code.
    if ((c >= 0x20 && c < 0x7F) || (c >= 0xA0 && c <= 0xFF)) return static_cast<char>(c);
    for (int i = 0; i < 32; ++i)
        if (kCodes80To9F[i] != 0 && kCodes80To9F[i] == c) return static_cast<char>(0x80 + i);
    return '?';
}

} // namespace

std::string winAnsiOf(std::string_view utf8) {
    std::string out;
    size_t i = 0;
    while (i < utf8.size()) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        // The lead byte gives the number of continuation bytes; a lone continuation byte (0x80 to
        // 0xBF) gets -1 and counts as invalid.
        int extra = lead < 0x80 ? 0 : lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : -1;
        char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
        // A sequence cut short by the end of the text is invalid and is not read past the end.
        bool valid = extra >= 0 && i + static_cast<size_t>(extra) < utf8.size();
        for (int k = 1; valid && k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(utf8[i + static_cast<size_t>(k)]);
            // Tracing "é", the bytes C3 A9: the lead byte masked with 0x1F gives 0x03, and 0x03 <<
            // 6 | 0x29 gives 0xE9.
            valid = (next & 0xC0) == 0x80;
            c = c << 6 | (next & 0x3F);
        }
        out += valid ? winAnsiCode(c) : '?';
        // After an invalid sequence only the lead byte is skipped, and the next byte is tried as a
        // new lead.
        i += valid ? static_cast<size_t>(extra) + 1 : 1;
    }
    return out;
}

double helveticaWidth(std::string_view winAnsi, double size) {
    long units = 0;
    for (char ch : winAnsi) {
        const auto code = static_cast<unsigned char>(ch);
        if (code >= 32) units += kHelveticaWidths[code - 32];
    }
    // Widths are in thousandths of the size: 1000 units at size 12 measure 12.
    return static_cast<double>(units) * size / 1000.0;
}

std::string pdfLiteral(std::string_view winAnsi) {
    std::string out = "(";
    for (char ch : winAnsi) {
        // Escaping these characters keeps the literal from ending early: a(b becomes (a\(b).
        if (ch == '(' || ch == ')' || ch == '\\') out += '\\';
        out += ch;
    }
    return out + ")";
}

} // namespace frangeur
