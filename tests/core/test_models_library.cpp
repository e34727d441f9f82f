// Our readers against the mesh library the program used to read meshes
// with: on well-formed files of every format, both find the same vertex
// positions and the same polygon sides. The library stays the reference;
// the program reads with its own readers for their bounded memory, prompt
// stops and French messages.

#include "models/ModelFile.h"
#include "tests/core/models_test_support.h"

#include <assimp/Importer.hpp>
#include <assimp/scene.h>

#include <set>

using namespace frangeur;
using namespace frangeur::test;

namespace {

using Position = std::array<float, 3>;
using Side = std::pair<Position, Position>;

// Compares the program's model readers with the Assimp importer on random meshes written as OBJ,
// OFF, PLY in ASCII and both binary byte orders, and STL in binary and ASCII. Both results are
// reduced to a Geometry: the set of distinct vertex positions and the set of undirected sides
// between them, so vertex order and repeated vertices do not matter. Six seeds each build a grid
// mesh of triangles and quads; for every format, both readers get the same bytes and must agree
// exactly on both sets.
Side side(const Position& a, const Position& b) {
    return a < b ? Side{a, b} : Side{b, a};
}

// Sets ignore order and duplicates; float positions let both readers' values compare exactly.
struct Geometry {
    std::set<Position> positions;
    std::set<Side> sides;
};

// Each edge of the Model is a pair of indices into model.points, whose coordinates are narrowed to
// float.
Geometry ours(const Model& model) {
    Geometry g;
    auto at = [&](uint32_t i) {
        const ModelPoint& p = model.points[i];
        return Position{float(p.x), float(p.y), float(p.z)};
    };
    for (uint32_t i = 0; i < model.points.size(); ++i)
        g.positions.insert(at(i));
    for (const auto& [a, b] : model.edges)
        g.sides.insert(side(at(a), at(b)));
    return g;
}

Geometry library(const std::string& bytes, const char* hint) {
    Assimp::Importer importer;
    // No post-processing flags are passed, and the hint names the format because there is no file
    // name to go by.
    const aiScene* scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, hint);
    Geometry g;
    // A failed read records a failure and returns an empty Geometry, which the test's size check
    // then rejects.
    if (!scene) {
        ADD_FAILURE() << importer.GetErrorString();
        return g;
    }
    for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
        const aiMesh* mesh = scene->mMeshes[m];
        auto at = [&](unsigned i) {
            const aiVector3D& v = mesh->mVertices[i];
            return Position{v.x, v.y, v.z};
        };
        for (unsigned v = 0; v < mesh->mNumVertices; ++v)
            g.positions.insert(at(v));
        for (unsigned f = 0; f < mesh->mNumFaces; ++f) {
            const aiFace& face = mesh->mFaces[f];
            // Faces of fewer than two indices add nothing; a two-index face is a line, counted
            // once, and a side between equal positions is left out.
            for (unsigned i = 0; i < face.mNumIndices && face.mNumIndices >= 2; ++i) {
                const Position a = at(face.mIndices[i]);
                const Position b = at(face.mIndices[(i + 1) % face.mNumIndices]);
                if (a != b && (face.mNumIndices > 2 || i == 0)) g.sides.insert(side(a, b));
            }
        }
    }
    return g;
}

// A random mesh: vertices on a grid of eighths (exact in every format),
// triangles and convex quads over them.
struct Mesh {
    std::vector<Position> vertices;
    // Zero-based indices into vertices, three or four per face.
    std::vector<std::vector<int>> faces;
};

Mesh randomMesh(unsigned seed) {
    std::mt19937 random(seed);
    Mesh mesh;
    // Between 6 and 15 rows and columns.
    const int rows = 6 + int(random() % 10), columns = 6 + int(random() % 10);
    for (int i = 0; i < rows; ++i)
        for (int j = 0; j < columns; ++j)
            mesh.vertices.push_back({float(i), float(j), float(int(random() % 64) - 32) / 8.0f});
    for (int i = 0; i + 1 < rows; ++i)
        for (int j = 0; j + 1 < columns; ++j) {
            // Corners of the cell: a at (i, j), b one column on, c one row on, d diagonally
            // opposite a.
            const int a = i * columns + j, b = a + 1, c = a + columns, d = c + 1;
            // About one cell in three becomes the quad a b d c; of the rest, about three in four
            // become two triangles along a-d and the others stay empty.
            if (random() % 3 == 0)
                mesh.faces.push_back({a, b, d, c});
            else if (random() % 4 != 0) {
                mesh.faces.push_back({a, b, d});
                mesh.faces.push_back({a, d, c});
            }
        }
    return mesh;
}

std::string text(float v) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.3f", double(v));
    return buffer;
}

std::string obj(const Mesh& m) {
    std::string out = "# essai\no essai\n";
    for (const Position& v : m.vertices)
        out += "v " + text(v[0]) + " " + text(v[1]) + " " + text(v[2]) + "\n";
    for (const auto& f : m.faces) {
        out += "f";
        for (int i : f)
            out += " " + std::to_string(i + 1) + "//1";
        out += "\n";
    }
    return out + "vn 0 0 1\n";
}

std::string off(const Mesh& m) {
    std::string out =
        "OFF\n" + std::to_string(m.vertices.size()) + " " + std::to_string(m.faces.size()) + " 0\n";
    for (const Position& v : m.vertices)
        out += text(v[0]) + " " + text(v[1]) + " " + text(v[2]) + "\n";
    for (const auto& f : m.faces) {
        out += std::to_string(f.size());
        for (int i : f)
            out += " " + std::to_string(i);
        out += "\n";
    }
    return out;
}

std::string ply(const Mesh& m, const char* format) {
    // Each vertex also carries a uchar red property, which the readers must read past after x, y
    // and z.
    std::string out = std::string("ply\nformat ") + format +
                      " 1.0\ncomment essai\nelement vertex " + std::to_string(m.vertices.size()) +
                      "\nproperty float x\nproperty float y\nproperty float z\nproperty uchar "
                      "red\nelement face " +
                      std::to_string(m.faces.size()) +
                      "\nproperty list uchar int vertex_indices\nend_header\n";
    const bool ascii = std::string(format) == "ascii";
    const bool big = std::string(format) == "binary_big_endian";
    for (const Position& v : m.vertices) {
        if (ascii) {
            out += text(v[0]) + " " + text(v[1]) + " " + text(v[2]) + " 7\n";
            continue;
        }
        // Binary vertices: three floats in the chosen byte order, then the red byte.
        for (float c : v)
            append(out, c, big);
        append(out, uint8_t(7));
    }
    for (const auto& f : m.faces) {
        if (ascii) {
            out += std::to_string(f.size());
            for (int i : f)
                out += " " + std::to_string(i);
            out += "\n";
            continue;
        }
        // Faces: a count byte, then that many int32 indices.
        append(out, uint8_t(f.size()));
        for (int i : f)
            append(out, int32_t(i), big);
    }
    return out;
}

std::vector<Triangle> triangles(const Mesh& m) {
    std::vector<Triangle> result;
    for (const auto& f : m.faces)
        for (size_t k = 1; k + 1 < f.size(); ++k) {
            Triangle t;
            const int corners[3] = {f[0], f[k], f[k + 1]};
            for (int c = 0; c < 3; ++c)
                for (int x = 0; x < 3; ++x)
                    t[size_t(3 * c + x)] = m.vertices[size_t(corners[c])][size_t(x)];
            result.push_back(t);
        }
    return result;
}

TEST(ModelsAndTheLibrary, EveryFormatGivesTheSamePositionsAndSides) {
    for (unsigned seed = 1; seed <= 6; ++seed) {
        const Mesh mesh = randomMesh(seed);
        const struct {
            const char* name;
            ModelFormat format;
            const char* hint;
            std::string bytes;
        } cases[] = {
            {"essai.obj", ModelFormat::Obj, "obj", obj(mesh)},
            {"essai.off", ModelFormat::Off, "off", off(mesh)},
            {"texte.ply", ModelFormat::Ply, "ply", ply(mesh, "ascii")},
            {"petit.ply", ModelFormat::Ply, "ply", ply(mesh, "binary_little_endian")},
            {"gros.ply", ModelFormat::Ply, "ply", ply(mesh, "binary_big_endian")},
            {"binaire.stl", ModelFormat::Stl, "stl", binaryStl(triangles(mesh))},
            {"texte.stl", ModelFormat::Stl, "stl", asciiStl(triangles(mesh))},
        };
        for (const auto& c : cases) {
            SCOPED_TRACE(::testing::Message() << c.name << " " << seed);
            // Our reader gets the format from the table, the library only its hint; both read the
            // same bytes.
            const Geometry mine = ours(readModelBytes(c.format, c.bytes, c.name));
            const Geometry reference = library(c.bytes, c.hint);
            // More than 40 sides shows that the reference read a real mesh, so two empty sets
            // cannot pass.
            ASSERT_GT(reference.sides.size(), 40u);
            EXPECT_EQ(mine.positions, reference.positions);
            EXPECT_EQ(mine.sides, reference.sides);
        }
    }
}

} // namespace
