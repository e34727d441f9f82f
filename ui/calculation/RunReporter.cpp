/*
 * Passes each run event on to RunShare and records the stage. After every event except
 * passesPlanned, it reports the stage, rows, side and share done to the job context.
 */
#include "ui/calculation/RunReporter.h"

namespace frangeur {

void RunReporter::preparation(int32_t side) {
    share_.preparation(side);
    stage_ = RunStage::Preparing;
    report();
}

void RunReporter::passesPlanned(double normalisationWork, double pixelWork) {
    share_.passesPlanned(normalisationWork, pixelWork);
}

void RunReporter::row() {
    share_.row();
    report();
}

void RunReporter::pixelPassStarting() {
    share_.pixelPassStarting();
    stage_ = RunStage::Computing;
    report();
}

void RunReporter::report() {
    context_.report({static_cast<int>(stage_), share_.rows(), share_.side(), share_.done()});
}

} // namespace frangeur
