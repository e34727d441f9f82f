/*
 * Moves the bands of the pixel pass between ranks with non-blocking MPI calls, polled from the
 * job's main thread. On rank 0, collectBands keeps receives posted for the coming bands of other
 * ranks, tagged by band number. It passes every band to the sink strictly in band order, taking
 * rank 0's own bands from the queue. Elsewhere, sendBands sends each queued band synchronously and
 * frees its buffer only once rank 0 has taken it. Each round of either loop checks for a stop and
 * for a failed compute thread, and pauses when nothing moved.
 */
#include "app/calc-mpi/BandRouting.h"

#include "numbers/Errors.h"

#include <mpi.h>

#include <chrono>
#include <deque>
#include <memory>
#include <thread>

namespace frangeur::calc {

namespace {

// Receives rank 0 keeps posted ahead of its turn, so that bands move while
// it writes.
constexpr size_t kPostedReceives = 4;

// The pause between two polls after a round in which nothing moved.
constexpr auto kPause = std::chrono::microseconds(200);

} // namespace

std::vector<int32_t> bandsOf(const BandCut& cut, int rank, int ranks) {
    std::vector<int32_t> bands;
    // Bands are dealt round-robin: with 10 bands and 3 ranks, rank 1 gets 1, 4 and 7, and a rank
    // numbered past the band count gets none.
    for (int32_t b = rank; b < cut.count(); b += ranks)
        bands.push_back(b);
    return bands;
}

void collectBands(const BandCut& cut, int ranks, BandQueue& queue, ComputeThread& compute,
                  RowSink& sink, JobProgress& progress) {
    const size_t bandPixels = static_cast<size_t>(cut.rows) * static_cast<size_t>(cut.side);
    std::vector<std::unique_ptr<uint32_t[]>> storage;
    std::vector<uint32_t*> free;
    for (size_t i = 0; i < kPostedReceives; ++i) {
        storage.emplace_back(new uint32_t[bandPixels]);
        free.push_back(storage.back().get());
    }
    struct Posted {
        int32_t band;
        MPI_Request request;
        uint32_t* colours;
    };
    std::deque<Posted> posted;
    int32_t postFrom = 0;
    const int32_t count = cut.count();
    for (int32_t next = 0; next < count;) {
        progress.checkStop();
        compute.rethrowIfFailed();
        // Receives are posted ahead in band order while buffers remain, and rank 0's own bands are
        // skipped without using one. So posted stays in band order, and its front is always the
        // next band that another rank computes.
        for (; postFrom < count && (ownerOf(postFrom, ranks) == 0 || !free.empty()); ++postFrom) {
            const int owner = ownerOf(postFrom, ranks);
            if (owner == 0) continue;
            Posted p{postFrom, MPI_REQUEST_NULL, free.back()};
            free.pop_back();
            const int rows = cut.end(postFrom) - cut.first(postFrom);
            // The tag is the band number, the same tag the sender puts on it.
            MPI_Irecv(p.colours, rows * cut.side, MPI_UINT32_T, owner, postFrom, MPI_COMM_WORLD,
                      &p.request);
            posted.push_back(p);
        }
        const int32_t rows = cut.end(next) - cut.first(next);
        bool moved = false;
        if (ownerOf(next, ranks) == 0) {
            // Rank 0's own bands must come out of the queue in turn; any other band is refused.
            if (auto band = queue.take(std::chrono::microseconds(0))) {
                if (band->band != next)
                    throw Error("Bande " + std::to_string(band->band) +
                                " reçue à la place de la bande " + std::to_string(next));
                sink.rows(cut.first(next), rows, band->colours);
                queue.release(band->colours);
                moved = true;
            }
        } else {
            int done = 0;
            MPI_Test(&posted.front().request, &done, MPI_STATUS_IGNORE);
            if (done) {
                sink.rows(cut.first(next), rows, posted.front().colours);
                // The buffer goes back to the pool, so the next round can post one more receive.
                free.push_back(posted.front().colours);
                posted.pop_front();
                moved = true;
            }
        }
        if (moved) {
            progress.rowsWritten(rows);
            ++next;
        } else {
            progress.tick();
            std::this_thread::sleep_for(kPause);
        }
    }
}

void sendBands(int32_t side, BandQueue& queue, ComputeThread& compute,
               const RunObserver& observer) {
    struct Sent {
        MPI_Request request;
        uint32_t* colours;
    };
    std::deque<Sent> sent;
    for (;;) {
        observer.checkStop();
        compute.rethrowIfFailed();
        bool moved = false;
        while (auto band = queue.take(std::chrono::microseconds(0))) {
            Sent s{MPI_REQUEST_NULL, band->colours};
            MPI_Issend(band->colours, band->rows * side, MPI_UINT32_T, 0, band->band,
                       MPI_COMM_WORLD, &s.request);
            sent.push_back(s);
            moved = true;
        }
        for (auto it = sent.begin(); it != sent.end();) {
            int done = 0;
            MPI_Test(&it->request, &done, MPI_STATUS_IGNORE);
            if (done) {
                queue.release(it->colours);
                it = sent.erase(it);
                moved = true;
            } else {
                ++it;
            }
        }
        if (sent.empty() && queue.drained()) return;
        if (!moved) std::this_thread::sleep_for(kPause);
    }
}

} // namespace frangeur::calc
