/*
 * Builds the two-colour ramp from two list indices and turns a level into a packed colour.
 * InitCouleurs fills each channel's Base and Pente from the first and second colour; rampColour
 * reads those channels, so they describe the chosen pair only after InitCouleurs has run without
 * black and white.
 */
#include "synthesis/ColourRamp.h"

#include <cmath>

namespace frangeur {

const char* const kColourNames[kColourCount] = {"Noir", "Blanc", "Rouge",  "Vert",
                                                "Bleu", "Jaune", "Violet", "Turquoise"};

namespace {

struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb kColours[kColourCount] = {{0, 0, 0},   {255, 255, 255}, {255, 0, 0},   {0, 255, 0},
                                        {0, 0, 255}, {255, 255, 0},   {255, 0, 255}, {0, 255, 255}};

// An index outside the list (which the window never gives) counts as "Noir".
Rgb colourAt(int index) {
    return index >= 0 && index < kColourCount ? kColours[index] : kColours[0];
}

// Both colours have channels of 0 or 255 only. From 0 to 255 the slope is +1, from 255 to 0 it is
// -1, and equal ends give 0: for "Rouge" to "Bleu", red gets Base 255 and Pente -1.
void setChannel(TChgtCoul& channel, uint8_t base, uint8_t target) {
    channel.Base = base;
    if (target == 255)
        channel.Pente = base == 0 ? 1 : 0;
    else
        channel.Pente = base == 0 ? 0 : -1;
}

uint32_t channelAt(const TChgtCoul& channel, double v) {
    // Pente * v is exact and adding Base cannot round in extended precision.
    long double value = static_cast<long double>(channel.Pente) * static_cast<long double>(v) +
                        static_cast<long double>(channel.Base);
    // For Pente -1, Base 255 and v 3.5, value is 251.5, which truncates to 251.
    long long t = static_cast<long long>(value); // truncation toward zero
    // Only the low eight bits are kept, so levels past the ends wrap: Pente +1, Base 0, v 300
    // gives 44.
    return static_cast<uint32_t>(t) & 0xFFu;
}

} // namespace

void InitCouleurs(ColourRamp& ramp, bool noirBlancChecked, int couleur1, int couleur2) {
    if (noirBlancChecked) {
        ramp.NoirBlanc = true;
        return;
    }
    ramp.NoirBlanc = false;
    Rgb first = colourAt(couleur1);
    Rgb second = colourAt(couleur2);
    setChannel(ramp.CoulRouge, first.r, second.r);
    setChannel(ramp.CoulVert, first.g, second.g);
    setChannel(ramp.CoulBleu, first.b, second.b);
}

uint32_t rampColour(const ColourRamp& ramp, double v) {
    return channelAt(ramp.CoulRouge, v) + 256u * channelAt(ramp.CoulVert, v) +
           65536u * channelAt(ramp.CoulBleu, v);
}

} // namespace frangeur
