#pragma once
// The input of a run: a project or a point list, read as the program's
// "Ouvrir" reads them, or a model file (chosen by its extension, see
// ModelFile.h) imported with the command line's sampling. With
// --enregistrer-projet the points read and the project values (the file's or
// the start-up ones, with the command line's overrides) are written as a
// project.

#include "app/calc/CalcOptions.h"
#include "files/ProjectValues.h"
#include "scene/Scene.h"
#include "synthesis/RunObserver.h"

#include <iosfwd>

namespace frangeur::calc {

// Fills the project values and the scene from the input, and writes the
// project when asked. Returns false when nothing is left to compute: a
// project was written and no output was named. Throws RunStopped when `stop`
// is asked to stop while a model is read.
bool readCalcInput(const CalcOptions& options, ProjectValues& project, Scene& scene,
                   std::ostream& err, const RunObserver& stop);

// The project values with the command line's overrides, as a project keeps
// them.
ProjectValues projectWithOptions(const ProjectValues& project, const CalcOptions& options);

} // namespace frangeur::calc
