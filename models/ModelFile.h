#pragma once
// Reading a model file into memory, the reader chosen by the name's
// extension, whatever its case: ".obj", ".stl", ".ply", ".off" are meshes
// (or point clouds, for PLY and OBJ files without faces) read as MeshFile.h
// says; ".xyz", ".csv", ".txt" are plain point clouds (PointCloudText.h).
//
// Only a regular file is read: a folder, a named pipe, a socket or a device
// is refused before anything is read from it (a pipe would wait for a
// writer for ever). The file is read a chunk at a time, never whole, and
// the model within kModelMemoryBudget; a stop (the progress answering false)
// ends the read within milliseconds with ImportCancelled.
//
// Every failure is an Error naming the file; nothing is returned then. A
// machine that runs short of memory says so (« … est trop grand pour la
// mémoire disponible »), never that the file is damaged.
//
// A point cloud is its points in file order: the vertices of a PLY, the
// points of an OBJ's "p" elements (every vertex when it has no element).
// A mesh is its distinct vertex positions in the order they first come (an
// OBJ's that its elements use), each undirected edge of its elements once
// (a polygon's sides, not the diagonals of its triangles) and its polygons
// cut into triangles (PolygonTriangles.h).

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

// A larger mesh file is refused: even kept within the memory budget, it
// would take minutes to read.
inline constexpr uint64_t kMaxMeshFileBytes = uint64_t(512) << 20;

Model readModelFile(const std::filesystem::path& file, const ReadProgress& progress = {},
                    uint64_t memoryBudget = kModelMemoryBudget);

// The same on bytes already in memory; `name` stands for the file in messages.
Model readModelBytes(ModelFormat format, std::string_view bytes, const std::string& name,
                     const ReadProgress& progress = {}, uint64_t memoryBudget = kModelMemoryBudget);

} // namespace frangeur
