// The progress of a pass: exactly one row() call per row, never ahead of
// the work done, never behind it by more than a row once polled; idle()
// between rows on slow work; the stop request honoured at every call.

#include "synthesis/PassProgress.h"
#include "synthesis/RemainingTime.h"

#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

using namespace frangeur;

namespace {

class Recorder : public RunObserver {
  public:
    void row() override { ++rows; }
    void idle() override { ++idles; }
    int rows = 0;
    int idles = 0;
};

TEST(PassProgress, RowCallsFollowTheWorkDoneAcrossSegments) {
    struct Case {
        int32_t rows;
        uint64_t total;
        std::vector<std::pair<uint64_t, uint64_t>> segments; // work, raw total
    } cases[] = {
        {300, 1000, {{1000, 7}}},
        {97, 123457, {{100000, 33}, {3, 1}, {23454, 1000}}},
        {1, 10, {{10, 10}}},
        {50, 0, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rows);
        Recorder observer;
        PassProgress progress(observer, c.rows, c.total);
        progress.begin();
        EXPECT_EQ(observer.rows, 1);
        uint64_t base = 0;
        for (auto [work, raw] : c.segments) {
            progress.beginSegment(work, raw);
            for (uint64_t piece = 0; piece < raw; ++piece) {
                progress.addRaw(1);
                progress.poll();
                const uint64_t done = base + work * (piece + 1) / raw;
                ASSERT_EQ(progress.credited(), done);
                const int64_t due = PassProgress::dueCalls(c.rows, c.total, done);
                // Never ahead; the last call waits for the end of the pass.
                ASSERT_LE(observer.rows, due);
                ASSERT_GE(observer.rows, std::min<int64_t>(due, c.rows - 1));
            }
            progress.endSegment();
            base += work;
        }
        progress.end();
        EXPECT_EQ(observer.rows, c.rows);
    }
}

TEST(PassProgress, IdleOnSlowWorkAndStopAtAnyCall) {
    Recorder observer;
    PassProgress progress(observer, 1000, 1000);
    progress.begin();
    progress.beginSegment(1000, 1000);
    progress.poll();
    EXPECT_EQ(observer.idles, 0);
    std::this_thread::sleep_for(PassProgress::kIdleInterval + std::chrono::milliseconds(5));
    progress.poll();
    EXPECT_EQ(observer.idles, 1);
    EXPECT_EQ(observer.rows, 1);

    observer.requestStop();
    EXPECT_THROW(progress.poll(), RunStopped);
    EXPECT_THROW(progress.end(), RunStopped);
}

} // namespace

namespace {

TEST(RemainingTime, TextRoundsUpToTheSecondThenFiveSecondsThenMinutes) {
    const struct {
        double seconds;
        const char* text;
    } cases[] = {
        {0.2, "reste 1 s"},         {44.1, "reste 45 s"},         {59, "reste 59 s"},
        {59.5, "reste 1 min"},      {130, "reste 2 min 10 s"},    {131, "reste 2 min 15 s"},
        {599, "reste 10 min"},      {601, "reste 11 min"},        {3599, "reste 1 h 00 min"},
        {3900, "reste 1 h 05 min"}, {36000, "reste 10 h 00 min"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(remainingText(c.seconds), c.text) << c.seconds;
}

TEST(RemainingTime, ToldOnlyForLongPassesOnceTheirPaceIsKnown) {
    using namespace std::chrono_literals;
    RemainingTime remaining;
    const RemainingTime::Clock::time_point start{};
    remaining.start(start);
    EXPECT_FALSE(remaining.secondsLeft(0.5, start + 500ms)) << "too early";
    EXPECT_FALSE(remaining.secondsLeft(0.5, start + 2s)) << "a pass of 4 s";
    EXPECT_FALSE(remaining.secondsLeft(0, start + 2s)) << "nothing done yet";
    ASSERT_TRUE(remaining.secondsLeft(0.1, start + 2s));
    EXPECT_DOUBLE_EQ(*remaining.secondsLeft(0.1, start + 2s), 18);
}

} // namespace
