#pragma once
// The progress of the whole job on rank 0's terminal. The normalisation pass
// shows rank 0's own share of it (the ranks' shares are alike); the pixel
// pass shows the rows that have reached the file, whichever rank made them.
// It is also the observer every pass of the rank checks for a stop.

#include "app/calc/TerminalProgress.h"

#include <atomic>

namespace frangeur::calc {

class JobProgress : public RunObserver {
  public:
    JobProgress(std::ostream& out, bool shown) : display_(out, shown) {}

    void runStarting() override { display_.runStarting(); }
    void preparation(int32_t side) override { display_.preparation(side); }
    void passesPlanned(double normalisationWork, double pixelWork) override {
        display_.passesPlanned(normalisationWork, pixelWork);
    }
    void row() override {
        if (engineRows_.load(std::memory_order_relaxed)) display_.row();
    }
    void idle() override {
        if (engineRows_.load(std::memory_order_relaxed)) display_.idle();
    }
    void pixelPassStarting() override { display_.pixelPassStarting(); }

    // From now on the engine's steps are not shown (they come from another
    // thread and stand for this rank's bands only): rowsWritten() is.
    void showWrittenRows() { engineRows_.store(false, std::memory_order_relaxed); }
    void rowsWritten(int32_t count) {
        for (int32_t i = 0; i < count; ++i)
            display_.row();
    }
    // The time left, redrawn while waiting.
    void tick() { display_.idle(); }
    void finish() { display_.finish(); }

  private:
    TerminalProgress display_;
    std::atomic<bool> engineRows_{true};
};

} // namespace frangeur::calc
