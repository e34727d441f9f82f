/*
 * Checks run on a whole file's bytes before a mesh is read. Each format's check either returns
 * what the file declares or throws a fileError naming it, and OBJ gets only the plain-text test.
 */
#include "models/MeshChecks.h"

#include "models/ModelData.h"

#include <cstring>

namespace frangeur {

// Bytes at or above 0x80 pass, so UTF-8 text is accepted; an empty view passes too.
bool isPlainText(std::string_view bytes) {
    for (char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if ((u < 0x20 && c != '\t' && c != '\n' && c != '\v' && c != '\f' && c != '\r') ||
            u == 0x7F)
            return false;
    }
    return true;
}

// A binary STL is an 80-byte header, a 32-bit triangle count and 50 bytes a
// triangle; anything else must be an ASCII STL.
MeshDeclared checkStl(std::string_view bytes, const std::string& name) {
    constexpr uint64_t kHeader = 84;
    constexpr uint64_t kTriangle = 50;
    uint32_t triangles = 0;
    if (bytes.size() >= kHeader) {
        std::memcpy(&triangles, bytes.data() + 80, 4); // little-endian, as on this machine
        // Example: a count of 2 needs exactly 84 + 2 × 50 = 184 bytes and declares 6 vertices. The
        // size test comes first, so a binary file whose header starts with "solid" is still taken
        // as binary.
        if (kHeader + kTriangle * triangles == bytes.size())
            return {3 * static_cast<uint64_t>(triangles)};
    }
    std::string_view start = bytes.substr(0, 512);
    start.remove_prefix(std::min(start.find_first_not_of(" \t\r\n"), start.size()));
    if (start.starts_with("solid") && isPlainText(bytes)) return {};
    // A file under 84 bytes, or with fewer bytes than its count needs, is truncated; one with more
    // is damaged.
    if (bytes.size() < kHeader || kHeader + kTriangle * triangles > bytes.size())
        throw fileError(name, "est tronqué");
    throw fileError(name, "est endommagé : sa taille ne correspond pas à ses " +
                              std::to_string(triangles) + " triangles");
}

MeshDeclared checkMeshFile(MeshFormat format, std::string_view bytes, const std::string& name) {
    switch (format) {
    case MeshFormat::Stl:
        return checkStl(bytes, name);
    case MeshFormat::Ply:
        return checkPly(bytes, name);
    case MeshFormat::Off:
        return checkOff(bytes, name);
    case MeshFormat::Obj:
        if (!isPlainText(bytes)) throw fileError(name, "n'est pas un fichier OBJ (pas du texte)");
        return {};
    }
    return {};
}

} // namespace frangeur
