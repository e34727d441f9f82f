#pragma once
// What a hologram image holds, known before its first row is made, so that
// a file can be written in the smallest form that keeps every pixel: one bit
// for black and white, one byte for grey, three for colour.

#include "synthesis/ColourRamp.h"
#include "synthesis/HoloImage.h"

#include <cstdint>

namespace frangeur {

enum class ImageKind {
    BlackAndWhite, // every pixel black (0) or white (0xFFFFFF)
    Grey,          // every pixel has equal red, green and blue
    Colour,        // any 24-bit colour
};

// The kind of the image a run will make with this ramp (as InitCouleurs left
// it): black and white for a black-and-white run; grey when the three
// channels follow the same ramp, which is when both colours of the lists are
// grey (black or white: every channel pair equal); colour otherwise. A run
// of one colour on both lists (say "Rouge" to "Rouge") makes a flat image of
// that colour and is colour too.
ImageKind imageKindOf(const ColourRamp& ramp);

// The smallest kind that holds every pixel of a finished image (an export of
// the image in memory, whatever made it). An empty image is black and white.
ImageKind imageKindOf(const HoloImage& image);

// Whether a colour 0x00BBGGRR can be stored in an image of this kind without
// losing anything; a value with bits above the 24 colour bits never can.
inline bool colourFits(uint32_t colour, ImageKind kind) {
    if (colour > 0xFFFFFF) return false;
    switch (kind) {
    case ImageKind::BlackAndWhite:
        return colour == kBlack || colour == kWhite;
    case ImageKind::Grey:
        return (colour & 0xFF) == ((colour >> 8) & 0xFF) && (colour & 0xFF) == (colour >> 16);
    case ImageKind::Colour:
        return true;
    }
    return false;
}

// "noir et blanc", "niveaux de gris", "couleur", for messages.
const char* imageKindName(ImageKind kind);

} // namespace frangeur
