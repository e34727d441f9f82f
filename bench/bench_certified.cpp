// The program's engine on the benchmark scenes: whole runs (parameters, zone
// table, both passes, colours) on every core. Prints per scene the best time
// and its processor time, the point·pixels per second of each, and the
// share of pixels summed again exactly (frangeur-bench checks the images
// against the plain loop).
//
//   frangeur-bench-certified            the benchmark scenes
//   frangeur-bench-certified --large    side 8192, limit off, 1000 to 4000 points

#include "bench/BenchScenes.h"
#include "synthesis/CertifiedEngine.h"
#include "synthesis/Synthesis.h"

#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <random>
#include <string>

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

BenchScene largeScene(int points) {
    BenchScene s;
    s.name = "side8192_" + std::to_string(points) + "pts_limitOff";
    s.fields = SynthesisFields::defaults('.');
    s.fields.coteHolo = "8192";
    s.fields.limiter = false;
    std::mt19937 rng(2001);
    std::uniform_int_distribution<int> grid(0, 200);
    for (int i = 0; i < points; ++i)
        s.points.push_back({static_cast<uint8_t>(grid(rng)), static_cast<uint8_t>(grid(rng)),
                            static_cast<uint8_t>(grid(rng))});
    return s;
}

} // namespace

int main(int argc, char** argv) {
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
