#pragma once
// A progress bar on the terminal for the two passes of a run, with the time
// left on long ones.

#include "synthesis/RemainingTime.h"
#include "synthesis/RunObserver.h"

#include <iosfwd>
#include <string>

namespace frangeur::calc {

class TerminalProgress : public RunObserver {
  public:
    TerminalProgress(std::ostream& out, bool enabled) : out_(out), enabled_(enabled) {}
    void preparation(int32_t side) override;
    void row() override;
    void pixelPassStarting() override;
    void idle() override;
    // Ends the line (after a completed or an interrupted run).
    void finish();

  private:
    void draw();
    std::ostream& out_;
    bool enabled_;
    std::string stage_ = "Préparation";
    int32_t side_ = 0;
    int32_t rows_ = 0;
    std::string shown_;
    RemainingTime remaining_;
};

} // namespace frangeur::calc
