// The progress of a pass: exactly one row() call per row, never ahead of
// the work done, never behind it by more than a row once polled; idle()
// between rows on slow work; the stop request honoured at every call.

#include "synthesis/PassProgress.h"
#include "synthesis/RemainingTime.h"
#include "synthesis/RunShare.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <optional>
#include <random>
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

// The share of the whole run: the rows of each pass stand for their share of
// that pass, and the passes for their planned share of the run.
TEST(RunShare, CoversEveryPassOfTheRun) {
    struct Case {
        const char* name;
        double normalisation, pixels;
        int normalisationRows, pixelRows; // rows reported in each pass (side 11)
        double done;
    } cases[] = {
        {"first row", 100, 300, 1, 0, 0.0},
        {"half the normalisation", 100, 300, 6, 0, 0.125},
        {"normalisation done", 100, 300, 11, 0, 0.25},
        {"pixel pass started", 100, 300, 11, 1, 0.25},
        {"pixel pass half done", 100, 300, 11, 6, 0.625},
        {"run done", 100, 300, 11, 11, 1.0},
        {"one pass, half done", 0, 300, 0, 6, 0.5},
        {"nothing planned", 0, 0, 0, 6, 0.0},
    };
    for (const Case& c : cases) {
        RunShare share;
        share.preparation(11);
        share.passesPlanned(c.normalisation, c.pixels);
        for (int i = 0; i < c.normalisationRows; ++i)
            share.row();
        if (c.pixelRows > 0) share.pixelPassStarting();
        for (int i = 0; i < c.pixelRows; ++i)
            share.row();
        EXPECT_DOUBLE_EQ(share.done(), c.done) << c.name;
    }
}

// A run of two passes whose progress comes in uneven steps: the time told
// covers both passes from the first seconds, keeps counting down through
// the noise of the pace, and follows a real change of pace.
TEST(RemainingTime, CoversTheWholeRunAndCountsDownThroughTheNoise) {
    using Clock = RemainingTime::Clock;
    RemainingTime remaining;
    const Clock::time_point start{};
    remaining.start(start);
    // A minute of work, told every 100 ms, each step's share off by up to a
    // fifth (rows of uneven cost).
    std::mt19937 random(3);
    std::uniform_real_distribution<double> jitter(0.8, 1.2);
    std::vector<std::pair<double, double>> told; // (time, seconds left)
    double done = 0;
    for (int step = 1; step < 580; ++step) {
        const double t = step * 0.1;
        done += 0.1 / 60 * jitter(random);
        const auto at =
            start + std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(t));
        if (auto left = remaining.secondsLeft(done, at)) told.push_back({t, *left});
    }
    ASSERT_FALSE(told.empty());
    EXPECT_LE(told.front().first, 1.1) << "told from the first seconds";
    EXPECT_NEAR(told.front().second, 59, 59 * 0.1) << "for the whole run";
    for (size_t i = 1; i < told.size(); ++i)
        EXPECT_LE(told[i].second, told[i - 1].second) << "rose at " << told[i].first << " s";

    // A run whose second half goes twice as slow (a pass of another pace):
    // the time told goes up once, and then tells the truth.
    RemainingTime slowed;
    slowed.start(start);
    std::optional<double> last, highest;
    for (int step = 1; step <= 260; ++step) {
        const double t = step * 0.1;
        const double fraction = t <= 10 ? t / 20 : 0.5 + (t - 10) / 40;
        last = slowed.secondsLeft(fraction, start + std::chrono::duration_cast<Clock::duration>(
                                                        std::chrono::duration<double>(t)));
        if (last && t > 10 && (!highest || *last > *highest)) highest = last;
    }
    ASSERT_TRUE(last);
    // At 26 s, 0.9 done: 4 s of work left at the slow pace, told within the
    // noise let through (a second and a tenth).
    EXPECT_NEAR(*last, 4, 1.5);
    EXPECT_GT(*highest, 10) << "the slower pace was told";
}

} // namespace
