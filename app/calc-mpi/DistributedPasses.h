#pragma once
// The two passes of a prepared run shared out over the ranks of the job,
// each rank computing its bands with every core the engine has. Every rank
// calls both, in the same order, on the same prepared run.

#include "app/calc-mpi/JobProgress.h"
#include "app/calc-mpi/MpiJob.h"
#include "synthesis/CertifiedEngine.h"
#include "synthesis/Synthesis.h"

namespace frangeur::calc {

class DistributedPasses {
  public:
    DistributedPasses(const MpiJob& job, CertifiedEngine& engine, JobProgress& progress)
        : job_(job), engine_(engine), progress_(progress) {}

    // The normaliser of the run: the zone count, or the largest weight of a
    // pixel when the normalisation pass runs, each rank weighing its bands.
    double normaliser(const HologramRun& run);

    // The pixel pass; on rank 0 every row reaches `sink` in order (the other
    // ranks pass none).
    void pixelRows(const HologramRun& run, const PixelSettings& s, RowSink* sink);

    // The processor time this rank spent in the passes, in seconds.
    double busySeconds() const { return busy_; }

  private:
    const MpiJob& job_;
    CertifiedEngine& engine_;
    JobProgress& progress_;
    double busy_ = 0;
};

} // namespace frangeur::calc
