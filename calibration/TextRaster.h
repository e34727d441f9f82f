#pragma once
// Text drawn into a black-and-white image at a printer's resolution, so that
// a page made of one image (the test sheet) carries its own captions through
// every path an image takes: a print, its preview, a PDF, a PNG or a TIFF.
// The glyphs are the system's DejaVu Sans, rendered by FreeType at the
// image's resolution and made black where they cover half a pixel or more.

#include "synthesis/HoloImage.h"

#include <memory>
#include <string>

namespace frangeur {

class TextRaster {
  public:
    // Opens the font; throws Error when it cannot be read.
    TextRaster();
    ~TextRaster();
    TextRaster(const TextRaster&) = delete;
    TextRaster& operator=(const TextRaster&) = delete;

    // Draws UTF-8 `text` in black, `sizePt` points high at `dotsPerInch`,
    // its baseline starting at pixel (x, baseline); what falls outside the
    // image is left out. Returns the width drawn, in pixels.
    int draw(HoloImage& image, const std::string& text, double sizePt, int dotsPerInch, int x,
             int baseline);

    // The width `text` would take, in pixels.
    int width(const std::string& text, double sizePt, int dotsPerInch);

  private:
    struct Font;
    int layout(HoloImage* image, const std::string& text, double sizePt, int dotsPerInch, int x,
               int baseline);
    std::unique_ptr<Font> font_;
};

// The font file the captions are drawn with.
extern const char* const kCaptionFont;

} // namespace frangeur
