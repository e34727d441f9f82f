#include "files/ImageKind.h"

namespace frangeur {

namespace {

bool sameChannel(const TChgtCoul& a, const TChgtCoul& b) {
    return a.Base == b.Base && a.Pente == b.Pente;
}

} // namespace

ImageKind imageKindOf(const ColourRamp& ramp) {
    if (ramp.NoirBlanc) return ImageKind::BlackAndWhite;
    // Each channel is Pente * v + Base cut to a byte: equal channels give
    // equal bytes at every level, hence grey pixels.
    if (sameChannel(ramp.CoulRouge, ramp.CoulVert) && sameChannel(ramp.CoulRouge, ramp.CoulBleu))
        return ImageKind::Grey;
    return ImageKind::Colour;
}

ImageKind imageKindOf(const HoloImage& image) {
    ImageKind kind = ImageKind::BlackAndWhite;
    for (uint32_t colour : image.pixels()) {
        if (kind == ImageKind::BlackAndWhite && !colourFits(colour, kind)) kind = ImageKind::Grey;
        if (kind == ImageKind::Grey && !colourFits(colour, kind)) return ImageKind::Colour;
    }
    return kind;
}

const char* imageKindName(ImageKind kind) {
    switch (kind) {
    case ImageKind::BlackAndWhite:
        return "noir et blanc";
    case ImageKind::Grey:
        return "niveaux de gris";
    case ImageKind::Colour:
        return "couleur";
    }
    return "";
}

} // namespace frangeur
