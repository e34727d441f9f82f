#pragma once
// Reading a model file into memory, the reader chosen by the name's
// extension, whatever its case: ".obj", ".stl", ".ply", ".off" are meshes
// (or point clouds, for PLY and OBJ files without faces) read as MeshFile.h
// says; ".xyz", ".csv", ".txt" are plain point clouds (PointCloudText.h).
// Every failure is an Error naming the file; nothing is returned then.

#include "models/ModelData.h"

#include <filesystem>
#include <optional>
#include <string_view>

namespace frangeur {

enum class ModelFormat { Obj, Stl, Ply, Off, PointText };

std::optional<ModelFormat> modelFormatOf(const std::filesystem::path& name);
inline bool isModelFile(const std::filesystem::path& name) {
    return modelFormatOf(name).has_value();
}

// The extensions above, for messages and file dialogs.
inline constexpr const char* kModelExtensions = ".obj, .stl, .ply, .off, .xyz, .csv, .txt";

// A mesh file is read whole into memory, and the mesh library needs several
// times its size: a larger one is refused.
inline constexpr uint64_t kMaxMeshFileBytes = uint64_t(512) << 20;

Model readModelFile(const std::filesystem::path& file, const ReadProgress& progress = {});

// The same on bytes already in memory; `name` stands for the file in messages.
Model readModelBytes(ModelFormat format, std::string_view bytes, const std::string& name);

} // namespace frangeur
