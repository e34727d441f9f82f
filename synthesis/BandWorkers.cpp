#include "synthesis/BandWorkers.h"

#include <cfenv>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace frangeur {

namespace {

// The calling thread looks at the progress and the stop request at least
// this often; it also wakes whenever the next band to hand on is done.
constexpr auto kProgressInterval = std::chrono::milliseconds(10);

struct Team {
    Team(const BandJobs& j, unsigned workers, PassProgress& p)
        : jobs(j), count(static_cast<int32_t>(j.weights.size())), progress(p), running(workers),
          done(j.weights.size(), 0) {
        fegetenv(&env);
    }

    // Whether band `next` may be taken now.
    bool mayTake() const { return jobs.window <= 0 || next < handed + jobs.window; }

    void work(unsigned worker) {
        // The workers compute with the calling thread's rounding and precision.
        fesetenv(&env);
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            workerWake.wait(lock, [&] { return stop.load() || next >= count || mayTake(); });
            if (stop.load() || next >= count) break;
            const int32_t band = next++;
            lock.unlock();
            bool finished = false;
            BandCredit credit(progress, jobs.weights[static_cast<size_t>(band)]);
            try {
                finished = jobs.run(band, worker, stop, credit);
            } catch (...) {
                lock.lock();
                if (!failure) failure = std::current_exception();
                stop.store(true);
                break;
            }
            if (finished) credit.finish();
            lock.lock();
            if (!finished) break;
            done[static_cast<size_t>(band)] = 1;
            if (band == handed) callerWake.notify_one();
        }
        --running;
        lock.unlock();
        callerWake.notify_one();
        workerWake.notify_all();
    }

    const BandJobs& jobs;
    const int32_t count;
    PassProgress& progress;
    fenv_t env;

    std::mutex mutex;
    std::condition_variable workerWake, callerWake;
    // Under the mutex:
    int32_t next = 0;   // the next band to take
    int32_t handed = 0; // bands handed on
    unsigned running;   // workers still in their loop
    std::vector<uint8_t> done;
    std::exception_ptr failure;

    std::atomic<bool> stop{false};
};

// Ends the workers however the calling thread leaves.
class TeamThreads {
  public:
    explicit TeamThreads(Team& team) : team_(team) {}
    ~TeamThreads() {
        {
            std::lock_guard<std::mutex> lock(team_.mutex);
            team_.stop.store(true);
        }
        team_.workerWake.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }
    void start(unsigned workers) {
        threads_.reserve(workers);
        for (unsigned w = 0; w < workers; ++w) {
            try {
                threads_.emplace_back([this, w] { team_.work(w); });
            } catch (...) {
                // The workers that never started must not be waited for.
                std::lock_guard<std::mutex> lock(team_.mutex);
                team_.running -= workers - w;
                throw;
            }
        }
    }

  private:
    Team& team_;
    std::vector<std::thread> threads_;
};

} // namespace

unsigned workerCount(unsigned requested) {
    if (requested > 0) return requested;
    unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? cores : 1;
}

void runBands(unsigned workers, const BandJobs& jobs, PassProgress& progress, uint64_t work) {
    if (workers == 0) workers = 1;
    uint64_t rawTotal = 0;
    for (uint64_t w : jobs.weights)
        rawTotal += w;
    Team team(jobs, workers, progress);
    progress.beginSegment(work, rawTotal);
    {
        TeamThreads threads(team);
        threads.start(workers);
        std::unique_lock<std::mutex> lock(team.mutex);
        for (;;) {
            team.callerWake.wait_for(lock, kProgressInterval, [&] {
                return team.failure || team.running == 0 ||
                       (team.handed < team.count && team.done[static_cast<size_t>(team.handed)]);
            });
            while (!team.failure && team.handed < team.count &&
                   team.done[static_cast<size_t>(team.handed)]) {
                const int32_t band = team.handed;
                lock.unlock();
                if (jobs.handOn) jobs.handOn(band);
                lock.lock();
                ++team.handed;
                team.workerWake.notify_all();
            }
            if (team.failure) std::rethrow_exception(team.failure);
            if (team.handed == team.count) break;
            const bool ended = team.running == 0;
            lock.unlock();
            if (ended) {
                // Workers leave bands unfinished only when told to stop.
                progress.observer().checkStop();
                throw std::logic_error("bands left unfinished");
            }
            // Workers see a stop request at once rather than at the next
            // poll; the poll then throws RunStopped.
            if (progress.observer().stopRequested()) team.stop.store(true);
            progress.poll();
            lock.lock();
        }
    }
    progress.endSegment();
    progress.poll();
}

} // namespace frangeur
