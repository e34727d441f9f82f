#include "FastWorkers.h"

#include <algorithm>
#include <atomic>
#include <cfenv>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

namespace frangeur {

namespace {

using Clock = std::chrono::steady_clock;
// The calling thread looks at the progress this often (waking it for every
// row would cost more than the rows' work on small images), and keeps the
// window's events flowing at least every kEventInterval.
constexpr auto kProgressInterval = std::chrono::milliseconds(10);
constexpr auto kEventInterval = std::chrono::milliseconds(50);

enum class Gate { Waiting, Go, Abort };

struct Team {
    Team(const std::vector<FastTask>& t, unsigned workers, int32_t r)
        : tasks(t), rows(r), workerCount(workers) {
        for (const FastTask& task : tasks) {
            starts.push_back(units);
            units += task.units;
            total += task.units * task.unitWeight;
        }
        fegetenv(&env);
    }

    // Calls of row() due once `work` of the total is done: the first one
    // before any work, the last one when all is done, as the plain loop makes
    // them at the start of each row.
    int64_t dueRows(uint64_t work) const {
        if (rows <= 0) return 0;
        if (total == 0 || work >= total) return rows;
        unsigned __int128 share = static_cast<unsigned __int128>(rows - 1) * work / total;
        return 1 + static_cast<int64_t>(share);
    }

    // Holds until the unit may run; false when the run was stopped meanwhile.
    bool awaitReady(const FastTask& task, size_t unit) {
        if (!task.ready) return true;
        for (;;) {
            const uint64_t seen = finishedUnits.load(std::memory_order_acquire);
            if (cancel.load(std::memory_order_relaxed)) return false;
            if (task.ready(unit)) return true;
            finishedUnits.wait(seen, std::memory_order_acquire);
        }
    }

    void work(unsigned worker) {
        gate.wait(Gate::Waiting);
        if (gate.load() == Gate::Abort) return;
        // The workers compute with the calling thread's rounding and precision.
        fesetenv(&env);
        size_t t = 0; // claims only grow, so each worker's task cursor does too
        while (!cancel.load(std::memory_order_relaxed)) {
            const size_t claim = next.fetch_add(1, std::memory_order_relaxed);
            if (claim >= units) break;
            while (t + 1 < tasks.size() && starts[t + 1] <= claim)
                ++t;
            const FastTask& task = tasks[t];
            const size_t unit = claim - starts[t];
            if (!awaitReady(task, unit)) break;
            task.run(unit, worker);
            done.fetch_add(task.unitWeight, std::memory_order_relaxed);
            finishedUnits.fetch_add(1, std::memory_order_release);
            finishedUnits.notify_all();
        }
        finished.fetch_add(1);
        std::lock_guard<std::mutex> lock(mutex);
        wake.notify_one();
    }

    bool allFinished() const { return finished.load() == workerCount; }

    const std::vector<FastTask>& tasks;
    std::vector<size_t> starts; // first claim number of each task
    size_t units = 0;
    const int32_t rows;
    uint64_t total = 0;
    const unsigned workerCount;
    fenv_t env;

    std::atomic<size_t> next{0};
    std::atomic<uint64_t> finishedUnits{0};
    std::atomic<Gate> gate{Gate::Waiting};
    std::atomic<bool> cancel{false};
    std::atomic<uint64_t> done{0};
    std::atomic<unsigned> finished{0};
    std::mutex mutex;
    std::condition_variable wake;
};

// Ends the workers however the calling thread leaves: threads that never
// got past the start gate leave at once, the others at their next unit.
class TeamThreads {
  public:
    explicit TeamThreads(Team& team) : team_(team) {}
    ~TeamThreads() {
        if (team_.gate.load() == Gate::Waiting)
            team_.gate.store(Gate::Abort);
        else
            team_.cancel.store(true);
        team_.gate.notify_all();
        team_.finishedUnits.fetch_add(1);
        team_.finishedUnits.notify_all();
        for (std::thread& t : threads_)
            t.join();
    }
    void start(unsigned workers) {
        threads_.reserve(workers);
        for (unsigned w = 0; w < workers; ++w)
            threads_.emplace_back([this, w] { team_.work(w); });
        team_.gate.store(Gate::Go);
        team_.gate.notify_all();
    }

  private:
    Team& team_;
    std::vector<std::thread> threads_;
};

} // namespace

unsigned fastWorkerCount(unsigned requested) {
    if (requested > 0) return requested;
    unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? cores : 1;
}

void runFastTasks(unsigned workers, const std::vector<FastTask>& tasks, int32_t rows,
                  RunObserver& observer) {
    if (workers == 0) workers = 1;
    int64_t made = 0;
    if (rows > 0) {
        observer.row();
        made = 1;
    }
    Team team(tasks, workers, rows);
    {
        TeamThreads threads(team);
        threads.start(workers);
        Clock::time_point lastCall = Clock::now();
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(team.mutex);
                team.wake.wait_for(lock, kProgressInterval, [&] { return team.allFinished(); });
            }
            if (team.allFinished()) break;
            const int64_t due = team.dueRows(team.done.load(std::memory_order_relaxed));
            if (due > made) {
                for (; made < due; ++made)
                    observer.row();
                lastCall = Clock::now();
            } else if (Clock::now() - lastCall >= kEventInterval) {
                // Slow work between two due rows: keep the window alive with a
                // call ahead of time, keeping half the remaining calls in hand.
                if (made < rows && made < due + (rows - due) / 2) {
                    observer.row();
                    ++made;
                }
                lastCall = Clock::now();
            }
        }
    }
    for (; made < rows; ++made)
        observer.row();
}

} // namespace frangeur
