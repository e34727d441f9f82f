#include "app/calc/CalcSheet.h"

#include "numbers/NumberText.h"
#include "synthesis/HologramGeometry.h"
#include "synthesis/Reconstruction.h"
#include "synthesis/ReconstructionDepths.h"
#include "synthesis/RunParameters.h"
#include "synthesis/SheetOfRun.h"
#include "synthesis/Synthesis.h"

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
    const HologramRun run = prepareHologram(sheetFields, points, ColourRamp{}, observer);
    const SheetField sheet = sheetOfRun(run, o.sheet, largestSheetSide(), observer, engine);
    observer.checkStop();
    const Reconstruction reconstruction(sheet, run.params.lambda, o.sheet.directLight, o.threads);
    const ReconstructionRun focus{run.params, points, sheetFields};
    for (double z : o.quality) {
        observer.checkStop();
        const SheetPicture picture = sheetPictureAt(reconstruction, sheet, focus, z);
        out << "à " << FormatFloat("##0.####", z, ',')
            << " m : " << figuresText(picture.figures, ',') << '\n';
    }
    const std::string note = sheetWindowNote(sheet, run.params.C);
    if (!note.empty()) out << note << '\n';
    out.flush();
}

} // namespace frangeur::calc
