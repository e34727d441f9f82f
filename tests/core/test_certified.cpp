// The certified passes must give the plain loop's pixels and normaliser for
// every input, however the rows are cut into bands and spread over threads,
// with every instruction set the processor runs and with or without tiles; a pixel whose level (or
// sum, in black and white) falls exactly on a boundary must take the exact path; and every
// approximate sum must lie within its stated bound of the exact one.

#include "synthesis/CertifiedBounds.h"
#include "synthesis/CertifiedNormalisation.h"
#include "synthesis/CertifiedPixels.h"
#include "synthesis/CertifiedRows.h"
#include "synthesis/ColourRamp.h"
#include "synthesis/HoloCos.h"
#include "synthesis/RunParameters.h"
#include "synthesis/SynthesisEngine.h"
#include "synthesis/SynthesisFields.h"
#include "synthesis/VectorKernels.h"
#include "synthesis/ZoneTable.h"
#include "tests/core/synthesis_test_scenes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <functional>
#include <mutex>
#include <random>
#include <string>
#include <thread>
#include <vector>

using namespace frangeur;

namespace {

constexpr double kPi = 3.141592653589793; // the double nearest pi, as "Inverser couleurs" gives

// A pixel pass as a run sets it up.
struct Pass {
    ZoneTable table;
    PixelSettings s;
    bool normalises = false;
    double M = 0; // the plain loop's normaliser when it runs
};

Pass passOf(ZoneTable table, int32_t C, bool limit, double phi0, bool blackWhite, double threshold,
            int c1, int c2) {
    Pass p;
    p.table = std::move(table);
    p.s.C = C;
    p.s.limit = limit;
    p.s.phi0 = phi0;
    p.s.threshold = threshold;
    InitCouleurs(p.s.ramp, blackWhite, c1, c2);
    p.normalises = normalisationRuns(limit, p.table.size(), blackWhite);
    RunObserver quiet;
    p.M = p.normalises ? ReferenceEngine().normalisation(p.table, C, quiet) : 0;
    p.s.N = p.normalises ? p.M : static_cast<double>(p.table.size());
    p.s.f = p.s.N != 0 ? levelFactor(p.s.N) : 0;
    return p;
}

Pass passOf(const SynthesisFields& fields, const std::vector<THoloObj>& points) {
    const RunParameters r = lireParametres(fields);
    return passOf(construireTableZones(r, points), r.C, r.limit, r.phi0, fields.noirBlanc,
                  r.threshold, fields.couleur1, fields.couleur2);
}

// The sum of one pixel as the plain loop computes it, written out again
// here as an oracle of its own.
double plainSum(const Pass& p, int32_t x, int32_t y) {
    double sigma = 0;
    for (const THoloProp& z : p.table) {
        const int64_t dx = int64_t{z.CentreX} - x, dy = int64_t{z.CentreY} - y;
        const int64_t D = dx * dx + dy * dy;
        if (p.s.limit && D >= z.Rayon2) continue;
        long double term = holoCos(static_cast<long double>(D) * z.CoefPhase + p.s.phi0);
        if (p.s.limit) term *= 1.0L - static_cast<long double>(D) / z.Rayon2;
        sigma = static_cast<double>(sigma + term);
    }
    return sigma;
}

bool covered(const Pass& p, int32_t x, int32_t y) {
    for (const THoloProp& z : p.table) {
        const int64_t dx = int64_t{z.CentreX} - x, dy = int64_t{z.CentreY} - y;
        if (!p.s.limit || dx * dx + dy * dy < z.Rayon2) return true;
    }
    return false;
}

HoloImage plainImage(const Pass& p) {
    HoloImage image(p.s.C);
    RunObserver quiet;
    ReferenceEngine().pixelPass(p.table, p.s, image, quiet);
    return image;
}

// SSE2 too where the processor has AVX2 or AVX-512.
std::vector<const vec::Kernels*> instructionSets() {
    return vec::runnableKernels();
}

// How the rows are cut and spread, and how the zones are added.
struct Split {
    const vec::Kernels* kernels;
    int32_t bandRows;
    unsigned threads;
    bool tiles = true;
};

std::vector<Split> splits() {
    std::vector<Split> all;
    for (const vec::Kernels* k : instructionSets()) {
        all.push_back({k, 1, 1});
        all.push_back({k, 7, 3});
        all.push_back({k, 45, 2});
        all.push_back({k, 100, 2}); // a block of kBlockRows rows, then a shorter one
        all.push_back({k, 45, 2, false});
    }
    return all;
}

std::string nameOf(const Split& s) {
    return std::string(s.kernels->name) + ", bands of " + std::to_string(s.bandRows) + ", " +
           std::to_string(s.threads) + " threads" + (s.tiles ? "" : ", no tiles");
}

// Claims the bands in order from `threads` threads, each with a scratch of
// its own, and calls band(y0, y1, scratch, worker).
template <class Band> void spread(int32_t C, const Split& split, Band band) {
    std::atomic<int32_t> next{0};
    auto work = [&](unsigned worker) {
        CertifiedScratch scratch;
        for (;;) {
            const int32_t y0 = next.fetch_add(split.bandRows);
            if (y0 >= C) return;
            band(y0, std::min(C, y0 + split.bandRows), scratch, worker);
        }
    };
    std::vector<std::thread> others;
    for (unsigned w = 1; w < split.threads; ++w)
        others.emplace_back(work, w);
    work(0);
    for (std::thread& t : others)
        t.join();
}

struct Certified {
    HoloImage image;
    std::vector<PixelPath> paths;
    CertifiedStats stats;
};

Certified certifiedPass(const Pass& p, const Split& split) {
    const int32_t C = p.s.C;
    CertifiedPixelPlan plan(p.table, p.s, *split.kernels, split.tiles);
    Certified out;
    out.image.reset(C);
    out.paths.assign(static_cast<size_t>(std::max(C, 0)) * std::max(C, 0), PixelPath::Exact);
    std::vector<CertifiedStats> stats(split.threads);
    std::atomic<bool> stop{false};
    spread(C, split, [&](int32_t y0, int32_t y1, CertifiedScratch& scratch, unsigned worker) {
        EXPECT_TRUE(plan.colourRows(y0, y1, out.image.row(y0), scratch, stop, stats[worker],
                                    out.paths.data() + static_cast<size_t>(y0) * C));
    });
    for (const CertifiedStats& s : stats)
        out.stats += s;
    return out;
}

double certifiedNormaliser(const Pass& p, const Split& split) {
    CertifiedNormalisationPlan plan(p.table, p.s.C, *split.kernels);
    std::mutex lock;
    double best = 0;
    std::atomic<bool> stop{false};
    spread(p.s.C, split, [&](int32_t y0, int32_t y1, CertifiedScratch& scratch, unsigned) {
        double known;
        {
            std::lock_guard<std::mutex> hold(lock);
            known = best;
        }
        NormalisationStats stats;
        const std::optional<double> m = plan.largestWeight(y0, y1, known, scratch, stop, stats);
        ASSERT_TRUE(m.has_value());
        std::lock_guard<std::mutex> hold(lock);
        best = std::max(best, *m);
    });
    return best;
}

size_t differingPixels(const HoloImage& a, const HoloImage& b) {
    if (a.side() != b.side()) return SIZE_MAX;
    size_t n = 0;
    for (size_t i = 0; i < a.pixels().size(); ++i)
        n += a.pixels()[i] != b.pixels()[i];
    return n;
}

bool flatRamp(const ColourRamp& r) {
    return r.CoulRouge.Pente == 0 && r.CoulVert.Pente == 0 && r.CoulBleu.Pente == 0;
}

// Whether a sum lies exactly where its colour changes: on the threshold in
// black and white, on a whole level (or so low that Base - v rounds) with
// 256 levels.
bool onBoundary(const Pass& p, double sigma) {
    if (p.s.ramp.NoirBlanc) return sigma == p.s.threshold;
    if (flatRamp(p.s.ramp)) return false;
    const double v = static_cast<double>((static_cast<long double>(sigma) + p.s.N) * p.s.f);
    return v == std::trunc(v) || v < 0.125;
}

// Checks how every pixel was coloured: uncovered exactly where no zone
// covers it, exact wherever its sum is on a boundary. Returns the number of
// pixels on a boundary.
size_t checkPaths(const Pass& p, const std::vector<double>& sums, const Certified& c) {
    const int32_t C = p.s.C;
    size_t boundary = 0;
    uint64_t uncovered = 0;
    for (int32_t y = 0; y < C; ++y)
        for (int32_t x = 0; x < C; ++x) {
            const size_t i = static_cast<size_t>(y) * C + x;
            const bool in = covered(p, x, y);
            uncovered += !in;
            EXPECT_EQ(c.paths[i] == PixelPath::Uncovered, !in) << "pixel " << x << ", " << y;
            if (in && onBoundary(p, sums[i])) {
                ++boundary;
                EXPECT_EQ(c.paths[i], PixelPath::Exact) << "pixel " << x << ", " << y;
            }
        }
    EXPECT_EQ(c.stats.certified + c.stats.exact + c.stats.uncovered,
              static_cast<uint64_t>(C) * static_cast<uint64_t>(std::max(C, 0)));
    EXPECT_EQ(c.stats.uncovered, uncovered);
    return boundary;
}

std::vector<double> plainSums(const Pass& p) {
    const int32_t C = p.s.C;
    std::vector<double> sums(static_cast<size_t>(std::max(C, 0)) * std::max(C, 0));
    for (int32_t y = 0; y < C; ++y)
        for (int32_t x = 0; x < C; ++x)
            sums[static_cast<size_t>(y) * C + x] = plainSum(p, x, y);
    return sums;
}

// Runs every split on a pass: the same image and normaliser as the plain
// loop, and the right path for every pixel. Returns the boundary pixels.
size_t compareWithPlainLoop(const Pass& p) {
    if (p.normalises) {
        for (const Split& split : splits()) {
            SCOPED_TRACE(nameOf(split));
            EXPECT_EQ(std::bit_cast<uint64_t>(certifiedNormaliser(p, split)),
                      std::bit_cast<uint64_t>(p.M));
        }
    }
    if (p.s.N == 0) return 0; // the run stops at the level factor
    const HoloImage expected = plainImage(p);
    const std::vector<double> sums = plainSums(p);
    size_t boundary = 0;
    for (const Split& split : splits()) {
        SCOPED_TRACE(nameOf(split));
        const Certified got = certifiedPass(p, split);
        EXPECT_EQ(differingPixels(got.image, expected), 0u);
        boundary = checkPaths(p, sums, got);
    }
    return boundary;
}

THoloProp zone(int32_t cx, int32_t cy, int64_t r2, float coef) {
    THoloProp z;
    z.CentreX = cx;
    z.CentreY = cy;
    z.Rayon2 = r2;
    z.CoefPhase = coef;
    return z;
}

} // namespace

TEST(CertifiedPasses, SameImagesAndNormaliserAsThePlainLoop) {
    const Mode L = NbLambdas, P = RayonPix, T = TailleMin;
    const bool on = true, off = false;
    // seed side points size mode extent limit b&w invert white c1 c2
    const Case cases[] = {
        {1, "40", 5, "60", L, "6", on, off, off, off, 0, 1},
        {2, "97", 12, "60", L, "6", on, off, on, off, 0, 1},
        {3, "97", 8, "100", L, "40", off, off, off, off, 2, 7},
        {4, "97", 12, "130", P, "30", on, off, off, off, 5, 4},
        {5, "97", 10, "130", P, "30", on, on, off, on, 0, 1},
        {6, "40", 7, "20", T, "6", on, off, on, off, 1, 0},
        {7, "97", 9, "60", T, "20", on, on, off, off, 0, 1},
        {8, "7", 4, "60", P, "3", on, off, off, off, 6, 3},
        {9, "1", 3, "60", L, "6", on, off, off, off, 0, 1},
        {10, "1", 1, "60", P, "5", off, on, off, off, 0, 1},
        {11, "0", 3, "60", L, "6", off, off, off, off, 0, 1},
        {12, "97", 6, "100", L, "2", on, off, on, off, 3, 6},
        {13, "97", 12, "60", P, "-3", on, off, off, off, 0, 1},
        {14, "40", 11, "130", L, "40", off, on, on, on, 0, 1},
        {15, "97", 5, "20", P, "80", on, on, on, off, 0, 1},
        {16, "97", 1, "60", L, "6", on, off, off, off, 0, 1},
        {17, "97", 12, "100", T, "2", off, off, on, off, 4, 5},
        {18, "7", 12, "130", L, "6", off, off, off, off, 0, 1},
        {19, "40", 10, "60", P, "12.9", on, off, off, off, 7, 2},
        {20, "2", 12, "60", P, "300", on, off, off, off, 0, 1},
        {21, "3", 12, "130", L, "6", on, off, off, off, 0, 1},
        {22, "97", 12, "130", P, "0.5", on, off, off, off, 0, 1}, // no pixel in any zone
        {23, "300", 3, "60", L, "6", on, off, off, off, 0, 1},
        {24, "300", 2, "80", L, "6", off, off, on, off, 2, 5},
        {25, "250", 3, "60", P, "90", on, on, off, on, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("case " + std::to_string(c.seed));
        compareWithPlainLoop(passOf(fieldsOf(c), randomTestScene(c.seed, c.points)));
    }
}

TEST(CertifiedPasses, EveryPairOfColours) {
    const std::vector<THoloObj> points = randomTestScene(40, 5);
    for (bool limit : {true, false})
        for (int c1 = 0; c1 < kColourCount; ++c1)
            for (int c2 = 0; c2 < kColourCount; ++c2) {
                SCOPED_TRACE(std::string(kColourNames[c1]) + " to " + kColourNames[c2] +
                             (limit ? ", limit on" : ", limit off"));
                SynthesisFields f = SynthesisFields::defaults('.');
                f.coteHolo = "23";
                f.limiter = limit;
                f.inverser = c1 % 2 == 1;
                f.couleur1 = c1;
                f.couleur2 = c2;
                const Pass p = passOf(f, points);
                const HoloImage expected = plainImage(p);
                const Certified got = certifiedPass(p, {&vec::bestKernels(), 5, 2});
                EXPECT_EQ(differingPixels(got.image, expected), 0u);
            }
}

// Scenes made so that sums fall exactly on the boundaries between colours,
// or with phases far beyond what the approximate path handles.
TEST(CertifiedPasses, LevelsOnBoundariesTakeTheExactPath) {
    struct Adversarial {
        const char* name;
        int32_t C;
        std::vector<THoloProp> zones;
        bool limit;
        double phi0;
        bool blackWhite;
        double threshold;
        int c1, c2;
        size_t boundaryPixels; // at least this many on a boundary
    };
    const float huge = 0x1p62f, edge = 0x1p50f;
    const Adversarial scenes[] = {
        // The centre's sum is 1 and N = 1: level 255.
        {"zone centre", 41, {zone(20, 20, 400, 0.0089f)}, true, 0, false, 1e-7, 0, 1, 1},
        // Inverted, the centre's sum is -1: level 0.
        {"inverted centre", 41, {zone(20, 20, 400, 0.0089f)}, true, kPi, false, 1e-7, 0, 1, 1},
        // Zones apart: M = 1, both centres at level 255.
        {"separate centres",
         61,
         {zone(15, 15, 100, 0.01f), zone(45, 45, 100, 0.02f)},
         true,
         0,
         false,
         1e-7,
         2,
         7,
         2},
        // Two points at one place, limit off: N = 2, the centre's sum 2, level 255.
        {"coincident points",
         33,
         {zone(16, 16, 0, 0.0089f), zone(16, 16, 0, 0.0089f)},
         false,
         0,
         false,
         1e-7,
         0,
         1,
         1},
        // The same colour twice: every level gives it, nothing to fall back on.
        {"one colour",
         33,
         {zone(16, 16, 0, 0.0089f), zone(16, 16, 0, 0.0089f)},
         false,
         0,
         false,
         1e-7,
         3,
         3,
         0},
        // "Fond blanc": phases of 2^63 and more give terms of exactly 0, so
        // covered pixels with a sum of exactly 0, on the threshold.
        {"fond blanc zeros", 41, {zone(20, 20, 900, huge)}, true, 0, true, 0.0, 0, 1, 1600},
        // Phases crossing 2^63 (D = 8192) among ordinary ones.
        {"phases near 2^63",
         161,
         {zone(80, 80, 0, edge), zone(10, 150, 0, 0.0089f)},
         false,
         0,
         false,
         1e-7,
         0,
         1,
         0},
        {"phases near 2^63, inverted",
         161,
         {zone(80, 80, 20000, edge), zone(10, 150, 9000, 0.0089f)},
         true,
         kPi,
         true,
         1e-7,
         0,
         1,
         0},
        // Very large phases at a large side: loose bounds, or none.
        {"large phases",
         320,
         {zone(160, 160, 0, 1000.0f), zone(40, 300, 0, 1234.5f), zone(120, 80, 0, 1e6f)},
         false,
         0,
         false,
         1e-7,
         1,
         4,
         0},
    };
    for (const Adversarial& a : scenes) {
        SCOPED_TRACE(a.name);
        const Pass p = passOf(a.zones, a.C, a.limit, a.phi0, a.blackWhite, a.threshold, a.c1, a.c2);
        EXPECT_GE(compareWithPlainLoop(p), a.boundaryPixels);
    }
}

// Zones far off the image, as sides up to 65535 and large objects give:
// a centre beyond 16 bits and squared distances beyond 32 bits, beyond 2^40
// (where the plain loop rounds its phase's product too) and beyond 2^53
// (where doubles no longer hold them: the pixels are summed exactly).
std::vector<THoloProp> farZones() {
    const int64_t far = int64_t{1} << 27, farther = far + 40;
    return {zone(70000, 30, int64_t{70040} * 70040, 0.0089f),
            zone(-2097152, 20, int64_t{2097200} * 2097200, 1e-6f),
            zone(static_cast<int32_t>(far), 10, farther * farther, 1e-14f),
            zone(20, 25, 300, 0.02f)};
}

TEST(CertifiedPasses, ZonesBeyondTheOldWidths) {
    for (bool limit : {true, false})
        for (bool blackWhite : {false, true}) {
            SCOPED_TRACE(std::string(limit ? "limit on" : "limit off") +
                         (blackWhite ? ", black and white" : ", 256 levels"));
            const Pass p = passOf(farZones(), 64, limit, 0, blackWhite, 1e-7, 0, 1);
            compareWithPlainLoop(p);
            // The zone beyond 2^53 is not approximated: its term is only
            // known within 1, which sends most pixels to the exact path.
            const Certified c = certifiedPass(p, {&vec::bestKernels(), 32, 1});
            EXPECT_GT(c.stats.exact, 64u * 64u / 2);
        }
}

// One point at (100, 0, 0), side 64, a huge object at 1.4953995 m, no
// depth, limit off, inverted colours: large row phases whose roundings in
// double nearly reach what the bound allows them.
SynthesisFields tightestRowPhasors() {
    SynthesisFields f = SynthesisFields::defaults('.');
    f.coteHolo = "64";
    f.echXY = "663882";
    f.echPZ = "1.4953995";
    f.echTZ = "0";
    f.limiter = false;
    f.inverser = true;
    return f;
}

// The bound is what makes a colour certain: it must hold for every pixel,
// including where the phases are large and the terms exactly 0.
TEST(CertifiedPasses, BoundHoldsForEveryApproximateSum) {
    std::vector<Pass> passes;
    for (unsigned seed : {51u, 52u, 53u}) {
        SynthesisFields f = SynthesisFields::defaults('.');
        f.coteHolo = "150";
        f.limiter = seed != 52;
        f.epsilon = seed == 53 ? "40" : "6";
        passes.push_back(passOf(f, randomTestScene(seed, 20)));
    }
    passes.push_back(passOf({zone(90, 90, 0, 1000.0f), zone(20, 170, 0, 3e5f)}, 180, false, kPi,
                            false, 1e-7, 0, 1));
    passes.push_back(passOf({zone(80, 80, 20000, 0x1p50f), zone(20, 20, 5000, 0x1p62f)}, 161, true,
                            0, false, 1e-7, 0, 1));
    // Squared distances beyond 32 and 40 bits (and one zone beyond 53).
    for (bool limit : {true, false})
        passes.push_back(passOf(farZones(), 64, limit, 0, false, 1e-7, 0, 1));
    // The tightest case known: the row phasors' error comes within 4 % of
    // their bound (RowPhasorsWithinTheirBound).
    passes.push_back(passOf(tightestRowPhasors(), {{100, 0, 0}}));
    double largestShare = 0, largestError = 0;
    std::atomic<bool> stop{false};
    for (const vec::Kernels* k : instructionSets())
        for (bool tiles : {true, false})
            for (const Pass& p : passes) {
                SCOPED_TRACE(std::string(k->name) + (tiles ? ", tiles" : ", no tiles"));
                CertifiedPixelPlan plan(p.table, p.s, *k, tiles);
                CertifiedScratch scratch;
                const int32_t C = p.s.C;
                for (int32_t y0 = 0; y0 < C; y0 += CertifiedPixelPlan::kBlockRows) {
                    const int32_t y1 = std::min(C, y0 + CertifiedPixelPlan::kBlockRows);
                    ASSERT_TRUE(plan.approximateRows(y0, y1, scratch, stop));
                    for (int32_t y = y0; y < y1; ++y) {
                        const size_t r = static_cast<size_t>(y - y0);
                        const double bound = scratch.rowBound[r];
                        for (size_t i = scratch.coveredFrom[r]; i < scratch.coveredFrom[r + 1]; ++i)
                            for (int64_t x = scratch.covered[i].first; x <= scratch.covered[i].last;
                                 ++x) {
                                const double exact = plainSum(p, static_cast<int32_t>(x), y);
                                const double error = std::fabs(scratch.sumsOf(y - y0)[x] - exact);
                                ASSERT_LE(error, bound) << "pixel " << x << ", " << y;
                                largestError = std::max(largestError, error);
                                if (bound < 1) largestShare = std::max(largestShare, error / bound);
                            }
                    }
                }
            }
    // The sums do differ, and the bounds are not absurdly loose.
    EXPECT_GT(largestError, 0.0);
    EXPECT_GT(largestShare, 1e-6);
}

// The rotation's phasors and the direct ones, against the exact cosine and
// sine of the exact phase, within the bounds the passes rely on.
TEST(VectorKernels, PhasorsWithinTheirBounds) {
    const float coefs[] = {0.0089f, 0.37f, 3.1f, 97.0f, -0.0123f};
    const int64_t starts[] = {0, 1000};
    const int64_t stepCounts[] = {1, 7, 128, 4096};
    const int64_t count = 3000;
    std::vector<double> re(count + vec::kPadding), im(count + vec::kPadding);
    int tried = 0;
    for (const vec::Kernels* k : instructionSets())
        for (float coef : coefs)
            for (int64_t t0 : starts) {
                SCOPED_TRACE(std::string(k->name) + " coef " + std::to_string(coef) + " from " +
                             std::to_string(t0));
                const double c = std::fabs(static_cast<double>(coef));
                const double G = static_cast<double>(k->rotationLanes);
                const double tEnd = static_cast<double>(t0 + count) + G;
                const double phase = c * tEnd * tEnd * (1 + 0x1p-50);
                const double delta = c * (2 * G * tEnd + G * G) * (1 + 0x1p-50);
                auto check = [&](double bound) {
                    for (int64_t i = 0; i < count; ++i) {
                        const long double t = static_cast<long double>(t0 + i);
                        const long double exact = t * t * coef; // exact in extended
                        ASSERT_LE(std::fabs(re[i] - std::cos(exact)), bound) << "t " << t;
                        ASSERT_LE(std::fabs(im[i] - std::sin(exact)), bound) << "t " << t;
                    }
                };
                k->phasors(re.data(), im.data(), t0, count, coef, 0.0);
                check(bounds::phasorError(phase));
                for (int64_t steps : stepCounts) {
                    const double bound = bounds::rotationError(phase, delta, steps);
                    if (!std::isfinite(bound)) continue;
                    const double angle = 2 * G * G * coef;
                    k->rotatedPhasors(
                        re.data(), im.data(), t0, count, coef, steps,
                        static_cast<double>(std::cos(static_cast<long double>(angle))),
                        static_cast<double>(std::sin(static_cast<long double>(angle))));
                    check(bound);
                    ++tried;
                }
            }
    EXPECT_GT(tried, 20);
}

// The row phasors e^(i (coef dy² + phi0)) of every zone over every row, as
// the pixel pass computes them, against the exact cosine and sine of the
// exact phase, within the bound the pass gives them (its row phase
// rounded up as CertifiedPixelPlan does); the tightest case must come close
// to it, or the bound has been loosened.
TEST(VectorKernels, RowPhasorsWithinTheirBound) {
    struct Scene {
        const char* name;
        SynthesisFields fields;
        std::vector<THoloObj> points;
        double closest; // the largest share of the bound reached, at least (0: any)
    };
    SynthesisFields ordinary = SynthesisFields::defaults('.');
    ordinary.coteHolo = "150";
    ordinary.limiter = false;
    ordinary.inverser = true;
    const Scene scenes[] = {
        {"ordinary", ordinary, randomTestScene(54, 6), 0.0},
        {"tightest", tightestRowPhasors(), {{100, 0, 0}}, 0.95},
    };
    std::vector<double> re(256 + vec::kPadding), im(256 + vec::kPadding);
    for (const Scene& scene : scenes)
        for (const vec::Kernels* k : instructionSets()) {
            SCOPED_TRACE(std::string(scene.name) + ", " + k->name);
            const Pass p = passOf(scene.fields, scene.points);
            const int32_t C = p.s.C;
            ASSERT_LE(C, 256);
            double closest = 0;
            for (const CertifiedZone& z : certifiedZones(p.table, C, p.s.limit)) {
                const float coef = p.table[z.index].CoefPhase;
                const double a = static_cast<double>(z.aLast);
                const double rowPhase =
                    (std::fabs(coef) * a * a + std::fabs(p.s.phi0)) * (1 + 0x1p-50);
                const double bound = bounds::phasorError(rowPhase);
                k->phasors(re.data(), im.data(), -z.cy, C, coef, p.s.phi0);
                for (int32_t y = 0; y < C; ++y) {
                    const long double dy = static_cast<long double>(y - z.cy);
                    const long double phase = dy * dy * coef + p.s.phi0;
                    const double error = std::max(std::fabs(re[y] - std::cos(phase)),
                                                  std::fabs(im[y] - std::sin(phase)));
                    ASSERT_LE(error, bound) << "row " << y;
                    closest = std::max(closest, error / bound);
                }
            }
            if (scene.closest > 0) {
                EXPECT_GE(closest, scene.closest);
            }
        }
}

// The certification of levels and of the threshold: a code is given only
// when every sum within the bound has the same integer part of its level,
// which is then the code.
TEST(VectorKernels, CertificationDecidesOnlyWhatTheBoundAllows) {
    std::mt19937 rng(9);
    std::uniform_real_distribution<double> sum(-2.5, 2.5);
    std::vector<double> S;
    std::vector<double> B;
    for (int i = 0; i < 4000; ++i) {
        S.push_back(sum(rng));
        B.push_back(std::ldexp(1.0, -static_cast<int>(rng() % 50)));
    }
    // Levels exactly on integers, 0, and below 1/8, with N = 2 and f = 63.75.
    for (double s : {2.0, -2.0, -1.998, 0.0, 1.0, -1.0, 0.5})
        S.push_back(s), B.push_back(0.0);
    const double N = 2, f = levelFactor(2);
    auto level = [&](double s) {
        return static_cast<double>((static_cast<long double>(s) + N) * f);
    };
    std::vector<int32_t> code(S.size() + vec::kPadding);
    int certain = 0;
    for (const vec::Kernels* k : instructionSets()) {
        SCOPED_TRACE(k->name);
        for (size_t i = 0; i < S.size(); ++i) {
            k->certifyLevels(&S[i], 1, B[i], N, f, code.data());
            const double lo = level(S[i] - B[i]), hi = level(S[i] + B[i]);
            if (code[0] >= 0) {
                ++certain;
                ASSERT_EQ(std::floor(lo), code[0]) << S[i] << " within " << B[i];
                ASSERT_EQ(std::floor(hi), code[0]) << S[i] << " within " << B[i];
                ASSERT_NE(lo, std::floor(lo));
                ASSERT_GE(lo, 0.125);
            } else if (B[i] == 0) {
                const double v = level(S[i]);
                ASSERT_TRUE(v == std::floor(v) || v < 0.125) << v;
            }
        }
        const double t = 1e-7;
        const double sums[] = {t, t + 1, t - 1, t + 1e-12, -0.0, 0.0};
        const double bound[] = {0, 0.5, 0.5, 1e-11, 0, 0};
        const int32_t expected[] = {-1, 1, 0, -1, 0, 0};
        for (size_t i = 0; i < 6; ++i) {
            k->certifyThreshold(&sums[i], 1, bound[i], t, code.data());
            EXPECT_EQ(code[0], expected[i]) << sums[i];
        }
        // "Fond blanc": a sum of exactly 0 is white, but any doubt about it
        // leaves the pixel to the exact path.
        k->certifyThreshold(&sums[4], 2, 0, 0.0, code.data());
        EXPECT_EQ(code[0], 1);
        EXPECT_EQ(code[1], 1);
        k->certifyThreshold(&sums[4], 2, 1e-300, 0.0, code.data());
        EXPECT_EQ(code[0], -1);
        EXPECT_EQ(code[1], -1);
    }
    EXPECT_GT(certain, 1000);
}

TEST(CertifiedPasses, StopEndsABand) {
    SynthesisFields f = SynthesisFields::defaults('.');
    f.coteHolo = "120";
    const Pass p = passOf(f, randomTestScene(60, 6));
    std::atomic<bool> stop{true};
    CertifiedScratch scratch;
    CertifiedStats stats;
    HoloImage image(p.s.C);
    CertifiedPixelPlan plan(p.table, p.s);
    EXPECT_FALSE(plan.colourRows(0, p.s.C, image.row(0), scratch, stop, stats));
    NormalisationStats ns;
    EXPECT_FALSE(CertifiedNormalisationPlan(p.table, p.s.C)
                     .largestWeight(0, p.s.C, 0, scratch, stop, ns)
                     .has_value());
    // A ramp that InitCouleurs never sets up is summed exactly, pixel by
    // pixel: the stop is seen there too.
    PixelSettings odd = p.s;
    odd.ramp.CoulRouge = {7, 2};
    std::atomic<bool> running{false};
    CertifiedPixelPlan exactOnly(p.table, odd);
    EXPECT_TRUE(exactOnly.colourRows(0, 1, image.row(0), scratch, running, stats));
    EXPECT_EQ(stats.certified, 0u);
    EXPECT_GT(stats.exact, 0u);
    EXPECT_FALSE(exactOnly.colourRows(1, 2, image.row(1), scratch, stop, stats));
}

// Bands in any order, each given the largest weight found before it, give M.
TEST(CertifiedPasses, NormaliserFromBandsInAnyOrder) {
    SynthesisFields f = SynthesisFields::defaults('.');
    f.coteHolo = "90";
    f.rayonPix = true;
    f.epsilon = "25";
    const Pass p = passOf(f, randomTestScene(70, 14));
    ASSERT_TRUE(p.normalises);
    CertifiedNormalisationPlan plan(p.table, p.s.C);
    std::atomic<bool> stop{false};
    CertifiedScratch scratch;
    NormalisationStats stats;
    double known = 0;
    for (int32_t y1 = p.s.C; y1 > 0; y1 -= 11)
        known = *plan.largestWeight(std::max(0, y1 - 11), y1, known, scratch, stop, stats);
    EXPECT_EQ(std::bit_cast<uint64_t>(known), std::bit_cast<uint64_t>(p.M));
    EXPECT_EQ(stats.rows, static_cast<uint64_t>(p.s.C));
    EXPECT_LT(stats.exactPixels, stats.rows * p.s.C / 20); // only the few that may hold it
    // A known weight above every pixel's comes back unchanged.
    EXPECT_EQ(*plan.largestWeight(0, p.s.C, 1e6, scratch, stop, stats), 1e6);
}

// The rough weights stay within their bound of the exact ones, and the
// normaliser comes out the same, on many small scenes full of overlaps and
// ties.
TEST(CertifiedPasses, NormaliserFromRoughAndExactWeights) {
    std::mt19937 rng(11);
    std::uniform_int_distribution<int> count(2, 24), radius(1, 40);
    double largestError = 0;
    std::atomic<bool> stop{false};
    for (int i = 0; i < 150; ++i) {
        SynthesisFields fields = SynthesisFields::defaults('.');
        fields.coteHolo = std::to_string(20 + i % 17);
        fields.rayonPix = i % 3 != 0;
        fields.epsilon = fields.rayonPix ? std::to_string(radius(rng)) : "3";
        const std::vector<THoloObj> points = tiedTestScene(rng, count(rng));
        const Pass p = passOf(fields, points);
        const int32_t C = p.s.C;
        const vec::Kernels& k = i % 2 ? vec::sse2Kernels() : vec::bestKernels();
        CertifiedNormalisationPlan plan(p.table, C, k);
        CertifiedScratch scratch;
        double M = 0;
        NormalisationStats stats;
        for (int32_t y = 0; y < C; ++y) {
            plan.roughWeights(y, scratch);
            for (const Span& s : scratch.covered)
                for (int64_t x = s.first; x <= s.last; ++x) {
                    double w = 0; // the plain loop's sum
                    for (const THoloProp& z : p.table) {
                        const int64_t dx = z.CentreX - x, dy = int64_t{z.CentreY} - y;
                        const int64_t D = dx * dx + dy * dy;
                        if (D < z.Rayon2)
                            w = static_cast<double>((static_cast<long double>(w) + 1.0L) -
                                                    static_cast<long double>(D) / z.Rayon2);
                    }
                    const double error = std::fabs(w - scratch.sumsOf(0)[x]);
                    ASSERT_LE(error, plan.roughError()) << "scene " << i;
                    largestError = std::max(largestError, error);
                }
            M = *plan.largestWeight(y, y + 1, M, scratch, stop, stats);
        }
        ASSERT_EQ(std::bit_cast<uint64_t>(M), std::bit_cast<uint64_t>(p.M)) << "scene " << i;
    }
    EXPECT_GT(largestError, 0.0); // the rough sums do differ: the margin matters
}

// The work of a pass is the sum of the work of its bands, and rows that no
// zone reaches cost less than rows full of zones: progress can follow it.
TEST(CertifiedPasses, WorkAddsUpOverBands) {
    const Pass p = passOf({zone(20, 20, 300, 0.01f), zone(25, 30, 200, 0.02f)}, 120, true, 0, false,
                          1e-7, 0, 1);
    const CertifiedPixelPlan pixels(p.table, p.s);
    const CertifiedNormalisationPlan weights(p.table, p.s.C);
    for (auto work : {std::function<double(int32_t, int32_t)>(
                          [&](int32_t a, int32_t b) { return pixels.workOfRows(a, b); }),
                      std::function<double(int32_t, int32_t)>(
                          [&](int32_t a, int32_t b) { return weights.workOfRows(a, b); })}) {
        double sum = 0;
        for (int32_t y0 = 0; y0 < p.s.C; y0 += 13)
            sum += work(y0, std::min(p.s.C, y0 + 13));
        EXPECT_NEAR(sum, work(0, p.s.C), 1e-9 * sum);
        EXPECT_GT(work(10, 20), work(100, 110)); // in the zones, and far from them
        EXPECT_EQ(work(50, 50), 0.0);
    }
}

TEST(CertifiedPasses, NearlyEveryPixelIsCertified) {
    SynthesisFields f = SynthesisFields::defaults('.');
    f.coteHolo = "200";
    f.limiter = false;
    const Pass p = passOf(f, randomTestScene(80, 10));
    const Certified got = certifiedPass(p, {&vec::bestKernels(), 32, 2});
    EXPECT_EQ(got.stats.exact, 0u);
    EXPECT_EQ(got.stats.certified, 200u * 200u);
}

// The exact cosine: glibc's cosl, cut to 0 from 2^63.
TEST(HoloCos, CoslBelowTwoToThe63AndZeroFrom) {
    const long double limit = 0x1p63L;
    EXPECT_EQ(holoCos(0.0L), 1.0L);
    EXPECT_EQ(holoCos(limit), 0.0L);
    EXPECT_EQ(holoCos(-limit), 0.0L);
    EXPECT_EQ(holoCos(std::nextafter(limit, 0.0L)), std::cos(std::nextafter(limit, 0.0L)));
    EXPECT_EQ(holoCos(12345.678L), std::cos(12345.678L));
}
