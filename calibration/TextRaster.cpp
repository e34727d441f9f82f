/*
 * Text is turned into pixels by walking it glyph by glyph: draw and width both go through layout,
 * which first sets the face's size for the given resolution, then decodes the text to code points
 * and moves a pen along by each glyph's advance, kept in 1/64 pixel. When an image is given, each
 * glyph is rendered and its bitmap pixels of coverage 128 or more are set black, clipped to the
 * image. The face is opened once, in the constructor, and reused by every call after it.
 */
#include "calibration/TextRaster.h"

#include "numbers/Errors.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cmath>

namespace frangeur {

const char* const kCaptionFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

struct TextRaster::Font {
    FT_Library library = nullptr;
    FT_Face face = nullptr;
    // The face belongs to the library, so it is released first.
    ~Font() {
        if (face) FT_Done_Face(face);
        if (library) FT_Done_FreeType(library);
    }
};

namespace {

// The code points of UTF-8 text; a byte that starts no sequence stands for
// itself (the captions are the program's own).
std::u32string codePoints(const std::string& text) {
    std::u32string out;
    for (size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        // The lead byte gives the count of continuation bytes. For "é" (C3 A9): more is 1 and
        // point starts as 0x03, then becomes (0x03 << 6) | 0x29 = 0xE9. A sequence cut short by
        // the end of the text keeps only the bits gathered so far.
        int more = c >= 0xF0 ? 3 : c >= 0xE0 ? 2 : c >= 0xC0 ? 1 : 0;
        char32_t point = more == 3 ? c & 0x07 : more == 2 ? c & 0x0F : more == 1 ? c & 0x1F : c;
        ++i;
        for (; more > 0 && i < text.size(); --more, ++i)
            point = (point << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
        out.push_back(point);
    }
    return out;
}

} // namespace

TextRaster::TextRaster() : font_(std::make_unique<Font>()) {
    if (FT_Init_FreeType(&font_->library) != 0 ||
        FT_New_Face(font_->library, kCaptionFont, 0, &font_->face) != 0)
        throw Error(std::string("Impossible de lire la police « ") + kCaptionFont + " »");
}

TextRaster::~TextRaster() = default;

int TextRaster::draw(HoloImage& image, const std::string& text, double sizePt, int dotsPerInch,
                     int x, int baseline) {
    return layout(&image, text, sizePt, dotsPerInch, x, baseline);
}

int TextRaster::width(const std::string& text, double sizePt, int dotsPerInch) {
    return layout(nullptr, text, sizePt, dotsPerInch, 0, 0);
}

int TextRaster::layout(HoloImage* image, const std::string& text, double sizePt, int dotsPerInch,
                       int x, int baseline) {
    FT_Face face = font_->face;
    // The size is given in 1/64 point, so 8 pt becomes 512; a width of 0 makes it equal to the
    // height.
    if (FT_Set_Char_Size(face, static_cast<FT_F26Dot6>(std::lround(sizePt * 64)), 0,
                         static_cast<FT_UInt>(dotsPerInch), static_cast<FT_UInt>(dotsPerInch)) != 0)
        throw Error("Taille de caractères impossible pour la légende");
    long pen = 0; // in 1/64 pixel
    for (char32_t c : codePoints(text)) {
        // A character that fails to load is skipped and adds no advance. Without an image, no
        // bitmap is needed: only the advance is used.
        if (FT_Load_Char(face, c, image ? FT_LOAD_RENDER : FT_LOAD_DEFAULT) != 0) continue;
        const FT_GlyphSlot glyph = face->glyph;
        if (image) {
            const FT_Bitmap& bitmap = glyph->bitmap;
            // Only whole pixels of the pen are used; bitmap_left shifts the glyph from the pen.
            const long left = x + (pen >> 6) + glyph->bitmap_left;
            const long top = baseline - glyph->bitmap_top;
            for (unsigned row = 0; row < bitmap.rows; ++row) {
                const long y = top + row;
                if (y < 0 || y >= image->side()) continue;
                for (unsigned column = 0; column < bitmap.width; ++column) {
                    const long px = left + column;
                    if (px < 0 || px >= image->side()) continue;
                    // The pitch is the byte stride of a bitmap row.
                    if (bitmap.buffer[static_cast<long>(row) * bitmap.pitch + column] >= 128)
                        image->setPixel(static_cast<int32_t>(px), static_cast<int32_t>(y), kBlack);
                }
            }
        }
        pen += glyph->advance.x;
    }
    // The width is rounded up to a whole pixel: a pen of 650/64 gives (650 + 63) >> 6 = 11.
    return static_cast<int>((pen + 63) >> 6);
}

} // namespace frangeur
