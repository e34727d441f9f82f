#pragma once
// The two-colour ramp of 256-level rendering: per channel a value at level 0
// and a change of -1, 0 or +1 per level.

#include <cstdint>

namespace frangeur {

struct TChgtCoul {
    uint8_t Base = 0; // channel at level 0: 0 or 255
    int8_t Pente = 0; // change per level: -1, 0 or +1
};

struct ColourRamp {
    TChgtCoul CoulRouge;
    TChgtCoul CoulVert;
    TChgtCoul CoulBleu;
    bool NoirBlanc = false; // the last run rendered in black and white
};

// The eight colours of the two lists, in their order.
constexpr int kColourCount = 8;
extern const char* const kColourNames[kColourCount];

// Sets NoirBlanc, and the channels from the two item indices unless black and
// white was chosen (then the channels keep their values).
void InitCouleurs(ColourRamp& ramp, bool noirBlancChecked, int couleur1, int couleur2);

// Colour 0x00BBGGRR of level v on the ramp: each channel the truncate of
// Pente * v + Base, kept to its low eight bits.
uint32_t rampColour(const ColourRamp& ramp, double v);

} // namespace frangeur
