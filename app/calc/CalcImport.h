#pragma once
// The input of a run: a project or a point list, read as the program's
// "Ouvrir" reads them, or a model file (chosen by its extension, see
// ModelFile.h) imported with the command line's sampling. With
// --enregistrer-projet the points read and the project values (the file's or
// the start-up ones, with the command line's overrides) are written as a
// project.

#include "app/calc/CalcOptions.h"
#include "files/FileReplace.h"
#include "files/ProjectValues.h"
#include "scene/Scene.h"
#include "synthesis/RunObserver.h"

#include <atomic>
#include <filesystem>
#include <iosfwd>
#include <string>
#include <vector>

namespace frangeur::calc {

// Fills the project values and the scene from the input. Throws RunStopped
// when `stop` is asked to stop while the file is read.
void readCalcInput(const CalcOptions& options, ProjectValues& project, Scene& scene,
                   const RunObserver& stop);

// The project values with the command line's overrides, as a project keeps
// them.
ProjectValues projectWithOptions(const ProjectValues& project, const CalcOptions& options);

// The project that --enregistrer-projet asks for. Its values are checked as
// a run and the window's fields check them, with their messages, and
// against what a project can hold; then it is written beside its file, and
// takes its name only on commit(): a command line refused after this (an
// output that cannot be written, a run that fails or is stopped) leaves no
// project.
class ProjectSave {
  public:
    ProjectSave(const CalcOptions& options, const ProjectValues& project, const Scene& scene,
                const std::atomic<bool>* stop);
    // Puts the project in place and tells it on `err`, unless silent.
    void commit(std::ostream& err);

  private:
    std::vector<uint8_t> bytes_;
    std::string summary_;
    bool silent_;
    ReplacementFile file_;
};

} // namespace frangeur::calc
