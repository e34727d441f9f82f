// Feeds each input to the mesh readers, its first byte choosing the format
// (its two low bits), a stop after some reports of the progress (the next
// three) and a memory budget (the top three: 0 for the usual one), then
// samples and places what was read. What must hold whatever the bytes: an
// error names the file, a stop ends the read only when asked for, a smaller
// budget refuses or gives the very model the usual one gives, and a model
// read is sound.

#include "models/ModelFile.h"
#include "models/ModelImport.h"

#include <cmath>
#include <cstdlib>

using namespace frangeur;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

bool same(const Model& a, const Model& b) {
    return a.points == b.points && a.edges == b.edges && a.triangles == b.triangles &&
           a.distinctPoints == b.distinctPoints;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const ModelFormat formats[] = {ModelFormat::Obj, ModelFormat::Stl, ModelFormat::Ply,
                                   ModelFormat::Off};
    const ModelFormat format = formats[data[0] % 4];
    const int stopAfter = (data[0] >> 2) & 7; // 0: never
    const int budgetChoice = data[0] >> 5;
    const uint64_t budget =
        budgetChoice == 0 ? kModelMemoryBudget : uint64_t(512) << (2 * budgetChoice);
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    int reports = 0;
    double last = 0;
    const ReadProgress progress = [&](double done) {
        check(done >= last && done <= 1);
        last = done;
        return stopAfter == 0 || ++reports < stopAfter;
    };
    Model model;
    try {
        model = readModelBytes(format, bytes, "modele", progress, budget);
    } catch (const ImportCancelled&) {
        check(stopAfter > 0 && reports == stopAfter);
        return 0;
    } catch (const Error& e) {
        check(std::string(e.what()).find("« modele »") != std::string::npos);
        return 0;
    }
    if (budgetChoice != 0) check(same(model, readModelBytes(format, bytes, "modele")));
    const size_t n = model.points.size();
    check(n > 0);
    for (const ModelPoint& p : model.points)
        check(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    for (const auto& [a, b] : model.edges)
        check(a < n && b < n && a != b);
    for (const auto& t : model.triangles)
        for (uint32_t i : t)
            check(i < n);
    check(model.edgeLengthSums.size() == model.edges.size() + 1);
    check(model.triangleAreaSums.size() == model.triangles.size() + 1);
    for (size_t i = 0; i < model.distinctPoints.size(); ++i)
        check(model.distinctPoints[i] < n &&
              (i == 0 || model.distinctPoints[i] > model.distinctPoints[i - 1]));
    for (SamplingMode mode : {SamplingMode::Vertices, SamplingMode::Edges, SamplingMode::Surface})
        for (int32_t sizePercent : {100, 300}) {
            ImportSettings settings;
            settings.sampling = mode;
            settings.maxPoints = 50;
            settings.sizePercent = sizePercent;
            check(sampleCount(model, settings.samplingSettings()) <= 50);
            const PlacedPoints placed = placedModelPoints(model, settings);
            check(placed.points.size() + placed.outside <= 50);
            check(sizePercent > 100 || placed.outside == 0);
            for (const THoloObj& p : placed.points)
                check(p.X <= 200 && p.Y <= 200 && p.Z <= 200);
        }
    return 0;
}
