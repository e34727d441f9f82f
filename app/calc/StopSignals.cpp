#include "app/calc/StopSignals.h"

#include <atomic>
#include <csignal>

namespace frangeur::calc {

namespace {

// Only async-signal-safe work in the handler: lock-free atomic stores.
std::atomic<RunObserver*> gObserver{nullptr};
std::atomic<int> gReceived{0};
static_assert(std::atomic<RunObserver*>::is_always_lock_free);
static_assert(std::atomic<int>::is_always_lock_free);

struct sigaction gPreviousInt, gPreviousTerm;

extern "C" void onStopSignal(int signal) {
    int none = 0;
    gReceived.compare_exchange_strong(none, signal);
    if (RunObserver* observer = gObserver.load()) observer->requestStop();
}

} // namespace

StopSignals::StopSignals(RunObserver& observer) {
    gReceived.store(0);
    gObserver.store(&observer);
    struct sigaction action {};
    action.sa_handler = onStopSignal;
    sigemptyset(&action.sa_mask);
    // No SA_RESTART: a system call that waits (a read, an open) ends with
    // EINTR, so that the stop is seen however the run is held up.
    action.sa_flags = 0;
    sigaction(SIGINT, &action, &gPreviousInt);
    sigaction(SIGTERM, &action, &gPreviousTerm);
}

StopSignals::~StopSignals() {
    sigaction(SIGINT, &gPreviousInt, nullptr);
    sigaction(SIGTERM, &gPreviousTerm, nullptr);
    gObserver.store(nullptr);
}

int StopSignals::received() {
    return gReceived.load();
}

} // namespace frangeur::calc
