#pragma once
// One run of frangeur-calc-mpi, on every rank of the job: the options and
// the file of frangeur-calc, the work shared out over the ranks.

#include "app/calc-mpi/MpiJob.h"
#include "app/calc/CalcOptions.h"

#include <iosfwd>
#include <string>

namespace frangeur::calc {

// Runs this rank's part of the command and returns its exit code; rank 0
// shows the progress and the messages on `err`. A stop after the ranks
// have agreed to compute ends the process at once, and an error there the
// whole job (the other ranks could wait for this one forever).
int runCalcMpi(const CalcOptions& options, MpiJob& job, std::ostream& err, bool progressOnTerminal);

// frangeur-calc's help, for mpirun.
std::string calcMpiHelp();

} // namespace frangeur::calc
