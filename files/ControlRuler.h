#pragma once
// The control ruler drawn beside a hologram on paper: 100 mm with a tick
// every millimetre (longer every 5 and 10 mm, numbered every 10 mm) and one
// line saying what the hologram was computed for, so that a user can check
// with a real ruler that nothing was rescaled on the way to the paper.
// Described in millimetres, independent of what draws it.

#include <cstdint>
#include <string>
#include <vector>

namespace frangeur {

// What the caption says beside the image's own side and resolution.
struct RulerValues {
    double wavelengthNm = 0;     // the laser wavelength of the run, in nanometres
    double objectDistanceM = 0;  // the distance of the object (Position Z), in metres
    char decimalSeparator = ','; // the numbers written as the fields write them
};

constexpr double kRulerLengthMm = 100;

// The drawing, in millimetres from its top-left corner, y growing downwards.
// The zero tick is at x = zeroMm; every mark is a filled black rectangle.
struct RulerDrawing {
    struct Mark {
        double x, y, width, height;
    };
    struct Label {
        double x;         // left end of the text
        double baseline;  // the text's baseline
        double sizePt;    // Helvetica at this size
        std::string text; // UTF-8
    };
    double zeroMm = 0;
    double widthMm = 0; // everything drawn lies within width x height
    double heightMm = 0;
    std::vector<Mark> marks;
    std::vector<Label> labels;
};

// "Lambda 632,8 nm · Résolution 600 ppp · Côté 300 pixels = 12,7 mm ·
// Distance de l'objet 1 m" (UTF-8, French decimal commas).
std::string rulerCaption(const RulerValues& values, int32_t side, int32_t dotsPerInch);

// The ruler and its caption, text placed with Helvetica's widths.
RulerDrawing controlRuler(const RulerValues& values, int32_t side, int32_t dotsPerInch);

} // namespace frangeur
