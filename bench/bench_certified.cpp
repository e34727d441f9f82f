// The program's engine on the benchmark scenes: whole runs (parameters, zone
// table, both passes, colours) on every core. Prints per scene the best time
// and its processor time, the point·pixels per second of each, and the
// share of pixels summed again exactly (frangeur-bench checks the images
// against the plain loop).
//
//   frangeur-bench-certified                   the benchmark scenes
//   frangeur-bench-certified --large           side 8192, limit off, 1000 to 4000 points
//   frangeur-bench-certified --side-by-side N  side 4096, 1000 points, limit off: the
//                                              previous engine (AVX2, zone after zone
//                                              over whole rows of bands of 32) and the
//                                              present one, N runs each in turn, and
//                                              their medians
//   frangeur-bench-certified --kernels         cycles per term of each kernel, with
//                                              and without tiles, on one thread

#include "bench/BenchScenes.h"
#include "synthesis/CertifiedEngine.h"
#include "synthesis/ColourRamp.h"
#include "synthesis/PixelRules.h"
#include "synthesis/RunParameters.h"
#include "synthesis/Synthesis.h"
#include "synthesis/ZoneTable.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <random>
#include <string>
#include <tuple>
#include <vector>

using namespace frangeur;
using namespace frangeur::bench;

namespace {

// The processor time of the whole process, in seconds: on a machine shared
// with other work it shows what the run costs whatever its share of the
// cores.
double processorSeconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + 1e-9 * static_cast<double>(t.tv_nsec);
}

struct Timing {
    double ms = 0;
    double processorMs = 0;
    CertifiedStats pixels;
    NormalisationStats normalisation;
};

// The best of at least `runs` runs and of at least `seconds` in all; the
// image is kept from run to run, as the hologram window keeps it.
Timing timeRuns(const BenchScene& scene, CertifiedEngine& engine, int runs, double seconds) {
    Timing best;
    best.ms = 1e300;
    double spent = 0;
    HoloImage image;
    for (int i = 0; i < runs || spent < seconds * 1000; ++i) {
        ColourRamp ramp;
        RunObserver quiet;
        const auto start = std::chrono::steady_clock::now();
        const double processorStart = processorSeconds();
        CalculerHologramme(scene.fields, scene.points, ramp, image, quiet, engine);
        const double ms =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
                .count();
        spent += ms;
        if (ms < best.ms) {
            best.ms = ms;
            best.processorMs = (processorSeconds() - processorStart) * 1000;
            best.pixels = engine.lastPixelStats();
            best.normalisation = engine.lastNormalisationStats();
        }
    }
    return best;
}

void report(const BenchScene& scene, const Timing& t) {
    const double side = std::stod(scene.fields.coteHolo);
    const double pixels = side * side;
    const double pointPixels = pixels * static_cast<double>(scene.points.size());
    std::printf("| %s | %.1f ms | %.1f ms | %.3g | %.3g | %.2g %% (%llu) | %llu |\n",
                scene.name.c_str(), t.ms, t.processorMs, pointPixels / (t.ms / 1000),
                pointPixels / (t.processorMs / 1000),
                100.0 * static_cast<double>(t.pixels.exact) / pixels,
                static_cast<unsigned long long>(t.pixels.exact),
                static_cast<unsigned long long>(t.normalisation.exactPixels));
}

void header() {
    std::printf("| scene | time | processor time | point·pixels / s | point·pixels / processor s "
                "| pixels summed exactly | normaliser: pixels summed exactly |\n"
                "|---|---|---|---|---|---|---|\n");
}

BenchScene largeScene(int points, int side = 8192) {
    BenchScene s;
    s.name = "side" + std::to_string(side) + "_" + std::to_string(points) + "pts_limitOff";
    s.fields = SynthesisFields::defaults('.');
    s.fields.coteHolo = std::to_string(side);
    s.fields.limiter = false;
    std::mt19937 rng(2001);
    std::uniform_int_distribution<int> grid(0, 200);
    for (int i = 0; i < points; ++i)
        s.points.push_back({static_cast<uint8_t>(grid(rng)), static_cast<uint8_t>(grid(rng)),
                            static_cast<uint8_t>(grid(rng))});
    return s;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    const size_t n = v.size();
    return n % 2 ? v[n / 2] : (v[n / 2 - 1] + v[n / 2]) / 2;
}

// The previous engine and the present one on the renderer's large case,
// in turn so that both meet the same load.
void sideBySide(int runs) {
    const BenchScene scene = largeScene(1000, 4096);
    const double pointPixels = 4096.0 * 4096.0 * 1000.0;
    CertifiedLayout previous;
    previous.kernels = vec::processorHasAvx2Fma() ? &vec::avx2Kernels() : &vec::sse2Kernels();
    previous.tiles = false;
    previous.bandRows = 32; // its bands, before the tiles made longer ones pay
    CertifiedEngine before(0, previous), now(0);
    std::printf("%s: previous %s without tiles, present %s with tiles, %u workers\n",
                scene.name.c_str(), previous.kernels->name, vec::bestKernels().name, now.threads());
    std::printf("| run | previous: s | present: s | previous: point·pixels / s | present: "
                "point·pixels / s | ratio |\n|---|---|---|---|---|---|\n");
    std::vector<double> a, b, ratio;
    for (int i = 0; i < runs; ++i) {
        const Timing tb = timeRuns(scene, before, 1, 0);
        const Timing tn = timeRuns(scene, now, 1, 0);
        a.push_back(pointPixels / (tb.ms / 1000));
        b.push_back(pointPixels / (tn.ms / 1000));
        ratio.push_back(tb.ms / tn.ms);
        std::printf("| %d | %.2f | %.2f | %.3g | %.3g | %.2f |\n", i + 1, tb.ms / 1000,
                    tn.ms / 1000, a.back(), b.back(), ratio.back());
        std::fflush(stdout);
    }
    std::printf("| median | | | %.3g | %.3g | %.2f |\n", median(a), median(b), median(ratio));
}

// The processor's clock from a chain of dependent integer additions (one
// cycle each on every x86-64), in cycles per second.
double clockRate() {
    double best = 0;
    for (int i = 0; i < 5; ++i) {
        const uint64_t n = 200'000'000;
        uint64_t x = 0;
        const double start = processorSeconds();
        for (uint64_t k = 0; k < n; k += 8)
            asm volatile("add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\t"
                         "add $1, %0\n\tadd $1, %0\n\tadd $1, %0\n\tadd $1, %0"
                         : "+r"(x));
        best = std::max(best, static_cast<double>(n) / (processorSeconds() - start));
    }
    return best;
}

// Cycles per term of each kernel on one thread, with tiles and without:
// the sums alone (approximateRows) and the whole pixel pass (colourRows).
void kernelCycles() {
    const double hz = clockRate();
    std::printf("clock: %.2f GHz (chain of dependent additions)\n", hz / 1e9);
    // The tiles alone, everything in the first-level cache: 64 zones on 64
    // rows of one chunk of columns, the sums in registers. What the
    // processor's arithmetic allows the terms at best.
    for (const vec::Kernels* k : vec::runnableKernels()) {
        const int64_t G = k->rotationLanes, rows = 64, zones = 64, rowStride = 96;
        std::vector<double> S(static_cast<size_t>(rows * (G + 32))), columns(zones * 2 * G, 0.5),
            rowRe(zones * rowStride, 0.25), rowIm(zones * rowStride, 0.125);
        const int repeats = 20000;
        double best = 1e300;
        for (int rep = 0; rep < 3; ++rep) {
            const double start = processorSeconds();
            for (int i = 0; i < repeats; ++i)
                k->addTiles(S.data(), G + 32, rows, 1, columns.data(), 0, zones, rowRe.data(),
                            rowIm.data(), rowStride);
            best = std::min(best, processorSeconds() - start);
        }
        std::printf("tiles alone, in the first-level cache, %s: %.3f cycles / term (sum %g)\n",
                    k->name, best * hz / (static_cast<double>(repeats) * rows * zones * G), S[0]);
    }
    std::printf("| scene | kernel | tiles | sums: cycles / term | pass: cycles / term |\n"
                "|---|---|---|---|---|\n");
    for (const auto& [side, points, limit] :
         {std::tuple{1024, 400, false}, std::tuple{3000, 200, true}}) {
        BenchScene scene = largeScene(points, side);
        scene.fields.limiter = limit;
        scene.name = "side " + std::to_string(side) + ", " + std::to_string(points) +
                     " points, limit " + (limit ? "on" : "off");
        const RunParameters r = lireParametres(scene.fields);
        const ZoneTable table = construireTableZones(r, scene.points);
        PixelSettings s;
        s.C = r.C;
        s.limit = r.limit;
        s.phi0 = r.phi0;
        s.threshold = r.threshold;
        InitCouleurs(s.ramp, false, 0, 1);
        s.N = static_cast<double>(table.size());
        s.f = levelFactor(s.N);
        double terms = 0; // point·pixels the zones really cover
        for (int32_t y = 0; y < r.C; ++y)
            for (const THoloProp& z : table) {
                const double dy = static_cast<double>(z.CentreY - y);
                if (!limit) {
                    terms += r.C;
                } else if (dy * dy < static_cast<double>(z.Rayon2)) {
                    const double half = std::sqrt(static_cast<double>(z.Rayon2) - dy * dy);
                    terms += std::min<double>(r.C - 1, z.CentreX + half) -
                             std::max<double>(0, z.CentreX - half) + 1;
                }
            }
        for (const vec::Kernels* k : vec::runnableKernels())
            for (bool tiles : {false, true}) {
                const CertifiedPixelPlan plan(table, s, *k, tiles);
                CertifiedScratch scratch;
                std::atomic<bool> stop{false};
                double sums = 1e300, pass = 1e300;
                std::vector<uint32_t> out(static_cast<size_t>(r.C) *
                                          CertifiedPixelPlan::kBlockRows);
                for (int rep = 0; rep < 3; ++rep) {
                    double start = processorSeconds();
                    for (int32_t y0 = 0; y0 < r.C; y0 += CertifiedPixelPlan::kBlockRows)
                        plan.approximateRows(y0, std::min(r.C, y0 + CertifiedPixelPlan::kBlockRows),
                                             scratch, stop);
                    sums = std::min(sums, processorSeconds() - start);
                    start = processorSeconds();
                    CertifiedStats stats;
                    for (int32_t y0 = 0; y0 < r.C; y0 += CertifiedPixelPlan::kBlockRows)
                        plan.colourRows(y0, std::min(r.C, y0 + CertifiedPixelPlan::kBlockRows),
                                        out.data(), scratch, stop, stats);
                    pass = std::min(pass, processorSeconds() - start);
                }
                std::printf("| %s | %s | %s | %.3f | %.3f |\n", scene.name.c_str(), k->name,
                            tiles ? "yes" : "no", sums * hz / terms, pass * hz / terms);
                std::fflush(stdout);
            }
    }
}

} // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::strcmp(argv[1], "--side-by-side") == 0) {
        sideBySide(argc > 2 ? std::max(1, std::atoi(argv[2])) : 5);
        return 0;
    }
    if (argc > 1 && std::strcmp(argv[1], "--kernels") == 0) {
        kernelCycles();
        return 0;
    }
    const bool large = argc > 1 && std::strcmp(argv[1], "--large") == 0;
    CertifiedEngine engine(0);
    std::printf("kernels: %s, %u workers\n", vec::bestKernels().name, engine.threads());
    header();
    if (large) {
        for (int points : {1000, 2000, 4000})
            report(largeScene(points), timeRuns(largeScene(points), engine, 1, 0));
        return 0;
    }
    for (const BenchScene& scene : benchScenes())
        report(scene, timeRuns(scene, engine, 5, 0.5));
    return 0;
}
