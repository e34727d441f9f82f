#pragma once
// A rank's share of the pixel pass computed on a thread of its own, so that
// the thread that started the job is free to keep the messages moving (MPI
// progresses only while it is called). The bands reach a BandQueue, which is
// closed when the work ends, well or not.

#include "app/calc-mpi/BandQueue.h"
#include "synthesis/RunObserver.h"

#include <atomic>
#include <exception>
#include <functional>
#include <thread>

namespace frangeur::calc {

class ComputeThread {
  public:
    ComputeThread(RunObserver& observer, BandQueue& queue, std::function<void()> work);
    // A thread still running is asked to stop through the observer first.
    ~ComputeThread();
    ComputeThread(const ComputeThread&) = delete;
    ComputeThread& operator=(const ComputeThread&) = delete;

    // Passes on the work's exception once it has ended with one.
    void rethrowIfFailed();
    // Waits for the end of the work and passes on its exception.
    void join();

  private:
    RunObserver& observer_;
    std::exception_ptr error_;
    std::atomic<bool> ended_{false};
    std::thread thread_; // last: it starts once the rest is ready
};

} // namespace frangeur::calc
