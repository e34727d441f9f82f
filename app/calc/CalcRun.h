#pragma once
// One run of frangeur-calc: read the file, compute, write the bitmap or the
// reconstruction.

#include "app/calc/CalcOptions.h"
#include "files/PdfWriter.h"
#include "files/ProjectValues.h"
#include "synthesis/HoloImage.h"
#include "synthesis/RunObserver.h"
#include "synthesis/Synthesis.h"
#include "synthesis/SynthesisFields.h"

#include <exception>
#include <filesystem>
#include <iosfwd>
#include <string>

namespace frangeur::calc {

// The field values of a run: the project's (or the start-up values for a
// point list), then the command line's overrides.
SynthesisFields fieldsFor(const ProjectValues& project, const CalcOptions& options);

// The file written: the one named, or the input's name with ".bmp" (".png"
// for a reconstruction).
std::filesystem::path outputFor(const CalcOptions& options);

// The PDF options of a prepared run: the control ruler when asked for.
PdfOptions pdfOptionsFor(const CalcOptions& options, const HologramRun& run);

// What the printed sheet shows at distance z, as 16-bit grey levels whose
// brightest pixel is 65535, in a PNG or a TIFF file by the output's name.
void writeReconstruction(const std::filesystem::path& output, const HoloImage& image,
                         const SynthesisFields& fields, double z, int32_t resolution, int threads,
                         const RunObserver& observer);

// The account of a finished run, without its time: "12 points, hologramme de
// 300 × 300 pixels écrit dans holo.bmp" (or the reconstruction's).
std::string writtenSummary(const CalcOptions& options, int32_t points, int32_t side,
                           const std::filesystem::path& output);

// The message of a failure as the command line gives it: a file error names
// the file and the cause.
std::string messageOf(const std::exception& failure);

// Runs the whole command and returns the exit code; messages go to `err`,
// what the command reports (the geometry, the quality figures) to `out`
// (the standard output unless given).
int runCalc(const CalcOptions& options, std::ostream& err, bool progressOnTerminal);
int runCalc(const CalcOptions& options, std::ostream& out, std::ostream& err,
            bool progressOnTerminal);

} // namespace frangeur::calc
