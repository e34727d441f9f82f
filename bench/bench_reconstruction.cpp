// Timings of the reconstruction preview: the set-up for a hologram (its
// spectrum) and one update (the intensity at a new depth, and the screen
// image made of it), for sides 300, 1000 and 3000.

#include "synthesis/Reconstruction.h"
#include "synthesis/ReconstructionImages.h"
#include "synthesis/RunParameters.h"
#include "synthesis/Synthesis.h"

#include <benchmark/benchmark.h>

#include <map>

namespace {

using namespace frangeur;

// A black-and-white hologram of three points at three depths, made once per
// side.
const HoloImage& hologram(int32_t side) {
    static std::map<int32_t, HoloImage> made;
    auto found = made.find(side);
    if (found != made.end()) return found->second;
    SynthesisFields fields = SynthesisFields::defaults('.');
    fields.coteHolo = std::to_string(side);
    fields.noirBlanc = true;
    fields.epsilon = "40";
    const std::vector<THoloObj> points = {{60, 60, 0}, {140, 80, 100}, {90, 150, 200}};
    ReferenceEngine engine;
    return made.emplace(side, hologramOf(fields, points, engine)).first->second;
}

constexpr double kPitch = 0.0254 / 600;
constexpr double kLambda = 632.8e-9;

void BM_ReconstructionSetUp(benchmark::State& state) {
    const HoloImage& image = hologram(static_cast<int32_t>(state.range(0)));
    for (auto _ : state) {
        Reconstruction reconstruction(image, kPitch, kLambda);
        benchmark::DoNotOptimize(&reconstruction);
    }
}

// One move of the slider: the intensity at a new depth.
void BM_ReconstructionUpdate(benchmark::State& state) {
    Reconstruction reconstruction(hologram(static_cast<int32_t>(state.range(0))), kPitch, kLambda);
    double z = 1.0;
    for (auto _ : state) {
        std::vector<float> intensity = reconstruction.intensityAt(z);
        benchmark::DoNotOptimize(intensity.data());
        z += 0.001;
    }
}

// The screen image of an intensity, with its automatic contrast.
void BM_ReconstructionDisplay(benchmark::State& state) {
    Reconstruction reconstruction(hologram(static_cast<int32_t>(state.range(0))), kPitch, kLambda);
    std::vector<float> intensity = reconstruction.intensityAt(1.25);
    for (auto _ : state) {
        std::vector<uint8_t> shown = intensityToDisplay(intensity);
        benchmark::DoNotOptimize(shown.data());
    }
}

BENCHMARK(BM_ReconstructionSetUp)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ReconstructionUpdate)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_ReconstructionDisplay)
    ->Arg(300)
    ->Arg(1000)
    ->Arg(3000)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

BENCHMARK_MAIN();
