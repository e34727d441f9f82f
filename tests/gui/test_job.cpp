// A job: its work runs off the window's thread; the window hears of its
// progress (every stage to its last report, never flooded) and of its end,
// exactly once and after the last progress; a stop, a failure and a job
// destroyed while its work goes on.

#include "numbers/Errors.h"
#include "ui/platform/Job.h"

#include <QCoreApplication>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <stdexcept>
#include <thread>
#include <vector>

namespace frangeur {
namespace {

using namespace std::chrono_literals;

// What a job told, in order.
struct Heard {
    explicit Heard(Job& job) {
        QObject::connect(&job, &Job::progressed, [this](const JobProgress& p) {
            events.push_back({false, p, {}});
        });
        QObject::connect(&job, &Job::ended, [this](JobEnd end) {
            events.push_back({true, {}, end});
        });
    }
    struct Event {
        bool end;
        JobProgress progress;
        JobEnd how;
    };
    std::vector<Event> events;
    int ends() const {
        int n = 0;
        for (const Event& e : events)
            n += e.end;
        return n;
    }
};

bool waitForEnd(const Job& job) {
    return QTest::qWaitFor([&] { return !job.running(); }, 30000);
}

TEST(Job, ProgressIsToldToEachStagesLastReportThenTheEndOnce) {
    Job job;
    Heard heard(job);
    const int before = Job::runningCount();
    job.start([](JobContext& context) {
        // Many reports in two stages, faster than any event loop takes them.
        for (int i = 1; i <= 100000; ++i)
            context.report({1, i, 100000, i / 200000.0});
        for (int i = 1; i <= 100000; ++i)
            context.report({2, i, 100000, 0.5 + i / 200000.0});
    });
    EXPECT_TRUE(job.running());
    EXPECT_EQ(Job::runningCount(), before + 1);
    ASSERT_TRUE(waitForEnd(job));
    EXPECT_EQ(Job::runningCount(), before);

    ASSERT_FALSE(heard.events.empty());
    EXPECT_EQ(heard.ends(), 1);
    EXPECT_TRUE(heard.events.back().end) << "the end comes after every progress";
    EXPECT_EQ(heard.events.back().how, JobEnd::Completed);
    EXPECT_EQ(job.failure(), nullptr);
    // Coalesced, yet each stage is seen to its end, in order.
    EXPECT_LT(heard.events.size(), 1000u);
    std::vector<JobProgress> lastOfStage(3);
    int stage = 0;
    for (const Heard::Event& e : heard.events) {
        if (e.end) continue;
        ASSERT_GE(e.progress.stage, stage) << "stages in order";
        stage = e.progress.stage;
        lastOfStage[static_cast<size_t>(stage)] = e.progress;
    }
    EXPECT_EQ(lastOfStage[1].value, 100000);
    EXPECT_EQ(lastOfStage[2].value, 100000);
    EXPECT_EQ(job.progress().fraction, 1.0);
}

TEST(Job, AStopEndsTheWorkAsStopped) {
    Job job;
    Heard heard(job);
    std::atomic<bool> started{false};
    job.start([&started](JobContext& context) {
        started = true;
        for (;;) {
            context.checkStop();
            std::this_thread::sleep_for(1ms);
        }
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 10000));
    job.requestStop();
    ASSERT_TRUE(waitForEnd(job));
    ASSERT_EQ(heard.ends(), 1);
    EXPECT_EQ(heard.events.back().how, JobEnd::Stopped);
    EXPECT_EQ(job.failure(), nullptr);
}

TEST(Job, AFailureIsToldWithWhatTheWorkThrew) {
    for (bool memory : {false, true}) {
        Job job;
        Heard heard(job);
        job.start([memory](JobContext&) {
            if (memory) throw std::bad_alloc();
            throw Error("Une erreur du travail");
        });
        ASSERT_TRUE(waitForEnd(job));
        ASSERT_EQ(heard.ends(), 1);
        EXPECT_EQ(heard.events.back().how, JobEnd::Failed);
        ASSERT_NE(job.failure(), nullptr);
        if (memory)
            EXPECT_THROW(std::rethrow_exception(job.failure()), std::bad_alloc);
        else
            EXPECT_THROW(std::rethrow_exception(job.failure()), Error);
        // The job serves again.
        job.start([](JobContext&) {});
        EXPECT_THROW(job.start([](JobContext&) {}), std::logic_error) << "one work at a time";
        ASSERT_TRUE(waitForEnd(job));
        EXPECT_EQ(heard.ends(), 2);
        EXPECT_EQ(job.failure(), nullptr);
    }
}

// A job destroyed while its work goes on asks it to stop and does not wait
// for it; the work ends on its own, with what it owns, and nobody hears of it.
TEST(Job, DestroyedWhileItsWorkRunsItLeavesTheWorkToEnd) {
    auto owned = std::make_shared<int>(7);
    std::weak_ptr<int> watch = owned;
    std::atomic<bool> started{false}, sawStop{false};
    auto job = std::make_unique<Job>();
    int ends = 0;
    QObject::connect(job.get(), &Job::ended, [&ends] { ++ends; });
    job->start([owned = std::move(owned), &started, &sawStop](JobContext& context) {
        started = true;
        while (!context.stopRequested())
            std::this_thread::sleep_for(1ms);
        // Still busy a while after the stop: the job is gone by then.
        std::this_thread::sleep_for(200ms);
        sawStop = true;
        (void)*owned;
    });
    ASSERT_TRUE(QTest::qWaitFor([&] { return started.load(); }, 10000));
    const auto before = std::chrono::steady_clock::now();
    job.reset();
    EXPECT_LT(std::chrono::steady_clock::now() - before, 100ms) << "it did not wait";
    EXPECT_TRUE(waitForJobs(10s));
    EXPECT_TRUE(sawStop);
    EXPECT_TRUE(watch.expired()) << "what the work owned went with it";
    QCoreApplication::processEvents();
    EXPECT_EQ(ends, 0);
}

} // namespace
} // namespace frangeur
