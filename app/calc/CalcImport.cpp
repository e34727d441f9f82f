#include "app/calc/CalcImport.h"

#include "app/calc/CalcRun.h"
#include "files/ProjectFile.h"
#include "models/ModelFile.h"
#include "models/ModelImport.h"

#include <ostream>

namespace frangeur::calc {

ProjectValues projectWithOptions(const ProjectValues& project, const CalcOptions& o) {
    const SynthesisFields f = fieldsFor(project, o);
    ProjectValues result = project;
    if (o.mode)
        result.setChecked(f.rayonPix    ? ProjectFlag::ExtentRadius
                          : f.nbLambdas ? ProjectFlag::ExtentWavelengths
                                        : ProjectFlag::ExtentSmallestFringe,
                          true);
    result.setChecked(ProjectFlag::EmissionLimit, f.limiter);
    result.setChecked(ProjectFlag::InvertColours, f.inverser);
    result.setChecked(ProjectFlag::WhiteBackground, f.fondBlanc);
    result.setText(ProjectField::HologramSide, f.coteHolo);
    result.setText(ProjectField::ObjectSize, f.echXY);
    result.setText(ProjectField::ObjectDistance, f.echPZ);
    result.setText(ProjectField::ObjectDepth, f.echTZ);
    result.setText(ProjectField::Extent, f.epsilon);
    return result;
}

bool readCalcInput(const CalcOptions& o, ProjectValues& project, Scene& scene, std::ostream& err,
                   const RunObserver& stop) {
    if (isModelFile(o.input)) {
        ImportSettings settings;
        settings.sampling = o.sampling;
        settings.maxPoints = o.maxPoints;
        settings.merge = o.merge;
        scene.clear();
        try {
            // A large model takes a while to read: Ctrl+C stops that too.
            scene.Objets = importModelFile(o.input, settings,
                                           [&stop](double) { return !stop.stopRequested(); });
        } catch (const ImportCancelled&) {
            throw RunStopped();
        }
    } else {
        OpenedFile file(o.input);
        file.read(project, scene);
    }
    if (o.saveProject.empty()) return true;

    EcrireFichierHolo(o.saveProject, SaveMode::Create, projectWithOptions(project, o), scene);
    if (!o.silent)
        err << "frangeur-calc : " << scene.NbObjets() << " points lus dans "
            << std::filesystem::path(o.input).filename().string() << ", projet écrit dans "
            << o.saveProject << "\n";
    return !o.output.empty();
}

} // namespace frangeur::calc
