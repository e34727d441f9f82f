// Times whole synthesis runs (both passes and the colours) of the benchmark
// scenes with the program's engine (the certified passes on every core), the
// reference loop (the synthesis's cosine, glibc's cosl) and the same loop
// with the x87 unit's fcos: five repetitions of at least 0.5 s for the
// engine, two single runs for the loops, the best of them kept. After the
// timings it checks that the engine's images equal the reference's.
//
// `frangeur-bench --zones` prints the scenes' zone tables as JSON instead, for
// the NumPy comparison (bench/compare.py).

#include "bench/BenchScenes.h"
#include "synthesis/CertifiedEngine.h"
#include "synthesis/RunParameters.h"
#include "synthesis/Synthesis.h"
#include "synthesis/ZoneTable.h"

#include <benchmark/benchmark.h>

#include <cmath>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <map>
#include <memory>
#include <string>

using namespace frangeur;
using namespace frangeur::bench;

namespace {

std::map<std::string, HoloImage> lastImages; // per "scene/engine"

// The x87 unit's fcos with the same cut at 2^63: the synthesis's cosine
// before glibc's cosl, whose last bits depend on the processor.
long double x87Cos(long double phase) {
    constexpr long double kLimit = 9223372036854775808.0L; // 2^63
    if (!(std::fabs(phase) < kLimit)) return 0.0L;
    long double result;
    asm("fcos" : "=t"(result) : "0"(phase));
    return result;
}

void timeRuns(benchmark::State& state, const BenchScene& scene, SynthesisEngine& engine,
              const std::string& key) {
    ColourRamp ramp;
    HoloImage image;
    RunObserver quiet;
    for (auto _ : state) {
        CalculerHologramme(scene.fields, scene.points, ramp, image, quiet, engine);
        benchmark::DoNotOptimize(image.pixels().data());
    }
    state.counters["pixels"] = static_cast<double>(image.pixels().size());
    lastImages[key] = std::move(image);
}

void printZones() {
    std::printf("[");
    const char* separator = "\n";
    for (const BenchScene& s : benchScenes()) {
        if (!s.compared) continue;
        RunParameters p = lireParametres(s.fields);
        ZoneTable table = construireTableZones(p, s.points);
        std::printf("%s{\"name\": \"%s\", \"C\": %d, \"limit\": %s, \"phi0\": %.17g, "
                    "\"noirBlanc\": %s, \"colours\": [%d, %d], \"zones\": [",
                    separator, s.name.c_str(), p.C, p.limit ? "true" : "false", p.phi0,
                    s.fields.noirBlanc ? "true" : "false", s.fields.couleur1, s.fields.couleur2);
        for (size_t j = 0; j < table.size(); ++j)
            std::printf("%s[%d, %d, %lld, %.9g]", j ? ", " : "", table[j].CentreX, table[j].CentreY,
                        static_cast<long long>(table[j].Rayon2),
                        static_cast<double>(table[j].CoefPhase));
        std::printf("]}");
        separator = ",\n";
    }
    std::printf("\n]\n");
}

} // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--zones") == 0) {
            printZones();
            return 0;
        }
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;

    static CertifiedEngine certified(0);
    static ReferenceEngine coslLoop;          // holoCos: cosl
    static ReferenceEngine fcosLoop(&x87Cos); // the former x87 cosine
    struct Engine {
        const char* name;
        SynthesisEngine* engine;
        bool slow; // one timed run is enough
    };
    const Engine engines[] = {{"certified", &certified, false},
                              {"reference_fcos", &fcosLoop, true},
                              {"plain_loop_cosl", &coslLoop, true}};
    for (const BenchScene& scene : benchScenes())
        for (const Engine& e : engines) {
            if (!scene.compared && e.slow) continue;
            std::string key = scene.name + "/" + e.name;
            auto* b = benchmark::RegisterBenchmark(key.c_str(),
                                                   [&scene, e, key](benchmark::State& state) {
                                                       timeRuns(state, scene, *e.engine, key);
                                                   });
            // Other processes share the two cores: each case is repeated and
            // its best time ("_min") is the one to compare.
            b->UseRealTime()->Unit(benchmark::kMillisecond)->DisplayAggregatesOnly(true);
            b->ComputeStatistics("min", [](const std::vector<double>& v) {
                return *std::min_element(v.begin(), v.end());
            });
            if (e.slow && scene.fields.coteHolo != "300")
                b->Iterations(1)->Repetitions(2);
            else
                b->MinTime(0.5)->Repetitions(5);
        }
    benchmark::RunSpecifiedBenchmarks();

    int status = 0;
    for (const BenchScene& scene : benchScenes()) {
        auto r = lastImages.find(scene.name + "/plain_loop_cosl");
        if (r == lastImages.end()) continue;
        auto e = lastImages.find(scene.name + "/certified");
        if (e == lastImages.end()) continue;
        bool same = e->second == r->second;
        std::printf("%s: certified engine image %s the reference image\n", scene.name.c_str(),
                    same ? "equals" : "DIFFERS FROM");
        if (!same) status = 1;
    }
    benchmark::Shutdown();
    return status;
}
