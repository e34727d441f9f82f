#pragma once
// Where the bands of the pixel pass go. Band b is computed by rank
// b mod ranks: neighbouring bands cost about the same, so that the ranks
// stay balanced however the cost varies over the image (it does, widely,
// with the emission limit). Every rank sends its bands to rank 0 in order,
// with synchronous sends that complete only once rank 0 takes them; rank 0
// takes each band when its turn comes and hands the rows on in row order.
// No rank holds more than a few bands beyond its engine's own window.

#include "app/calc-mpi/BandQueue.h"
#include "app/calc-mpi/ComputeThread.h"
#include "app/calc-mpi/JobProgress.h"
#include "synthesis/CertifiedEngine.h"
#include "synthesis/RowSink.h"

#include <cstdint>
#include <vector>

namespace frangeur::calc {

inline int ownerOf(int32_t band, int ranks) {
    return band % ranks;
}

// The bands of `rank`, in increasing order.
std::vector<int32_t> bandsOf(const BandCut& cut, int rank, int ranks);

// On rank 0: every band of the image to `sink` in order, its own from
// `queue` and the others' as they arrive, until the last one.
void collectBands(const BandCut& cut, int ranks, BandQueue& queue, ComputeThread& compute,
                  RowSink& sink, JobProgress& progress);

// On the other ranks: the bands of `queue` to rank 0 until it is drained.
void sendBands(int32_t side, BandQueue& queue, ComputeThread& compute, const RunObserver& observer);

} // namespace frangeur::calc
