#pragma once
// Before any long work the ranks agree on how their preparation went: the
// job goes on only when every rank is ready, and the messages of the ranks
// that failed are shown on rank 0's terminal.

#include "app/calc-mpi/MpiJob.h"

#include <iosfwd>
#include <string>

namespace frangeur::calc {

// How a rank's preparation ended; the job takes the largest of the ranks'.
enum class Prepared : int {
    Ready = 0,
    NothingLeft = 1, // a project was written and no image asked for
    Failed = 2,
    Stopped = 3,
};

// The job's outcome from every rank's own (`message` says why it failed).
// Rank 0 writes to `err` each failing rank's message, once for all when
// every rank failed alike. Throws RunStopped when a stop is asked for
// while waiting for the others.
Prepared agreeOnPreparation(Prepared mine, const std::string& message, const MpiJob& job,
                            const RunObserver& observer, std::ostream& err);

} // namespace frangeur::calc
