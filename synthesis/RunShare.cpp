/*
 * Tracks a run's done share from the observer's calls: preparation() clears it, passesPlanned()
 * weighs the passes, and pixelPassStarting() moves to the pixel pass and restarts the row count.
 */
#include "synthesis/RunShare.h"

#include <algorithm>

namespace frangeur {

void RunShare::preparation(int32_t side) {
    side_ = side;
    rows_ = 0;
    pixels_ = false;
    normalisation_ = pixelWork_ = 0;
}

void RunShare::passesPlanned(double normalisationWork, double pixelWork) {
    normalisation_ = std::max(normalisationWork, 0.0);
    pixelWork_ = std::max(pixelWork, 0.0);
}

void RunShare::pixelPassStarting() {
    pixels_ = true;
    rows_ = 0;
}

double RunShare::done() const {
    const double total = normalisation_ + pixelWork_;
    // A side of 0 or 1 would divide by zero.
    if (side_ <= 1 || !(total > 0)) return 0;
    // Row k of C is due once (k - 1) / (C - 1) of its pass is done.
    const double pass = std::clamp(static_cast<double>(rows_ - 1) / (side_ - 1), 0.0, 1.0);
    const double work = pixels_ ? normalisation_ + pass * pixelWork_ : pass * normalisation_;
    return std::clamp(work / total, 0.0, 1.0);
}

} // namespace frangeur
