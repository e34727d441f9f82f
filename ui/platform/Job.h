#pragma once
// Long work off the window's thread, under the user's control: the one way
// the program runs anything that may last more than a few tens of
// milliseconds (a synthesis run, making a page to print, writing an image
// file, reading a model, the reconstruction). The window's thread only starts
// the work, asks it to stop, and hears from it through queued signals, so
// that it never computes, never waits, and never nests an event loop of its
// own:
// - progressed() with the work's progress, coalesced: a burst of reports is
//   told once, with the newest of each stage, so a fast job never floods the
//   event loop and every stage is seen to its end;
// - ended(), exactly once per start(), after the last progressed(); running()
//   is false from then on, and failure() holds what a failed work threw.
//
// The work runs on a thread of its own and must own what it touches (values,
// shared pointers), never the window's objects: a job destroyed while its
// work goes on asks it to stop and lets it end on its own, without waiting
// for it, and its end is then told to nobody. waitForJobs() waits for such
// work at the end of the program.
//
// Telling the end needs no memory from the work's thread: its event is made
// when the work starts, so that a work that ends for want of memory is still
// heard of.

#include "numbers/RunStopped.h"

#include <QObject>

class QWidget;

#include <atomic>
#include <chrono>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace frangeur {

// How far a work has gone: a stage of its own numbering, a value within the
// stage out of a maximum (for a progress bar), and the share of the whole
// work done (0 to 1, for the time left; negative when the work cannot tell).
struct JobProgress {
    int stage = 0;
    int64_t value = 0;
    int64_t maximum = 0;
    double fraction = -1;
    friend bool operator==(const JobProgress&, const JobProgress&) = default;
};

enum class JobEnd {
    Completed, // the work returned
    Stopped,   // it threw RunStopped, after a stop request or on its own
    Failed,    // it threw anything else (failure())
};

// What the work sees of its job, on its own thread.
class JobContext {
  public:
    // The stop request: set by Job::requestStop() and by the job's end.
    const std::atomic<bool>& stopFlag() const;
    bool stopRequested() const { return stopFlag().load(std::memory_order_relaxed); }
    // Throws RunStopped when a stop was asked for.
    void checkStop() const {
        if (stopRequested()) throw RunStopped();
    }
    // The work's progress now; told to the window's thread soon after (never
    // throws: a report that finds no memory is simply not told).
    void report(const JobProgress& progress) noexcept;

  private:
    friend class Job;
    struct State;
    explicit JobContext(State& state) : state_(state) {}
    State& state_;
};

class Job : public QObject {
    Q_OBJECT
  public:
    using Work = std::function<void(JobContext& context)>;

    explicit Job(QObject* parent = nullptr);
    // Asks the work in progress to stop and leaves it to end on its own.
    ~Job() override;

    // Starts the work on a thread of its own. Throws std::logic_error while
    // a work of this job is running (its owner keeps one at a time) and
    // ResourceError when no thread can be started.
    void start(Work work);

    // Asks the work to stop: it ends soon after with JobEnd::Stopped (or
    // Completed when it was done already). Nothing happens without a work.
    void requestStop();

    // A work was started and its end not yet told.
    bool running() const { return running_; }

    // The latest progress told, for the work in progress or the last one.
    const JobProgress& progress() const { return progress_; }

    // When the work in progress (or the last one) started, and how long it
    // has been running (until its end, for the last one).
    std::chrono::steady_clock::duration elapsed() const;

    // What the last work that failed threw (null otherwise); valid from its
    // ended() until the next start().
    std::exception_ptr failure() const { return failure_; }

    // The jobs whose work is running (their end not yet told), all jobs
    // together: the program is idle when there are none.
    static int runningCount();

  signals:
    void started();
    void progressed(const frangeur::JobProgress& progress);
    void ended(frangeur::JobEnd end);

  protected:
    bool event(QEvent* event) override;

  private:
    void takeProgress();
    void takeEnd();

    std::shared_ptr<JobContext::State> state_;
    bool running_ = false;
    JobProgress progress_;
    std::exception_ptr failure_;
    std::chrono::steady_clock::time_point started_{}, ended_{};
};

// Waits until the works of every job (destroyed or not) have ended, at most
// `timeout`; false when some still run then. Called at the end of the
// program, once every job has been asked to stop.
bool waitForJobs(std::chrono::milliseconds timeout);

// The busy cursor over `widget` while the job's work runs, from 300 ms on:
// the user sees that something is on its way, and a short work shows
// nothing.
void showBusyWhileRunning(const Job& job, QWidget& widget);

} // namespace frangeur

Q_DECLARE_METATYPE(frangeur::JobProgress)
Q_DECLARE_METATYPE(frangeur::JobEnd)
