#pragma once
// Checks of a mesh file's structure, made before the mesh library reads it.
// That library quietly makes up what a damaged file lacks (zeros for missing
// vertices or values, the last vertex for an index out of range, a default
// for an unknown PLY type), misreads an ASCII PLY that does not keep one
// element a line, and loops forever on a PLY header that never ends. These
// checks refuse such files with a French message saying what is wrong, so
// that whatever passes them is read as written.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace frangeur {

enum class MeshFormat { Obj, Stl, Ply, Off };

// What a file that passed its check declares, to be compared with what the
// library read: the number of vertices, when the format states it.
struct MeshDeclared {
    std::optional<uint64_t> vertices;
};

// Each throws the Error naming the file when the bytes are not a sound file
// of its format. The bytes are the whole, non-empty file.
MeshDeclared checkMeshFile(MeshFormat format, std::string_view bytes, const std::string& name);

MeshDeclared checkStl(std::string_view bytes, const std::string& name);
MeshDeclared checkPly(std::string_view bytes, const std::string& name);
MeshDeclared checkOff(std::string_view bytes, const std::string& name);

// Text with no control characters but white space (an OBJ file, an ASCII STL).
bool isPlainText(std::string_view bytes);

} // namespace frangeur
