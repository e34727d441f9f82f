/*
 * Turns a read Model into grid points. A Placement built from its bounds, turns and size percent
 * places the sampled points. importPoints refuses more than kMaxPoints, and pointsToAdd drops
 * those already in the scene.
 */
#include "models/ModelImport.h"

#include "models/ModelFile.h"

namespace frangeur {

PlacedPoints placedModelPoints(const Model& model, const ImportSettings& settings) {
    const Placement placement(model.bounds, settings.turns, settings.sizePercent);
    return placePoints(samplePoints(model, settings.samplingSettings()), placement, settings.merge);
}

std::vector<THoloObj> modelPoints(const Model& model, const ImportSettings& settings) {
    return placedModelPoints(model, settings).points;
}

std::vector<THoloObj> pointsToAdd(const std::vector<THoloObj>& scene,
                                  std::vector<THoloObj> imported, bool merge) {
    if (!merge) return imported;
    constexpr size_t side = 256;
    // One flag per cell of a 256-cube, 16,777,216 in all, so each of X, Y and Z must be below 256.
    // Example: (1, 2, 3) is cell (1 × 256 + 2) × 256 + 3 = 66051.
    std::vector<bool> taken(side * side * side);
    auto at = [](const THoloObj& p) { return (size_t(p.X) * side + p.Y) * side + p.Z; };
    for (const THoloObj& p : scene)
        taken[at(p)] = true;
    // Only points already in the scene are dropped; repeats within the import stay.
    std::erase_if(imported, [&](const THoloObj& p) { return taken[at(p)]; });
    return imported;
}

std::vector<THoloObj> importPoints(const Model& model, const ImportSettings& settings) {
    std::vector<THoloObj> points = modelPoints(model, settings);
    if (points.size() > kMaxPoints)
        throw Error("L'import de « " + model.name + " » donnerait " +
                    std::to_string(points.size()) + " points, plus que les " +
                    std::to_string(kMaxPoints) +
                    " qu'un projet peut contenir : réduisez le nombre de points");
    return points;
}

std::vector<THoloObj> importModelFile(const std::filesystem::path& file,
                                      const ImportSettings& settings,
                                      const ReadProgress& progress) {
    return importPoints(readModelFile(file, progress), settings);
}

} // namespace frangeur
