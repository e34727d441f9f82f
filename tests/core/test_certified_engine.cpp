// The engine the program uses must give the plain loop's pixels,
// normaliser, errors and progress calls for every input, whatever its thread
// count and however its work is cut, and hand the rows on in order.

#include "numbers/Errors.h"
#include "synthesis/CertifiedEngine.h"
#include "synthesis/RunParameters.h"
#include "synthesis/Synthesis.h"
#include "synthesis/VectorKernels.h"
#include "synthesis/ZoneTable.h"
#include "tests/core/synthesis_test_scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

using namespace frangeur;

namespace {

// Records every call of a run, and whether any came off the calling thread.
class RecordingObserver : public RunObserver {
  public:
    void runStarting() override { note('s'); }
    void preparation(int32_t) override { note('p'); }
    void row() override { note('r'); }
    void pixelPassStarting() override { note('k'); }

    std::string events;
    bool offThread = false;

  private:
    void note(char c) {
        events += c;
        if (std::this_thread::get_id() != caller_) offThread = true;
    }
    std::thread::id caller_ = std::this_thread::get_id();
};

std::vector<THoloObj> scene(unsigned seed, int count) {
    return randomTestScene(seed, count);
}

struct Outcome {
    HoloImage image;
    std::string error;
    std::string events; // the observer's calls
    bool offThread = false;
};

Outcome runWith(const Case& c, SynthesisEngine& engine) {
    Outcome out;
    ColourRamp ramp;
    RecordingObserver observer;
    try {
        CalculerHologramme(fieldsOf(c), scene(c.seed, c.points), ramp, out.image, observer, engine);
    } catch (const FloatError& e) {
        out.error = "float " + std::to_string(static_cast<int>(e.kind()));
    } catch (const Error& e) {
        out.error = e.what();
    }
    out.events = observer.events;
    out.offThread = observer.offThread;
    return out;
}

struct PreparedRun {
    RunParameters params;
    ZoneTable table;
};

PreparedRun prepare(const Case& c) {
    PreparedRun r;
    r.params = lireParametres(fieldsOf(c));
    r.table = construireTableZones(r.params, scene(c.seed, c.points));
    return r;
}

uint64_t normaliserBits(const PreparedRun& r, SynthesisEngine& engine) {
    RecordingObserver observer;
    double M = engine.normalisation(r.table, r.params.C, observer);
    EXPECT_EQ(observer.events, std::string(static_cast<size_t>(std::max(r.params.C, 0)), 'r'));
    EXPECT_FALSE(observer.offThread);
    return std::bit_cast<uint64_t>(M);
}

// A pixel pass whose colours are the low bits of the sums: a level factor
// of 2^56 puts the last bits of every sum in the red, green and blue values.
HoloImage sumBits(const PreparedRun& r, SynthesisEngine& engine) {
    PixelSettings s;
    s.C = r.params.C;
    s.limit = r.params.limit;
    s.phi0 = r.params.phi0;
    s.N = 0;
    s.f = 72057594037927936.0;
    InitCouleurs(s.ramp, false, 0, 1);
    HoloImage image(s.C);
    RunObserver quiet;
    engine.pixelPass(r.table, s, image, quiet);
    return image;
}

size_t differingPixels(const HoloImage& a, const HoloImage& b) {
    if (a.side() != b.side()) return std::numeric_limits<size_t>::max();
    size_t n = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i)
        n += a.pixels()[i] != b.pixels()[i];
    return n;
}

struct EngineSetup {
    unsigned threads;
    CertifiedLayout layout;
};
// Bands of the usual height, and bands that cut small images into many,
// with windows that make the workers wait for the rows to be handed on;
// then every instruction set the processor runs, the best one with its
// zones added one after another over whole rows rather than by tiles.
std::vector<EngineSetup> setups() {
    std::vector<EngineSetup> all = {{1, {}}, {2, {}}, {3, {1, 2}}, {2, {7, 0}}, {3, {5, 3}}};
    for (const vec::Kernels* k : vec::runnableKernels())
        all.push_back({2, {7, 0, k, k != &vec::bestKernels()}});
    return all;
}

} // namespace

TEST(CertifiedEngine, SameRunsAsThePlainLoop) {
    const Mode L = NbLambdas, P = RayonPix, T = TailleMin;
    const bool on = true, off = false;
    // seed side points size mode extent limit b&w invert white c1 c2 fails
    const Case cases[] = {
        {1, "40", 5, "60", L, "6", on, off, off, off, 0, 1, false},
        {2, "97", 12, "60", L, "6", on, off, on, off, 0, 1, false},
        {3, "97", 8, "100", L, "40", off, off, off, off, 2, 7, false},
        {4, "97", 12, "130", P, "30", on, off, off, off, 5, 4, false},
        {5, "97", 10, "130", P, "30", on, on, off, on, 0, 1, false},
        {6, "40", 7, "20", T, "6", on, off, on, off, 1, 0, false},
        {7, "97", 9, "60", T, "20", on, on, off, off, 0, 1, false},
        {8, "7", 4, "60", P, "3", on, off, off, off, 6, 3, false},
        {9, "1", 3, "60", L, "6", on, off, off, off, 0, 1, false},
        {10, "1", 1, "60", P, "5", off, on, off, off, 0, 1, false},
        {11, "0", 3, "60", L, "6", off, off, off, off, 0, 1, false},
        {12, "97", 6, "100", L, "2", on, off, on, off, 3, 6, false},
        {13, "97", 12, "60", P, "-3", on, off, off, off, 0, 1, false},
        {14, "40", 11, "130", L, "40", off, on, on, on, 0, 1, false},
        {15, "97", 5, "20", P, "80", on, on, on, off, 0, 1, false},
        {16, "97", 1, "60", L, "6", on, off, off, off, 0, 1, false},
        {17, "97", 12, "100", T, "2", off, off, on, off, 4, 5, false},
        {18, "7", 12, "130", L, "6", off, off, off, off, 0, 1, false},
        {19, "40", 10, "60", P, "12.9", on, off, off, off, 7, 2, false},
        {20, "40", 6, "130", P, "5", on, off, off, off, 0, 1, false},
        {21, "40", 9, "130", P, "5", on, on, off, on, 0, 1, false},
        // Tiny images where the normaliser is the weight of one or two pixels.
        {26, "1", 12, "100", L, "40", on, off, off, off, 0, 1, false},
        {27, "2", 12, "60", P, "300", on, off, off, off, 0, 1, false},
        {28, "3", 12, "130", L, "6", on, off, off, off, 0, 1, false},
        // No pixel in any zone, an empty image, no point: the normaliser is 0.
        {22, "97", 12, "130", P, "0.5", on, off, off, off, 0, 1, true},
        {23, "0", 2, "60", L, "6", on, off, off, off, 0, 1, true},
        {24, "40", 0, "60", L, "6", on, off, off, off, 0, 1, true},
        {25, "40", 0, "60", L, "6", off, on, off, off, 0, 1, true},
    };
    ReferenceEngine reference;
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(c.seed));
        const Outcome expected = runWith(c, reference);
        EXPECT_EQ(!expected.error.empty(), c.failsAtNormaliser) << expected.error;
        if (c.failsAtNormaliser) {
            EXPECT_EQ(expected.error, "float 0");
        }
        const PreparedRun run = prepare(c);
        const bool normalises = c.limit && c.points > 0;
        const uint64_t M = normalises ? normaliserBits(run, reference) : 0;
        const HoloImage sums = sumBits(run, reference);
        for (const EngineSetup& setup : setups()) {
            SCOPED_TRACE("threads " + std::to_string(setup.threads) + ", bands of " +
                         std::to_string(setup.layout.bandRows) + ", window " +
                         std::to_string(setup.layout.windowBands) + ", " +
                         (setup.layout.kernels ? setup.layout.kernels->name : "best") +
                         (setup.layout.tiles ? "" : ", no tiles"));
            CertifiedEngine engine(setup.threads, setup.layout);
            const Outcome got = runWith(c, engine);
            EXPECT_EQ(got.error, expected.error);
            EXPECT_EQ(differingPixels(got.image, expected.image), 0u);
            EXPECT_EQ(got.events, expected.events);
            EXPECT_FALSE(got.offThread);
            if (normalises) {
                EXPECT_EQ(normaliserBits(run, engine), M);
            }
            EXPECT_EQ(differingPixels(sumBits(run, engine), sums), 0u);
        }
    }
}

TEST(CertifiedEngine, ErrorInRowHookStopsTheRunAndLeavesTheEngineUsable) {
    class FailingObserver : public RunObserver {
      public:
        void row() override {
            if (++calls == 5) throw std::runtime_error("stop");
        }
        int calls = 0;
    };
    SynthesisFields fields = SynthesisFields::defaults('.');
    fields.coteHolo = "97";
    fields.limiter = false;
    RunParameters params = lireParametres(fields);
    ZoneTable table = construireTableZones(params, scene(30, 8));
    PixelSettings s;
    s.C = params.C;
    s.N = 8;
    s.f = levelFactor(s.N);
    InitCouleurs(s.ramp, false, 0, 1);

    CertifiedEngine engine(2, {3, 2});
    FailingObserver failing;
    HoloImage image(s.C);
    EXPECT_THROW(engine.pixelPass(table, s, image, failing), std::runtime_error);
    EXPECT_EQ(failing.calls, 5);

    HoloImage expected(s.C);
    RunObserver quiet;
    ReferenceEngine().pixelPass(table, s, expected, quiet);
    engine.pixelPass(table, s, image, quiet);
    EXPECT_EQ(differingPixels(image, expected), 0u);
}

// A stop asked from another thread (a signal handler, the window's stop
// command) ends either pass promptly with RunStopped, and the engine gives
// exact pixels at the next run.
TEST(CertifiedEngine, StopFromAnotherThreadEndsEitherPassAndLeavesTheEngineUsable) {
    SynthesisFields fields = SynthesisFields::defaults('.');
    fields.coteHolo = "3000"; // many seconds of work with 6000 points and no limit
    RunParameters params = lireParametres(fields);
    ZoneTable table = construireTableZones(params, scene(31, 6000));
    PixelSettings s;
    s.C = params.C;
    s.N = 6000;
    s.f = levelFactor(s.N);
    s.limit = false;
    InitCouleurs(s.ramp, false, 0, 1);
    CertifiedEngine engine(2);

    using Clock = std::chrono::steady_clock;
    for (bool normalisation : {true, false}) {
        SCOPED_TRACE(normalisation ? "normalisation" : "pixels");
        RunObserver observer;
        Clock::time_point asked;
        std::thread stopper([&] {
            std::this_thread::sleep_for(std::chrono::milliseconds(300));
            asked = Clock::now();
            observer.requestStop();
        });
        HoloImage image(s.C);
        // Zones as wide as the image make the normalisation pass long too.
        ZoneTable wide = table;
        for (THoloProp& zone : wide)
            zone.Rayon2 = 2 * s.C * s.C;
        if (normalisation)
            EXPECT_THROW(engine.normalisation(wide, s.C, observer), RunStopped);
        else
            EXPECT_THROW(engine.pixelPass(table, s, image, observer), RunStopped);
        const auto late = Clock::now() - asked;
        stopper.join();
        // Far more than it takes (the benchmark measures it); a run that
        // ignored the request would take minutes.
        EXPECT_LT(late, std::chrono::seconds(5));
    }

    s.C = 97;
    ZoneTable small(table.begin(), table.begin() + 8);
    HoloImage expected(s.C), image(s.C);
    RunObserver quiet;
    ReferenceEngine().pixelPass(small, s, expected, quiet);
    engine.pixelPass(small, s, image, quiet);
    EXPECT_EQ(differingPixels(image, expected), 0u);
}

namespace {

// Takes the rows as a file writer would, checking that they come in order
// from row 0, each once, on the calling thread. With `room`, it lends its
// own memory, and holds band 0 back until a later band is finished: its
// room is asked for only once band `threads` is being taken, which a worker
// does only after finishing one of bands 1 .. threads - 1.
class CheckingSink : public RowSink {
  public:
    CheckingSink(int32_t C, int32_t bandRows, unsigned threads, bool room)
        : image(C), bandRows_(bandRows), threads_(static_cast<int32_t>(threads)), lend_(room) {
        if (room) memory_.resize(image.pixels().size());
    }

    void rows(int32_t y0, int32_t count, const uint32_t* colours) override {
        EXPECT_EQ(std::this_thread::get_id(), caller_);
        EXPECT_EQ(y0, next);
        ASSERT_GT(count, 0);
        ASSERT_LE(y0 + count, image.side());
        if (lend_) {
            EXPECT_EQ(colours, memory_.data() + static_cast<size_t>(y0) * image.side());
        }
        std::copy(colours, colours + static_cast<size_t>(count) * image.side(), image.row(y0));
        next = y0 + count;
        if (++calls == throwAt) throw std::runtime_error("disque plein");
    }

    uint32_t* room(int32_t y0, int32_t) override {
        if (!lend_) return nullptr;
        std::unique_lock<std::mutex> lock(mutex_);
        const int32_t band = y0 / bandRows_;
        if (band >= threads_) {
            laterBandTaken_ = true;
            wake_.notify_all();
        } else if (band == 0 && threads_ > 1) {
            heldBack =
                wake_.wait_for(lock, std::chrono::seconds(20), [&] { return laterBandTaken_; });
        }
        return memory_.data() + static_cast<size_t>(y0) * image.side();
    }

    HoloImage image;
    int32_t next = 0;
    int calls = 0;
    int throwAt = 0;
    bool heldBack = false; // band 0 was finished after a later one

  private:
    std::thread::id caller_ = std::this_thread::get_id();
    int32_t bandRows_;
    int32_t threads_;
    bool lend_;
    std::vector<uint32_t> memory_;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool laterBandTaken_ = false;
};

PixelSettings settingsOf(const PreparedRun& r, bool blackWhite) {
    PixelSettings s;
    s.C = r.params.C;
    s.limit = r.params.limit;
    s.phi0 = r.params.phi0;
    s.threshold = r.params.threshold;
    InitCouleurs(s.ramp, blackWhite, 0, 1);
    s.N = static_cast<double>(r.table.size());
    s.f = levelFactor(s.N);
    return s;
}

} // namespace

// The rows reach the sink in order, every row once, the very rows of the
// plain loop, whether the bands are written in the sink's memory or wait in
// the engine's window, and when bands finish out of order.
TEST(CertifiedEngine, RowsReachTheSinkInOrder) {
    const Case c{41, "97", 9, "130", RayonPix, "30", true, false, false, false, 0, 1};
    const PreparedRun run = prepare(c);
    const PixelSettings s = settingsOf(run, false);
    HoloImage expected(s.C);
    RunObserver quiet;
    ReferenceEngine().pixelPass(run.table, s, expected, quiet);
    for (unsigned threads : {1u, 2u, 3u})
        for (int32_t bandRows : {1, 7, 32})
            for (bool room : {true, false}) {
                SCOPED_TRACE(std::to_string(threads) + " threads, bands of " +
                             std::to_string(bandRows) + (room ? ", in place" : ", buffered"));
                CertifiedEngine engine(threads, {bandRows, room ? 0 : 2});
                CheckingSink sink(s.C, bandRows, threads, room);
                RecordingObserver observer;
                engine.pixelRows(run.table, s, sink, observer);
                EXPECT_EQ(sink.next, s.C);
                EXPECT_EQ(differingPixels(sink.image, expected), 0u);
                EXPECT_EQ(observer.events, std::string(static_cast<size_t>(s.C), 'r'));
                EXPECT_FALSE(observer.offThread);
                if (room && threads > 1) {
                    EXPECT_TRUE(sink.heldBack);
                }
            }
}

// A sink that fails (a full disk) ends the pass with its error, no row
// comes after it, and the engine computes the next pass as well.
TEST(CertifiedEngine, SinkErrorEndsThePass) {
    const Case c{42, "97", 6, "100", NbLambdas, "6", false, true, false, false, 0, 1};
    const PreparedRun run = prepare(c);
    const PixelSettings s = settingsOf(run, true);
    CertifiedEngine engine(3, {4, 3});
    for (bool room : {true, false}) {
        SCOPED_TRACE(room ? "in place" : "buffered");
        CheckingSink failing(s.C, 4, 1, room);
        failing.throwAt = 3;
        RunObserver quiet;
        EXPECT_THROW(engine.pixelRows(run.table, s, failing, quiet), std::runtime_error);
        EXPECT_EQ(failing.calls, 3);
        EXPECT_EQ(failing.next, 12);

        CheckingSink sink(s.C, 4, 1, room);
        engine.pixelRows(run.table, s, sink, quiet);
        HoloImage expected(s.C);
        ReferenceEngine().pixelPass(run.table, s, expected, quiet);
        EXPECT_EQ(differingPixels(sink.image, expected), 0u);
    }
}
