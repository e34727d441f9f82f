#pragma once
// Meshes (OBJ, STL, PLY, OFF), read a chunk at a time by readers of our own,
// which keep only what the model needs (MeshBuilder.h), within the read's
// memory budget, and let a stop end the read at any moment: a mesh library
// holds the whole file and many times its size, and hears of a stop only
// between its stages.
//
// Each refuses a file that is not sound, with a French message that names
// it and, for text, the line: nothing is made up for what a file lacks.
//
// - OBJ: "v" lines (x y z, anything after ignored), "f" (a polygon), "l" (a
//   line through its corners) and "p" (points) by vertex numbers from 1, or
//   from -1 for the last vertex read so far, "v/vt/vn" taken for "v"; an
//   element names only vertices read before it. Other lines (texture
//   coordinates, normals, groups, materials) are skipped; "#" starts a
//   comment.
// - STL: binary when its size is the 84 bytes of header and count and 50
//   bytes a triangle, else text ("solid", "facet", "outer loop", "vertex",
//   "endloop", "endfacet", "endsolid"; a facet of more than three vertices
//   is a polygon).
// - PLY: text or binary in either byte order; the header's "format",
//   "element" and "property" lines are checked, its other lines are
//   comments. The "vertex" element's x, y and z and the "face" element's
//   "vertex_indices" (or "vertex_index") are read, every other value is
//   walked over. One element a line in a text body.
// - OFF: "OFF" (with ST, C or N before it), the counts, one vertex a line
//   (three numbers, anything after ignored), one face a line (its number of
//   corners, then the corners, from 0).

#include "models/ModelData.h"
#include "models/ModelSource.h"

namespace frangeur {

enum class MeshFormat { Obj, Stl, Ply, Off };

Model readMesh(MeshFormat format, ModelSource& source, MemoryBudget& budget);

Model readObj(ModelSource& source, MemoryBudget& budget);
Model readStl(ModelSource& source, MemoryBudget& budget);
Model readPly(ModelSource& source, MemoryBudget& budget);
Model readOff(ModelSource& source, MemoryBudget& budget);

} // namespace frangeur
