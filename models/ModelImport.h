#pragma once
// Importing a model as grid points: read (ModelFile.h), sample
// (ModelSampling.h), place (ModelPlacement.h).
//
// A window reads the file once with readModelFile, off the window's thread for
// a large file, with a ReadProgress that reports and can stop the read. Each
// change of the settings then calls modelPoints on the model in memory: its
// cost grows with the maximum number of points and only with the logarithm
// of the mesh's size, so that the preview and the count (its size) follow the
// settings live; sampleCount gives the count before merging without
// computing any point. Confirming calls importPoints, which refuses a result
// that a project could not hold.

#include "models/ModelData.h"
#include "models/ModelPlacement.h"
#include "models/ModelSampling.h"
#include "numbers/Limits.h"
#include "scene/HoloObj.h"

#include <filesystem>
#include <vector>

namespace frangeur {

struct ImportSettings {
    SamplingMode sampling = SamplingMode::Vertices;
    uint32_t maxPoints = kDefaultMaxPoints;
    QuarterTurns turns;
    int32_t sizePercent = 100;
    bool merge = true;

    SamplingSettings samplingSettings() const { return {sampling, maxPoints, merge}; }
};

// The grid points for the settings, however many, and how many were
// dropped outside the grid. Throws an Error when a setting is out of its
// range.
PlacedPoints placedModelPoints(const Model& model, const ImportSettings& settings);
// The points alone.
std::vector<THoloObj> modelPoints(const Model& model, const ImportSettings& settings);

// The same, refusing more than a project holds (kMaxPoints) with an Error.
std::vector<THoloObj> importPoints(const Model& model, const ImportSettings& settings);

// The imported points that join the scene's when added to them: with
// merging, those whose cell a point of the scene holds already are left
// out, as the import merges its own points; without, all of them.
std::vector<THoloObj> pointsToAdd(const std::vector<THoloObj>& scene,
                                  std::vector<THoloObj> imported, bool merge);

// Reads the file and imports its points in one step.
std::vector<THoloObj> importModelFile(const std::filesystem::path& file,
                                      const ImportSettings& settings,
                                      const ReadProgress& progress = {});

} // namespace frangeur
