#include "ui/platform/Job.h"

#include "numbers/Errors.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <condition_variable>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>
#include <vector>

namespace frangeur {

namespace {

const QEvent::Type kProgressEvent = static_cast<QEvent::Type>(QEvent::registerEventType());
const QEvent::Type kEndEvent = static_cast<QEvent::Type>(QEvent::registerEventType());

// The works still running, of live jobs and of jobs gone.
struct LiveWorks {
    std::mutex mutex;
    std::condition_variable changed;
    int count = 0;
};

// Jobs running, on the window's thread.
int runningJobs = 0;

LiveWorks& liveWorks() {
    static LiveWorks* works = new LiveWorks; // never destroyed: a work may outlive main()
    return *works;
}

} // namespace

// One work's state, shared by its thread and its job.
struct JobContext::State {
    std::atomic<bool> stop{false};
    std::mutex mutex;                 // guards what follows
    QObject* receiver = nullptr;      // the job, while it listens
    std::vector<JobProgress> reports; // not yet told: the last of each stage
    bool progressPosted = false;
    QEvent* endEvent = nullptr; // made at the start, posted at the end
    JobEnd end = JobEnd::Completed;
    std::exception_ptr failure;

    ~State() { delete endEvent; }
};

const std::atomic<bool>& JobContext::stopFlag() const {
    return state_.stop;
}

void JobContext::report(const JobProgress& progress) noexcept {
    const std::lock_guard lock(state_.mutex);
    std::vector<JobProgress>& reports = state_.reports;
    // A report replaces the one of its stage not yet told: the last report
    // of every stage is told, so that each pass is seen to its end.
    if (!reports.empty() && reports.back().stage == progress.stage) {
        reports.back() = progress;
    } else {
        try {
            reports.push_back(progress);
        } catch (...) {
            return;
        }
    }
    if (state_.progressPosted || !state_.receiver) return;
    // Told once for a burst of reports: the event carries nothing, the
    // window's thread takes the reports when it comes to it.
    if (auto* event = new (std::nothrow) QEvent(kProgressEvent)) {
        state_.progressPosted = true;
        QCoreApplication::postEvent(state_.receiver, event);
    }
}

Job::Job(QObject* parent) : QObject(parent) {
    static const bool registered = [] {
        qRegisterMetaType<JobProgress>();
        qRegisterMetaType<JobEnd>();
        return true;
    }();
    (void)registered;
}

Job::~Job() {
    if (running_) --runningJobs;
    if (!state_) return;
    const std::lock_guard lock(state_->mutex);
    state_->stop = true;
    state_->receiver = nullptr;
}

void Job::start(Work work) {
    if (running_) throw std::logic_error("a job runs one work at a time");
    auto state = std::make_shared<JobContext::State>();
    state->receiver = this;
    state->endEvent = new QEvent(kEndEvent);
    LiveWorks& live = liveWorks();
    {
        const std::lock_guard lock(live.mutex);
        ++live.count;
    }
    try {
        std::thread([state, work = std::move(work)]() mutable {
            JobContext context(*state);
            JobEnd end = JobEnd::Completed;
            std::exception_ptr failure;
            try {
                work(context);
            } catch (const RunStopped&) {
                end = JobEnd::Stopped;
            } catch (...) {
                end = JobEnd::Failed;
                failure = std::current_exception();
            }
            // What the work owns goes before its end is told, so that the
            // window's thread finds the memory free when it hears of it.
            work = nullptr;
            {
                const std::lock_guard lock(state->mutex);
                state->end = end;
                state->failure = std::move(failure);
                if (state->receiver)
                    QCoreApplication::postEvent(state->receiver,
                                                std::exchange(state->endEvent, nullptr));
            }
            state.reset();
            LiveWorks& works = liveWorks();
            const std::lock_guard lock(works.mutex);
            --works.count;
            works.changed.notify_all();
        }).detach();
    } catch (...) {
        // No thread (or no memory for one): nothing was started.
        const std::lock_guard lock(live.mutex);
        --live.count;
        throw ResourceError("Plus de ressources système");
    }
    state_ = std::move(state);
    running_ = true;
    ++runningJobs;
    failure_ = nullptr;
    progress_ = JobProgress{};
    started_ = std::chrono::steady_clock::now();
    emit started();
}

void Job::requestStop() {
    if (running_ && state_) state_->stop = true;
}

std::chrono::steady_clock::duration Job::elapsed() const {
    return (running_ ? std::chrono::steady_clock::now() : ended_) - started_;
}

bool Job::event(QEvent* event) {
    if (event->type() == kProgressEvent) {
        takeProgress();
        return true;
    }
    if (event->type() == kEndEvent) {
        takeEnd();
        return true;
    }
    return QObject::event(event);
}

void Job::takeProgress() {
    std::vector<JobProgress> reports;
    {
        const std::lock_guard lock(state_->mutex);
        state_->progressPosted = false;
        reports.swap(state_->reports);
    }
    for (const JobProgress& report : reports) {
        progress_ = report;
        emit progressed(progress_);
    }
}

void Job::takeEnd() {
    JobEnd end;
    {
        const std::lock_guard lock(state_->mutex);
        end = state_->end;
        failure_ = state_->failure;
        state_->failure = nullptr;
    }
    running_ = false;
    --runningJobs;
    ended_ = std::chrono::steady_clock::now();
    emit ended(end);
}

int Job::runningCount() {
    return runningJobs;
}

void showBusyWhileRunning(const Job& job, QWidget& widget) {
    auto* delay = new QTimer(&widget);
    delay->setSingleShot(true);
    delay->setInterval(300);
    const QPointer<Job> watched(const_cast<Job*>(&job));
    QObject::connect(delay, &QTimer::timeout, &widget, [watched, &widget] {
        if (watched && watched->running()) widget.setCursor(Qt::BusyCursor);
    });
    QObject::connect(&job, &Job::started, delay, qOverload<>(&QTimer::start));
    QObject::connect(&job, &Job::ended, delay, [delay, &widget] {
        delay->stop();
        widget.unsetCursor();
    });
}

bool waitForJobs(std::chrono::milliseconds timeout) {
    LiveWorks& live = liveWorks();
    std::unique_lock lock(live.mutex);
    return live.changed.wait_for(lock, timeout, [&] { return live.count == 0; });
}

} // namespace frangeur
