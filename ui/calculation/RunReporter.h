#pragma once
// The observer of a synthesis run computed in a job, on the job's thread:
// what the run tells (its stage, the rows of the pass under way, the share of
// the whole run done) becomes the job's progress, which the window shows;
// and the run stops on the job's own stop request, which its workers read
// directly.

#include "synthesis/RunObserver.h"
#include "synthesis/RunShare.h"
#include "ui/platform/Job.h"

namespace frangeur {

// The stages of a run, as the job's progress numbers them.
enum class RunStage {
    Starting = 0, // the fields are being read
    Preparing,    // "Préparation": the zone table, then the normalisation pass
    Computing,    // "Calcul": the pixel pass
};

class RunReporter : public RunObserver {
  public:
    explicit RunReporter(JobContext& context)
        : RunObserver(context.stopFlag()), context_(context) {}

    void preparation(int32_t side) override;
    void passesPlanned(double normalisationWork, double pixelWork) override;
    void row() override;
    void pixelPassStarting() override;

  private:
    void report();

    JobContext& context_;
    RunShare share_;
    RunStage stage_ = RunStage::Starting;
};

} // namespace frangeur
