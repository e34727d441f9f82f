#pragma once
// What a synthesis run reads from the main window: the texts of the parameter
// fields and the states of the option controls. The window fills one of these
// at the start of every run; the command-line renderer builds one itself.

#include <string>

namespace frangeur {

struct SynthesisFields {
    std::string resImp = "600";   // edResImp, dots per inch
    std::string echTZ = "0.5";    // edEchTZ, Taille Z in metres
    std::string echPZ = "1";      // edEchPZ, Position Z in metres
    std::string coteHolo = "300"; // edCoteHolo, side in pixels
    std::string echXY = "60";     // edEchXY, object size in percent
    std::string lambda = "632.8"; // edLambda, wavelength in nanometres
    std::string epsilon = "6";    // edEpsilon, extent value

    bool limiter = true;    // cbEpsilon "Limiter émission"
    bool nbLambdas = true;  // rbVar "Nb lambdas"
    bool rayonPix = false;  // rbPix "Rayon (pix)"
    bool inverser = false;  // cbPhiPi "Inverser couleurs"
    bool fondBlanc = false; // cbFondBl "Fond blanc"

    bool noirBlanc = false; // rbNoirBlanc "Noir blanc" (else "256 niv.")
    int couleur1 = 0;       // cbCouleur1 item index ("Noir")
    int couleur2 = 1;       // cbCouleur2 item index ("Blanc")

    char separator = '.'; // the user's decimal separator

    // The start-up values, with the decimal texts written with `separator`.
    static SynthesisFields defaults(char separator);
};

} // namespace frangeur
