// The parallel engine must give the plain loop's pixels, normaliser, errors
// and progress calls for every input, whatever its thread count and however
// its work is cut.

#include "numbers/Errors.h"
#include "synthesis/FastColour.h"
#include "synthesis/FastEngine.h"
#include "synthesis/FastNormalisation.h"
#include "synthesis/RunParameters.h"
#include "synthesis/Synthesis.h"
#include "synthesis/ZoneTable.h"
#include "tests/core/synthesis_test_scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <limits>
#include <random>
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
    int32_t side = 0;
    RecordingObserver observer;
    try {
        CalculerHologramme(fieldsOf(c), scene(c.seed, c.points), ramp, side, out.image, observer,
                           engine);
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
    int32_t side = 0;
    PreparedRun r;
    r.params = lireParametres(fieldsOf(c), side);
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

// Limits that cut tiny images into many batches, pieces of rows and ranges,
// with room to keep the terms of every function or of only a few; and into
// bands of four rows, each planned a few zones at a time.
constexpr FastEngineLimits kTinyLimits{500, 300, 37};
constexpr FastEngineLimits kTinyCache{500, 300, 37, 3000};
constexpr FastEngineLimits kTinyBands{500, 300, 37, 3000, 3000, 2, 5};

struct EngineSetup {
    unsigned threads;
    FastEngineLimits limits;
};
const EngineSetup kSetups[] = {
    {1, {}}, {2, {}}, {3, kTinyLimits}, {2, kTinyCache}, {2, kTinyBands}};

} // namespace

TEST(FastEngine, SameRunsAsThePlainLoop) {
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
        for (const EngineSetup& setup : kSetups) {
            SCOPED_TRACE("threads " + std::to_string(setup.threads) + " batch " +
                         std::to_string(setup.limits.batchEntries) + " cache " +
                         std::to_string(setup.limits.cacheEntries));
            FastEngine fast(setup.threads, setup.limits);
            const Outcome got = runWith(c, fast);
            EXPECT_EQ(got.error, expected.error);
            EXPECT_EQ(differingPixels(got.image, expected.image), 0u);
            EXPECT_EQ(got.events, expected.events);
            EXPECT_FALSE(got.offThread);
            if (normalises) {
                EXPECT_EQ(normaliserBits(run, fast), M);
            }
            EXPECT_EQ(differingPixels(sumBits(run, fast), sums), 0u);
        }
    }
}

// The normaliser is found from rough sums in double arithmetic and exact sums
// of the few pixels that may hold it: the rough sums must stay within the
// stated bound of the exact ones, and the normaliser must come out the same,
// on many small scenes full of overlaps and ties.
TEST(FastEngine, NormaliserFromRoughAndExactSums) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> count(2, 24), radius(1, 40);
    ReferenceEngine reference;
    FastEngine fast(2);
    double largestError = 0;
    for (int i = 0; i < 150; ++i) {
        SynthesisFields fields = SynthesisFields::defaults('.');
        fields.coteHolo = std::to_string(20 + i % 17);
        fields.rayonPix = i % 3 != 0;
        fields.epsilon = fields.rayonPix ? std::to_string(radius(rng)) : "3";
        int32_t side = 0;
        RunParameters params = lireParametres(fields, side);
        const std::vector<THoloObj> points = tiedTestScene(rng, count(rng));
        ZoneTable table = construireTableZones(params, points);
        const int32_t C = params.C;
        std::vector<double> rough(static_cast<size_t>(C));
        std::vector<uint8_t> covered(static_cast<size_t>(C));
        for (int32_t y = 0; y < C; ++y) {
            roughWeightsOfRow(table, C, y, rough.data(), covered.data());
            for (int32_t x = 0; x < C; ++x) {
                double w = 0; // the plain loop's sum
                for (const THoloProp& zone : table) {
                    int32_t dx = zone.CentreX - x, dy = zone.CentreY - y, D = dx * dx + dy * dy;
                    if (D < zone.Rayon2)
                        w = static_cast<double>((static_cast<long double>(w) + 1.0L) -
                                                static_cast<long double>(D) / zone.Rayon2);
                }
                ASSERT_EQ(covered[x] != 0, w > 0) << "scene " << i;
                const double error = std::fabs(w - rough[x]);
                ASSERT_LE(error, roughWeightError(table.size())) << "scene " << i;
                largestError = std::max(largestError, error);
            }
        }
        RunObserver quiet;
        const double expected = reference.normalisation(table, C, quiet);
        ASSERT_EQ(std::bit_cast<uint64_t>(fast.normalisation(table, C, quiet)),
                  std::bit_cast<uint64_t>(expected))
            << "scene " << i;
    }
    EXPECT_GT(largestError, 0.0); // the rough sums do differ: the margin matters
}

TEST(FastEngine, ErrorInRowHookStopsTheRunAndLeavesTheEngineUsable) {
    class FailingObserver : public RunObserver {
      public:
        void row() override {
            if (++calls == 5) throw std::runtime_error("stop");
        }
        int calls = 0;
    };
    int32_t side = 0;
    SynthesisFields fields = SynthesisFields::defaults('.');
    fields.coteHolo = "97";
    fields.limiter = false;
    RunParameters params = lireParametres(fields, side);
    ZoneTable table = construireTableZones(params, scene(30, 8));
    PixelSettings s;
    s.C = params.C;
    s.N = 8;
    s.f = levelFactor(s.N);
    InitCouleurs(s.ramp, false, 0, 1);

    FastEngine fast(2, kTinyLimits);
    FailingObserver failing;
    HoloImage image(s.C);
    EXPECT_THROW(fast.pixelPass(table, s, image, failing), std::runtime_error);
    EXPECT_EQ(failing.calls, 5);

    HoloImage expected(s.C);
    RunObserver quiet;
    ReferenceEngine().pixelPass(table, s, expected, quiet);
    fast.pixelPass(table, s, image, quiet);
    EXPECT_EQ(differingPixels(image, expected), 0u);
}

// A stop asked from another thread (a signal handler, the window's stop
// command) ends either pass promptly with RunStopped, and the engine gives
// exact pixels at the next run.
TEST(FastEngine, StopFromAnotherThreadEndsEitherPassAndLeavesTheEngineUsable) {
    int32_t side = 0;
    SynthesisFields fields = SynthesisFields::defaults('.');
    fields.coteHolo = "3000"; // minutes of work with 2000 points and no limit
    RunParameters params = lireParametres(fields, side);
    ZoneTable table = construireTableZones(params, scene(31, 2000));
    PixelSettings s;
    s.C = params.C;
    s.N = 2000;
    s.f = levelFactor(s.N);
    s.limit = false;
    InitCouleurs(s.ramp, false, 0, 1);
    FastEngine fast(2);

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
            EXPECT_THROW(fast.normalisation(wide, s.C, observer), RunStopped);
        else
            EXPECT_THROW(fast.pixelPass(table, s, image, observer), RunStopped);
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
    fast.pixelPass(small, s, image, quiet);
    EXPECT_EQ(differingPixels(image, expected), 0u);
}

TEST(FastEngine, FastColourMatchesThePixelRule) {
    // With N = 0 and f = 1 the level v is the sum itself.
    std::vector<double> levels = {0.0,
                                  -0.0,
                                  1e-300,
                                  -1e-300,
                                  0.1249999,
                                  0.125,
                                  std::nextafter(0.125, 0.0),
                                  0.5,
                                  1.0,
                                  std::nextafter(1.0, 0.0),
                                  std::nextafter(1.0, 2.0),
                                  127.5,
                                  254.99999999999997,
                                  255.0,
                                  std::nextafter(255.0, 0.0),
                                  std::nextafter(255.0, 300.0),
                                  255.5,
                                  256.0,
                                  -0.5,
                                  -1.0,
                                  -255.5,
                                  1e15,
                                  1125899906842624.0,
                                  1e19,
                                  -1e19,
                                  std::numeric_limits<double>::infinity(),
                                  std::numeric_limits<double>::quiet_NaN()};
    std::mt19937 rng(5);
    std::uniform_real_distribution<double> wide(-300.0, 600.0), small(-0.2, 0.2);
    for (int i = 0; i < 2000; ++i)
        levels.push_back(wide(rng));
    for (int i = 0; i < 200; ++i)
        levels.push_back(small(rng));
    for (int i = 0; i <= 255; ++i)
        levels.push_back(i);

    std::vector<ColourRamp> ramps;
    for (int c1 = 0; c1 < kColourCount; ++c1)
        for (int c2 = 0; c2 < kColourCount; ++c2) {
            ColourRamp r;
            InitCouleurs(r, false, c1, c2);
            ramps.push_back(r);
        }
    ColourRamp odd; // changes the ramp never makes: the plain rule must serve
    odd.CoulRouge = {7, 2};
    odd.CoulVert = {200, -3};
    odd.CoulBleu = {255, 1};
    ramps.push_back(odd);
    ColourRamp blackWhite;
    blackWhite.NoirBlanc = true;
    ramps.push_back(blackWhite);

    for (const ColourRamp& ramp : ramps) {
        PixelSettings s;
        s.N = 0;
        s.f = 1;
        s.threshold = 1e-7;
        s.ramp = ramp;
        const bool simple = fastcolour::simpleRamp(ramp);
        for (double v : levels)
            ASSERT_EQ(fastPixelColour(v, s, simple), pixelColour(v, s))
                << "level " << v << " ramp " << int(ramp.CoulRouge.Pente)
                << int(ramp.CoulVert.Pente) << int(ramp.CoulBleu.Pente);
    }
}
