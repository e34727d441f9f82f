#include "models/ModelImport.h"

#include "models/ModelFile.h"

namespace frangeur {

std::vector<THoloObj> modelPoints(const Model& model, const ImportSettings& settings) {
    const Placement placement(model.bounds, settings.turns, settings.sizePercent);
    return placePoints(samplePoints(model, settings.samplingSettings()), placement, settings.merge);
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
