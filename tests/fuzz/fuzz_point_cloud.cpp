// Feeds each input to the point-cloud reader and checks what must hold
// whatever the bytes: an error names the file; points read are finite, and
// written back one a line with every digit they read back the same; a
// budget below what the read took refuses the file.

#include "models/PointCloudText.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

using namespace frangeur;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

std::vector<ModelPoint> read(const std::string& text, uint64_t limit, uint64_t* used = nullptr) {
    ModelSource source(text, "nuage.xyz", {});
    MemoryBudget budget(limit, source.name());
    std::vector<ModelPoint> points = readPointCloudText(source, budget);
    if (used) *used = budget.used();
    return points;
}

void put(std::string& out, double value, char after) {
    char buffer[64];
    auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    check(ec == std::errc());
    out.append(buffer, end);
    out += after;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<ModelPoint> points;
    uint64_t used = 0;
    try {
        points = read(text, kModelMemoryBudget, &used);
    } catch (const Error& e) {
        check(std::string(e.what()).starts_with("Le fichier « nuage.xyz »"));
        return 0;
    }
    check(!points.empty());
    check(used >= points.size() * sizeof(ModelPoint));
    try {
        read(text, used - 1);
        check(false);
    } catch (const Error& e) {
        check(std::string(e.what()).starts_with("Le fichier « nuage.xyz » est trop grand"));
    }
    std::string again;
    for (const ModelPoint& p : points) {
        check(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        put(again, p.x, ' ');
        put(again, p.y, ' ');
        put(again, p.z, '\n');
    }
    check(read(again, kModelMemoryBudget) == points);
    check(read(text, kModelMemoryBudget) == points);
    return 0;
}
