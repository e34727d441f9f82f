#pragma once
// A progress bar on the terminal for the two passes of a run.

#include "RunObserver.h"

#include <iosfwd>
#include <string>

namespace frangeur::calc {

class TerminalProgress : public RunObserver {
  public:
    TerminalProgress(std::ostream& out, bool enabled) : out_(out), enabled_(enabled) {}
    void preparation(int32_t side) override;
    void row() override;
    void pixelPassStarting() override;
    void finish();

  private:
    void draw();
    std::ostream& out_;
    bool enabled_;
    std::string stage_ = "Préparation";
    int32_t side_ = 0;
    int32_t rows_ = 0;
    int lastPercent_ = -1;
};

} // namespace frangeur::calc
