// Feeds each input, its first byte choosing the format, to the checks and the
// mesh library, then samples and places what was read. The mesh library is
// the system's, not instrumented: this run looks for crashes, hangs and
// broken models, not for the library's own leaks on damaged files.

#include "models/ModelFile.h"
#include "models/ModelImport.h"

#include <cmath>
#include <cstdlib>

using namespace frangeur;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const ModelFormat formats[] = {ModelFormat::Obj, ModelFormat::Stl, ModelFormat::Ply,
                                   ModelFormat::Off};
    const ModelFormat format = formats[data[0] % 4];
    const std::string_view bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    Model model;
    try {
        model = readModelBytes(format, bytes, "modele");
    } catch (const Error& e) {
        check(std::string(e.what()).find("« modele »") != std::string::npos);
        return 0;
    }
    const size_t n = model.points.size();
    check(n > 0);
    for (const ModelPoint& p : model.points)
        check(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    for (const auto& [a, b] : model.edges)
        check(a < n && b < n && a != b);
    for (const auto& t : model.triangles)
        for (uint32_t i : t)
            check(i < n);
    for (SamplingMode mode : {SamplingMode::Vertices, SamplingMode::Edges, SamplingMode::Surface}) {
        ImportSettings settings;
        settings.sampling = mode;
        settings.maxPoints = 50;
        check(sampleCount(model, settings.samplingSettings()) <= 50);
        for (const THoloObj& p : modelPoints(model, settings))
            check(p.X <= 200 && p.Y <= 200 && p.Z <= 200);
    }
    return 0;
}
