#pragma once
// A progress bar on the terminal for the two passes of a run, with the time
// the whole run still needs on long ones.

#include "synthesis/RemainingTime.h"
#include "synthesis/RunObserver.h"
#include "synthesis/RunShare.h"

#include <iosfwd>
#include <string>

namespace frangeur::calc {

class TerminalProgress : public RunObserver {
  public:
    TerminalProgress(std::ostream& out, bool enabled) : out_(out), enabled_(enabled) {}
    void runStarting() override;
    void preparation(int32_t side) override;
    void passesPlanned(double normalisationWork, double pixelWork) override;
    void row() override;
    void pixelPassStarting() override;
    void idle() override;
    // Ends the line (after a completed or an interrupted run).
    void finish();

  private:
    void draw();
    std::ostream& out_;
    bool enabled_;
    RunShare share_;
    std::string shown_;
    RemainingTime remaining_;
};

} // namespace frangeur::calc
