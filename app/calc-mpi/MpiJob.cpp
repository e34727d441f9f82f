/*
 * Starts and ends MPI for the process and records its rank, the job size and how many ranks share
 * its node. waitFor polls a request rather than blocking, so a stop interrupts the wait.
 */
#include "app/calc-mpi/MpiJob.h"

#include <chrono>
#include <cstdlib>
#include <thread>

namespace frangeur::calc {

MpiJob::MpiJob(int& argc, char**& argv) {
    int provided = 0;
    MPI_Init_thread(&argc, &argv, MPI_THREAD_FUNNELED, &provided);
    MPI_Comm_rank(MPI_COMM_WORLD, &rank_);
    MPI_Comm_size(MPI_COMM_WORLD, &size_);
    MPI_Comm here;
    // The split groups the ranks that share memory, and only the size of this rank's group is
    // kept.
    MPI_Comm_split_type(MPI_COMM_WORLD, MPI_COMM_TYPE_SHARED, rank_, MPI_INFO_NULL, &here);
    MPI_Comm_size(here, &ranksHere_);
    MPI_Comm_free(&here);
}

MpiJob::~MpiJob() {
    end();
}

void MpiJob::end() {
    // end() may run before the destructor, so MPI_Finalize is called only once.
    if (ended_) return;
    ended_ = true;
    MPI_Finalize();
}

void MpiJob::abortAll(int code) {
    MPI_Abort(MPI_COMM_WORLD, code);
    std::_Exit(code); // not reached: MPI_Abort ends this process too
}

void waitFor(MPI_Request& request, const RunObserver& observer, const std::function<void()>& idle) {
    for (;;) {
        int done = 0;
        MPI_Test(&request, &done, MPI_STATUS_IGNORE);
        if (done) return;
        observer.checkStop();
        if (idle) idle();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
}

} // namespace frangeur::calc
