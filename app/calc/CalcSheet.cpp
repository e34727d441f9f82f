/*
 * Gives command-line results that are not the hologram file. The geometry report prints the lines
 * built from the run's parameters. The quality figures prepare the run, build its sheet field and
 * reconstruct it once, then print one line per requested distance followed by an optional note.
 * The calibration sheet is rendered at the given resolution and streamed row by row to its file.
 */
#include "app/calc/CalcSheet.h"

#include "calibration/TestSheet.h"
#include "files/ImageFormats.h"
#include "numbers/NumberText.h"
#include "numbers/ProgramVersion.h"
#include "synthesis/HologramGeometry.h"
#include "synthesis/Reconstruction.h"
#include "synthesis/ReconstructionDepths.h"
#include "synthesis/RunParameters.h"
#include "synthesis/SheetOfRun.h"
#include "synthesis/Synthesis.h"

#include <ctime>
#include <filesystem>
#include <ostream>

namespace frangeur::calc {

void writeGeometry(const SynthesisFields& fields, const std::vector<THoloObj>& points,
                   std::ostream& out) {
    for (const std::string& line :
         geometryLines(hologramGeometry(lireParametres(fields), points), ','))
        out << line << '\n';
    out.flush();
}

void writeQuality(const CalcOptions& o, const SynthesisFields& fields,
                  const std::vector<THoloObj>& points, RunObserver& observer,
                  SynthesisEngine& engine, std::ostream& out) {
    SynthesisFields sheetFields = fields;
    // The printed sheet is the black-and-white pattern "Imprimer" prints.
    if (o.sheet.printed) sheetFields.noirBlanc = true;
    // Preparing with an empty ramp: only the parameters and the sheet derived from them are used
    // here.
    const HologramRun run = prepareHologram(sheetFields, points, ColourRamp{}, observer);
    const SheetField sheet = sheetOfRun(run, o.sheet, largestSheetSide(), observer, engine);
    observer.checkStop();
    // Built once and reused for every distance in the loop.
    const Reconstruction reconstruction(sheet, run.params.lambda, o.sheet.directLight, o.threads);
    const ReconstructionRun focus{run.params, points, sheetFields};
    for (double z : o.quality) {
        // Checked before each distance, so a stop is seen between pictures.
        observer.checkStop();
        const SheetPicture picture = sheetPictureAt(reconstruction, sheet, focus, z);
        out << "à " << FormatFloat("##0.####", z, ',')
            << " m : " << figuresText(picture.figures, ',') << '\n';
    }
    const std::string note = sheetWindowNote(sheet, run.params.C);
    if (!note.empty()) out << note << '\n';
    out.flush();
}

void writeTestSheet(const CalcOptions& o, const std::atomic<bool>& stop) {
    const std::filesystem::path output = o.output.empty() ? "mire.pdf" : o.output;
    const int dotsPerInch = StrToInt(o.resolution);
    const std::time_t now = std::time(nullptr);
    // "%d/%m/%Y" needs 10 characters plus the terminator, well within 16.
    char date[16] = "";
    std::strftime(date, sizeof date, "%d/%m/%Y", std::localtime(&now));
    const HoloImage sheet = testSheet(dotsPerInch, date, kProgramVersion);
    auto writer =
        openImageWriter(output, {sheet.side(), ImageKind::BlackAndWhite, dotsPerInch}, &stop);
    // Written one row per call, so the writer never holds the whole sheet twice.
    for (int32_t y = 0; y < sheet.side(); ++y)
        writer->rows(y, 1, sheet.row(y));
    writer->finish();
}

} // namespace frangeur::calc
