#pragma once
// The job this process belongs to: MPI started and ended with the process,
// its rank among the others, and waits on MPI requests that a stop request
// can always interrupt (a blocking MPI call could not be).

#include "synthesis/RunObserver.h"

#include <mpi.h>

#include <functional>

namespace frangeur::calc {

class MpiJob {
  public:
    // Only the calling thread ever calls MPI.
    MpiJob(int& argc, char**& argv);
    ~MpiJob(); // MPI ended, unless end() did it already
    MpiJob(const MpiJob&) = delete;
    MpiJob& operator=(const MpiJob&) = delete;

    int rank() const { return rank_; }
    int size() const { return size_; }
    // The ranks that share this machine (this one included).
    int ranksHere() const { return ranksHere_; }

    void end();
    // Ends every rank of the job at once, for an error that the others
    // cannot learn of otherwise.
    [[noreturn]] static void abortAll(int code);

  private:
    int rank_ = 0;
    int size_ = 1;
    int ranksHere_ = 1;
    bool ended_ = false;
};

// Waits for `request` to complete, calling `idle` between polls. Throws
// RunStopped as soon as `observer` is asked to stop.
void waitFor(MPI_Request& request, const RunObserver& observer,
             const std::function<void()>& idle = {});

} // namespace frangeur::calc
