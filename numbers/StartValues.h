#pragma once
// What the parameter fields and option controls hold when the program
// starts, written once: the main window starts with these, and so do the
// project record and the command-line renderer when no project gives other
// values. The two decimal values are numbers: a field shows them written with
// the user's separator (startText).

#include "numbers/NumberText.h"

#include <string>

namespace frangeur::start {

// The parameter fields.
inline constexpr long double kWavelength = 632.8L;  // "Lambda laser (nm) :"
inline constexpr const char* kResolution = "600";   // "Résolution (ppp) :"
inline constexpr long double kObjectDepth = 0.5L;   // "Taille Z (m) :"
inline constexpr const char* kObjectDistance = "1"; // "Position Z (m) :"
inline constexpr const char* kObjectSize = "60";    // "Taille objet (%) :"
inline constexpr const char* kHologramSide = "300"; // "Taille holo (pix) :"
inline constexpr const char* kPrintOffset = "0";    // both print offsets

// The extent modes, the one checked at start, and the value "Etendue :"
// holds for each until the user changes it.
enum class ExtentMode { Radius, Wavelengths, SmallestFringe };
inline constexpr ExtentMode kExtentMode = ExtentMode::Wavelengths;
inline constexpr const char* extentValue(ExtentMode mode) {
    switch (mode) {
    case ExtentMode::Radius:
        return "80";
    case ExtentMode::Wavelengths:
        return "6";
    case ExtentMode::SmallestFringe:
        break;
    }
    return "2";
}

// The options: "Limiter émission" checked, "Inverser couleurs" and "Fond
// blanc" not, "256 niv." rather than "Noir blanc", and the two colours of the
// ramp "Noir" and "Blanc" (indexes into the eight colours).
inline constexpr bool kEmissionLimit = true;
inline constexpr bool kInvertColours = false;
inline constexpr bool kWhiteBackground = false;
inline constexpr bool kBlackAndWhite = false;
inline constexpr int kColour1 = 0;
inline constexpr int kColour2 = 1;

// A decimal start value as its field shows it ("0,5" in a French locale).
inline std::string startText(long double value, char separator) {
    return FloatToStr(value, separator);
}

} // namespace frangeur::start
