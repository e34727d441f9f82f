#include "synthesis/FastWorkers.h"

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

// The calling thread looks at the progress this often: waking it for every
// unit would cost more than the units' work on small images.
constexpr auto kProgressInterval = std::chrono::milliseconds(10);

enum class Gate { Waiting, Go, Abort };

// How many tasks, from the first with units left, a worker looks at for a
// unit that may run: enough for a batch's adds and the next fills.
constexpr size_t kTaskWindow = 8;

struct Team {
    Team(const std::vector<FastTask>& t, unsigned workers, PassProgress& p)
        : tasks(t), next(new std::atomic<size_t>[t.size()]), progress(p), workerCount(workers) {
        for (size_t i = 0; i < tasks.size(); ++i) {
            next[i] = 0;
            total += tasks[i].totalWeight();
        }
        fegetenv(&env);
    }

    // The first task with units left to claim (tasks.size() when none).
    size_t firstOpenTask() {
        size_t t = open.load(std::memory_order_relaxed);
        size_t first = t;
        while (first < tasks.size() &&
               next[first].load(std::memory_order_relaxed) >= tasks[first].units)
            ++first;
        while (t < first && !open.compare_exchange_weak(t, first, std::memory_order_relaxed)) {
        }
        return first;
    }

    // Claims the next unit of the first task in the window whose next unit may
    // run now. Units are only claimed when ready, so no worker ever holds a
    // unit it has to wait for, and a worker whose colleague was put to sleep
    // by the system goes on with other work.
    bool claimReady(size_t& task, size_t& unit) {
        const size_t first = firstOpenTask();
        const size_t end = std::min(tasks.size(), first + kTaskWindow);
        for (size_t t = first; t < end; ++t) {
            size_t u = next[t].load(std::memory_order_relaxed);
            while (u < tasks[t].units) {
                if (tasks[t].ready && !tasks[t].ready(u)) break;
                if (next[t].compare_exchange_weak(u, u + 1, std::memory_order_relaxed)) {
                    task = t;
                    unit = u;
                    return true;
                }
            }
        }
        return false;
    }

    void work(unsigned worker) {
        gate.wait(Gate::Waiting);
        if (gate.load() == Gate::Abort) return;
        // The workers compute with the calling thread's rounding and precision.
        fesetenv(&env);
        while (!cancel.load(std::memory_order_relaxed)) {
            const uint64_t seen = finishedUnits.load(std::memory_order_acquire);
            size_t t = 0, u = 0;
            if (claimReady(t, u)) {
                tasks[t].run(u, worker);
                progress.addRaw(tasks[t].weightOf(u));
                finishedUnits.fetch_add(1, std::memory_order_release);
                finishedUnits.notify_all();
            } else if (firstOpenTask() == tasks.size()) {
                break; // every unit is taken
            } else {
                // The earliest unit left waits only for units being run: one of
                // them will finish and wake this worker.
                finishedUnits.wait(seen, std::memory_order_acquire);
            }
        }
        finished.fetch_add(1);
        std::lock_guard<std::mutex> lock(mutex);
        wake.notify_one();
    }

    bool allFinished() const { return finished.load() == workerCount; }

    const std::vector<FastTask>& tasks;
    std::unique_ptr<std::atomic<size_t>[]> next; // next unit to claim, per task
    std::atomic<size_t> open{0};                 // tasks before it are all claimed
    PassProgress& progress;
    uint64_t total = 0;
    const unsigned workerCount;
    fenv_t env;

    std::atomic<uint64_t> finishedUnits{0};
    std::atomic<Gate> gate{Gate::Waiting};
    std::atomic<bool> cancel{false};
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

uint64_t FastTask::totalWeight() const {
    if (weights.empty()) return units * unitWeight;
    uint64_t total = 0;
    for (uint64_t w : weights)
        total += w;
    return total;
}

unsigned fastWorkerCount(unsigned requested) {
    if (requested > 0) return requested;
    unsigned cores = std::thread::hardware_concurrency();
    return cores > 0 ? cores : 1;
}

void runFastTasks(unsigned workers, const std::vector<FastTask>& tasks, PassProgress& progress,
                  uint64_t work) {
    if (workers == 0) workers = 1;
    Team team(tasks, workers, progress);
    progress.beginSegment(work, team.total);
    {
        TeamThreads threads(team);
        threads.start(workers);
        for (;;) {
            {
                std::unique_lock<std::mutex> lock(team.mutex);
                team.wake.wait_for(lock, kProgressInterval, [&] { return team.allFinished(); });
            }
            if (team.allFinished()) break;
            progress.poll();
        }
    }
    progress.endSegment();
    // The calls due for the segment's work (and a stop request: units
    // stopped early leave their work unfinished).
    progress.poll();
}

} // namespace frangeur
