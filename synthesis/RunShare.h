#pragma once
// The share of a whole run done, followed through its observer's calls: the
// rows of each pass stand for their share of that pass's work (a row is due
// only once its share is done), and the passes for their share of the run,
// as the engine estimated it before they began. The time left is told from
// it, so that it covers every pass the run will make.

#include <cstdint>

namespace frangeur {

class RunShare {
  public:
    // The observer's calls, as a run makes them.
    void preparation(int32_t side);
    void passesPlanned(double normalisationWork, double pixelWork);
    void row() { ++rows_; }
    void pixelPassStarting();

    int32_t side() const { return side_; }
    // The rows reported in the current pass.
    int32_t rows() const { return rows_; }
    bool inPixelPass() const { return pixels_; }
    // The share of the run done, 0 to 1.
    double done() const;

  private:
    int32_t side_ = 0;
    int32_t rows_ = 0;
    bool pixels_ = false;
    double normalisation_ = 0, pixelWork_ = 0;
};

} // namespace frangeur
