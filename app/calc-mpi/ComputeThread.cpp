/*
 * Runs the work on its own thread and keeps any exception it throws. The queue is then closed
 * whether the work succeeded or not, so the routing loop still sees it drain.
 */
#include "app/calc-mpi/ComputeThread.h"

namespace frangeur::calc {

ComputeThread::ComputeThread(RunObserver& observer, BandQueue& queue, std::function<void()> work)
    : observer_(observer), thread_([this, &queue, work = std::move(work)] {
          try {
              work();
          } catch (...) {
              error_ = std::current_exception();
          }
          queue.close();
          // The release store pairs with the acquire load in rethrowIfFailed, so error_ is visible
          // once ended_ is.
          ended_.store(true, std::memory_order_release);
      }) {}

ComputeThread::~ComputeThread() {
    if (thread_.joinable()) {
        observer_.requestStop();
        thread_.join();
    }
}

void ComputeThread::rethrowIfFailed() {
    if (ended_.load(std::memory_order_acquire) && error_) join();
}

void ComputeThread::join() {
    if (thread_.joinable()) thread_.join();
    if (error_) std::rethrow_exception(error_);
}

} // namespace frangeur::calc
