#pragma once
// The command line of frangeur-calc.

#include "models/ModelSampling.h"
#include "numbers/StartValues.h"
#include "synthesis/SheetOfRun.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace frangeur::calc {

struct CalcOptions {
    std::string input;
    // Empty: the input's name with ".bmp" (".png" for a reconstruction). The
    // extension chooses the format: .bmp, .png, .tif, .tiff or .pdf.
    std::string output;
    bool ruler = false; // the control ruler under a PDF's hologram
    std::string lambda = start::startText(start::kWavelength, '.');
    std::string resolution = start::kResolution;
    int couleur1 = start::kColour1;
    int couleur2 = start::kColour2;
    bool noirBlanc = start::kBlackAndWhite;

    // Overrides of what a project holds (a point list starts from the
    // program's start-up values).
    std::optional<std::string> cote, tailleObjet, positionZ, tailleZ, etendue;
    std::optional<start::ExtentMode> mode;
    std::optional<bool> limiter;
    bool inverser = false;
    bool fondBlanc = false;

    // Distance in metres at which the reconstructed intensity is written
    // instead of the hologram.
    std::optional<double> reconstruction;

    // Distances in metres at which the quality figures of the sheet are
    // printed, instead of writing any file; how the sheet is taken (with the
    // direct light unless --sans-lumiere-directe, as on the wall).
    std::vector<double> quality;
    SheetSettings sheet{false, true, PrinterModel{}};
    bool sheetOptions = false; // one of the sheet's options was given
    // The geometry report; alone, nothing is computed.
    bool geometry = false;

    // The calibration test sheet at --resolution, written instead of any
    // hologram (no input file).
    bool testSheet = false;

    // Model files: how their points are chosen, and a project to write the
    // points read to (which computes nothing unless an output is named).
    SamplingMode sampling = SamplingMode::Vertices;
    uint32_t maxPoints = kDefaultMaxPoints;
    bool merge = true;
    std::string saveProject;

    int threads = 0; // 0: every core
    bool silent = false;
    bool help = false;
    bool version = false;
};

// A command line that cannot be understood; the message says why.
struct UsageError {
    std::string message;
};

// Parses argv[1..] with the option table (CalcOptionTable.h); throws
// UsageError.
CalcOptions parseCalcOptions(const std::vector<std::string>& args);

// What --aide prints.
const std::string& calcHelp();

} // namespace frangeur::calc
