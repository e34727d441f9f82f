#pragma once
// What a synthesis run reads from the main window: the texts of the parameter
// fields and the states of the option controls. The window fills one of these
// at the start of every run; the command-line renderer builds one itself.

#include "numbers/StartValues.h"

#include <string>

namespace frangeur {

// Each member starts at the program's start-up value, decimal texts written
// with '.'.
struct SynthesisFields {
    std::string resImp = start::kResolution;                        // edResImp, dots per inch
    std::string echTZ = start::startText(start::kObjectDepth, '.'); // edEchTZ, Taille Z in m
    std::string echPZ = start::kObjectDistance;                     // edEchPZ, Position Z in m
    std::string coteHolo = start::kHologramSide;                    // edCoteHolo, side in pixels
    std::string echXY = start::kObjectSize;                         // edEchXY, object size in %
    std::string lambda = start::startText(start::kWavelength, '.'); // edLambda, in nanometres
    std::string epsilon = start::extentValue(start::kExtentMode);   // edEpsilon, extent value

    bool limiter = start::kEmissionLimit;                                  // cbEpsilon
    bool nbLambdas = start::kExtentMode == start::ExtentMode::Wavelengths; // rbVar
    bool rayonPix = start::kExtentMode == start::ExtentMode::Radius;       // rbPix
    bool inverser = start::kInvertColours;                                 // cbPhiPi
    bool fondBlanc = start::kWhiteBackground;                              // cbFondBl

    bool noirBlanc = start::kBlackAndWhite; // rbNoirBlanc "Noir blanc" (else "256 niv.")
    int couleur1 = start::kColour1;         // cbCouleur1 item index ("Noir")
    int couleur2 = start::kColour2;         // cbCouleur2 item index ("Blanc")

    char separator = '.'; // the user's decimal separator

    // The start-up values, with the decimal texts written with `separator`.
    static SynthesisFields defaults(char separator);
};

} // namespace frangeur
