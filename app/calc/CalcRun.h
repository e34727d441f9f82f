#pragma once
// One run of frangeur-calc: read the file, compute, write the bitmap or the
// reconstruction.

#include "app/calc/CalcOptions.h"
#include "files/ProjectValues.h"
#include "synthesis/SynthesisFields.h"

#include <iosfwd>

namespace frangeur::calc {

// The field values of a run: the project's (or the start-up values for a
// point list), then the command line's overrides.
SynthesisFields fieldsFor(const ProjectValues& project, const CalcOptions& options);

// Runs the whole command and returns the exit code; messages go to `err`.
int runCalc(const CalcOptions& options, std::ostream& err, bool progressOnTerminal);

} // namespace frangeur::calc
