#pragma once
// Meshes (OBJ, STL, PLY, OFF) read with the mesh library, after the check of
// MeshChecks.h. The library sees the bytes only: it opens no other file (an
// OBJ's material library is not read).
//
// A file whose faces all have fewer than two vertices (a PLY or OBJ point
// cloud) gives a point cloud: all its vertices, in file order. Any other file
// gives a mesh: its distinct vertex positions in the order they first come,
// each undirected edge of its faces once (a polygon's sides, not the
// diagonals of its triangles) and its polygons cut into triangles
// (PolygonTriangles.h).

#include "models/MeshChecks.h"
#include "models/ModelData.h"

#include <string>
#include <string_view>

namespace frangeur {

Model readMeshBytes(MeshFormat format, std::string_view bytes, const std::string& name,
                    const ReadProgress& progress = {});

} // namespace frangeur
