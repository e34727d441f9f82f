#pragma once
// The command line of frangeur-calc.

#include "models/ModelSampling.h"

#include <optional>
#include <string>
#include <vector>

namespace frangeur::calc {

struct CalcOptions {
    std::string input;
    std::string output; // empty: the input's name with ".bmp" (".png" for a reconstruction)
    std::string lambda = "632.8";
    std::string resolution = "600";
    int couleur1 = 0;
    int couleur2 = 1;
    bool noirBlanc = false;

    // Overrides of what a project holds (a point list starts from the
    // program's start-up values).
    std::optional<std::string> cote, tailleObjet, positionZ, tailleZ, etendue;
    enum class Mode { Rayon, Lambdas, TailleMin };
    std::optional<Mode> mode;
    std::optional<bool> limiter;
    bool inverser = false;
    bool fondBlanc = false;

    // Distance in metres at which the reconstructed intensity is written
    // instead of the hologram.
    std::optional<double> reconstruction;

    // Model files: how their points are chosen, and a project to write the
    // points read to (which computes nothing unless an output is named).
    SamplingMode sampling = SamplingMode::Vertices;
    uint32_t maxPoints = kDefaultMaxPoints;
    bool merge = true;
    std::string saveProject;

    int threads = 0; // 0: every core
    bool silent = false;
    bool help = false;
};

// A command line that cannot be understood; the message says why.
struct UsageError {
    std::string message;
};

// Parses argv[1..]; throws UsageError.
CalcOptions parseCalcOptions(const std::vector<std::string>& args);

extern const char* const kCalcHelp;

} // namespace frangeur::calc
