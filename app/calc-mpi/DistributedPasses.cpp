/*
 * Runs both passes on this rank's bands. The normalisation pass weighs the bands and takes the
 * largest weight over every rank. The pixel pass colours the bands on a compute thread while this
 * thread routes them, collecting them on rank 0 and sending them from the other ranks. The
 * processor time of both passes adds up in busy_.
 */
#include "app/calc-mpi/DistributedPasses.h"

#include "app/calc-mpi/BandRouting.h"

#include <ctime>

namespace frangeur::calc {

namespace {

// Finished bands a rank may hold beyond its engine's window.
constexpr size_t kQueuedBands = 4;

// The bands of a rank, handed to the queue as the engine finishes them.
class QueueSink final : public RowSink {
  public:
    QueueSink(BandQueue& queue, const BandCut& cut, const std::atomic<bool>& stop)
        : queue_(queue), cut_(cut), stop_(stop) {}
    void rows(int32_t y0, int32_t count, const uint32_t* colours) override {
        // y0 is the first row of a band: with 64-row bands, y0 = 128 is band 2.
        queue_.put(y0 / cut_.rows, count, colours,
                   static_cast<size_t>(count) * static_cast<size_t>(cut_.side), stop_);
    }

  private:
    BandQueue& queue_;
    const BandCut cut_;
    const std::atomic<bool>& stop_;
};

// The processor time of the whole process (every thread), in seconds: the
// work of a rank, whatever else the machine runs.
double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

} // namespace

double DistributedPasses::normaliser(const HologramRun& run) {
    // Without the normalisation pass, every rank returns the zone count at once and no message is
    // exchanged.
    if (!run.normalises()) return static_cast<double>(run.table.size());
    const int32_t C = run.params.C;
    const std::vector<int32_t> mine = bandsOf(engine_.cutOf(C), job_.rank(), job_.size());
    double largest = 0;
    // A rank with no band, such as rank 3 of 4 when there are 3 bands, still joins the reduction
    // with 0.
    if (!mine.empty()) {
        const double start = processorSeconds();
        const CertifiedNormalisationPlan plan(run.table, C);
        largest = engine_.largestWeight(plan, mine, 0, progress_);
        busy_ += processorSeconds() - start;
    }
    double all = 0;
    MPI_Request request;
    // The reduction is non-blocking and waited on through waitFor, so a stop can interrupt it.
    MPI_Iallreduce(&largest, &all, 1, MPI_DOUBLE, MPI_MAX, MPI_COMM_WORLD, &request);
    waitFor(request, progress_, [this] { progress_.tick(); });
    return all;
}

void DistributedPasses::pixelRows(const HologramRun& run, const PixelSettings& s, RowSink* sink) {
    const BandCut cut = engine_.cutOf(s.C);
    const std::vector<int32_t> mine = bandsOf(cut, job_.rank(), job_.size());
    const double start = processorSeconds();
    BandQueue queue(kQueuedBands, static_cast<size_t>(cut.rows) * static_cast<size_t>(cut.side));
    const CertifiedPixelPlan plan(run.table, s);
    progress_.showWrittenRows();
    ComputeThread compute(progress_, queue, [&] {
        QueueSink bands(queue, cut, progress_.stopFlag());
        if (!mine.empty()) engine_.colourBands(plan, mine, bands, progress_);
    });
    // This thread routes while the compute thread fills the queue; join then rethrows the work's
    // exception, if there is one.
    if (sink)
        collectBands(cut, job_.size(), queue, compute, *sink, progress_);
    else
        sendBands(cut.side, queue, compute, progress_);
    compute.join();
    busy_ += processorSeconds() - start;
}

} // namespace frangeur::calc
