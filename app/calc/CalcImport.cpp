/*
 * Reads a run's input and prepares the project that --enregistrer-projet asks for. readCalcInput
 * chooses by isModelFile between importing a model with the command line's sampling settings and
 * reading a project or point list through OpenedFile. projectWithOptions lays the command line's
 * overrides, taken through fieldsFor, over a project's values. ProjectSave checks those values and
 * writes the bytes while it is built, and its commit() then puts the file in place and reports it.
 */
#include "app/calc/CalcImport.h"

#include "app/calc/CalcRun.h"
#include "files/ProjectFile.h"
#include "models/ModelFile.h"
#include "models/ModelImport.h"
#include "synthesis/RunValues.h"

#include <ostream>

namespace frangeur::calc {

namespace {

// Refused before any file is created: values no run takes, and an object
// size the project's 16 bits would not give back.
std::vector<uint8_t> checkedProjectBytes(const CalcOptions& o, const ProjectValues& project,
                                         const Scene& scene) {
    // The values are checked as a run would take them before the overrides are stored or any byte
    // is built, so a refused value throws here.
    checkRunFields(fieldsFor(project, o));
    const ProjectValues saved = projectWithOptions(project, o);
    checkObjectSizeStorable(saved);
    return ProjectBytes(saved, scene);
}

} // namespace

ProjectValues projectWithOptions(const ProjectValues& project, const CalcOptions& o) {
    const SynthesisFields f = fieldsFor(project, o);
    ProjectValues result = project;
    // The extent flag is set only when --mode was given; otherwise the project's own choice stays.
    // The fields decide which flag: rayonPix first, then nbLambdas, else the smallest fringe.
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

void readCalcInput(const CalcOptions& o, ProjectValues& project, Scene& scene,
                   const RunObserver& stop) {
    if (isModelFile(o.input)) {
        ImportSettings settings;
        settings.sampling = o.sampling;
        settings.maxPoints = o.maxPoints;
        settings.merge = o.merge;
        // Only Objets is replaced by the import, so the scene is emptied first, and this branch
        // leaves `project` as the caller passed it.
        scene.clear();
        try {
            // A large model takes a while to read: Ctrl+C stops that too.
            scene.Objets = importModelFile(o.input, settings,
                                           [&stop](double) { return !stop.stopRequested(); });
        } catch (const ImportCancelled&) {
            // An import cancelled by the stop request leaves as RunStopped, the same exception the
            // rest of a run uses for a stop.
            throw RunStopped();
        }
    } else {
        OpenedFile file(o.input, &stop.stopFlag());
        file.read(project, scene);
    }
}

// Members are initialized in declaration order, so bytes_ is checked and built before file_
// exists: a refused value throws before any file is created.
ProjectSave::ProjectSave(const CalcOptions& o, const ProjectValues& project, const Scene& scene,
                         const std::atomic<bool>* stop)
    : bytes_(checkedProjectBytes(o, project, scene)),
      summary_(std::to_string(scene.NbObjets()) + " points lus dans " +
               std::filesystem::path(o.input).filename().string() + ", projet écrit dans " +
               o.saveProject),
      silent_(o.silent), file_(o.saveProject, stop) {
    // A ProjectSave that exists therefore holds every byte written, waiting only for commit().
    if (!file_.write(bytes_.data(), bytes_.size())) throw file_.cannotWrite();
}

void ProjectSave::commit(std::ostream& err) {
    file_.commit();
    if (!silent_) err << "frangeur-calc : " << summary_ << "\n";
}

} // namespace frangeur::calc
