#pragma once
// Ctrl+C (SIGINT) and SIGTERM stop the run in progress rather than killing
// the process, so that no partial or temporary file is left behind: while
// an instance lives, either signal asks its observer to stop, and ends any
// system call that waits (EINTR) rather than letting it resume.

#include "synthesis/RunObserver.h"

namespace frangeur::calc {

class StopSignals {
  public:
    explicit StopSignals(RunObserver& observer);
    ~StopSignals(); // the previous handlers back
    StopSignals(const StopSignals&) = delete;
    StopSignals& operator=(const StopSignals&) = delete;

    // The signal that asked for the stop, 0 for none.
    static int received();
};

// The exit code of a process ended by this signal, as a shell reports it.
inline int exitCodeFor(int signal) {
    return 128 + signal;
}

} // namespace frangeur::calc
