#include "models/MeshFile.h"

#include "models/PolygonTriangles.h"

#include <assimp/IOSystem.hpp>
#include <assimp/Importer.hpp>
#include <assimp/ProgressHandler.hpp>
#include <assimp/scene.h>

#include <cmath>
#include <cstring>
#include <new>
#include <unordered_map>
#include <unordered_set>

namespace frangeur {

namespace {

const char* hintOf(MeshFormat format) {
    switch (format) {
    case MeshFormat::Obj:
        return "obj";
    case MeshFormat::Stl:
        return "stl";
    case MeshFormat::Ply:
        return "ply";
    case MeshFormat::Off:
        return "off";
    }
    return "";
}

std::string formatName(MeshFormat format) {
    std::string hint = hintOf(format);
    for (char& c : hint)
        c = static_cast<char>(c - 'a' + 'A');
    return hint;
}

// Serves no file at all: the bytes given to the library are all it reads.
class NoFiles : public Assimp::IOSystem {
  public:
    bool Exists(const char*) const override { return false; }
    char getOsSeparator() const override { return '/'; }
    Assimp::IOStream* Open(const char*, const char*) override { return nullptr; }
    void Close(Assimp::IOStream*) override {}
};

class Progress : public Assimp::ProgressHandler {
  public:
    Progress(const ReadProgress& progress, bool& cancelled)
        : progress_(progress), cancelled_(cancelled) {}
    bool Update(float percentage) override {
        if (progress_ && percentage >= 0 && !progress_(std::min(1.0f, percentage)))
            cancelled_ = true;
        return !cancelled_;
    }

  private:
    const ReadProgress& progress_;
    bool& cancelled_;
};

// A vertex position, -0 and +0 alike, as a key for merging equal vertices.
struct Position {
    float x, y, z;
    bool operator==(const Position& o) const { return x == o.x && y == o.y && z == o.z; }
};
struct PositionHash {
    size_t operator()(const Position& p) const {
        uint32_t b[3];
        const float v[3] = {p.x == 0 ? 0.0f : p.x, p.y == 0 ? 0.0f : p.y, p.z == 0 ? 0.0f : p.z};
        std::memcpy(b, v, sizeof b);
        uint64_t h = b[0];
        h = h * 0x9E3779B97F4A7C15ull ^ b[1];
        h = h * 0x9E3779B97F4A7C15ull ^ b[2];
        return static_cast<size_t>(h ^ (h >> 29));
    }
};

class MeshReader {
  public:
    MeshReader(MeshFormat format, const std::string& name) : format_(format), name_(name) {}

    Model read(std::string_view bytes, const ReadProgress& progress) {
        const MeshDeclared declared = checkMeshFile(format_, bytes, name_);
        bool cancelled = false;
        Assimp::Importer importer;
        importer.SetIOHandler(new NoFiles);
        importer.SetProgressHandler(new Progress(progress, cancelled));
        const aiScene* scene = nullptr;
        try {
            scene = importer.ReadFileFromMemory(bytes.data(), bytes.size(), 0, hintOf(format_));
        } catch (const std::bad_alloc&) {
            throw fileError(name_, "est trop grand pour la mémoire disponible");
        } catch (const std::exception& e) {
            throw damaged(e.what());
        } catch (...) {
            throw damaged("");
        }
        if (cancelled) throw ImportCancelled();
        if (!scene) throw damaged(importer.GetErrorString());
        if (scene->mFlags & AI_SCENE_FLAGS_INCOMPLETE) throw damaged("scène incomplète");

        if (scene->mNumMeshes > 0 && !scene->mMeshes) throw damaged("");
        uint64_t total = 0;
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
            if (!scene->mMeshes[m]) throw damaged("");
            total += scene->mMeshes[m]->mNumVertices;
        }
        if (total > kMaxModelPoints)
            throw fileError(name_,
                            "contient plus de " + std::to_string(kMaxModelPoints) + " sommets");
        if (declared.vertices && *declared.vertices != total)
            throw fileError(name_, "n'a pas pu être lu en entier (" + std::to_string(total) +
                                       " sommets lus sur " + std::to_string(*declared.vertices) +
                                       ")");

        Model model;
        model.name = name_;
        const bool mesh = checkAndFindLines(scene);
        if (!mesh) {
            for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
                const aiMesh* part = scene->mMeshes[m];
                for (unsigned v = 0; v < part->mNumVertices; ++v)
                    model.points.push_back(
                        {part->mVertices[v].x, part->mVertices[v].y, part->mVertices[v].z});
            }
        } else {
            weldVertices(scene, model);
            collectFaces(scene, model);
        }
        finishModel(model);
        return model;
    }

  private:
    // The library's own words, on one line and not too long, as a detail.
    Error damaged(std::string detail) const {
        constexpr size_t kDetail = 100;
        for (char& c : detail) {
            const auto u = static_cast<unsigned char>(c);
            if (u < 0x20) c = ' ';
            if (u >= 0x7F) c = '?'; // bytes of the file, maybe half a character
        }
        if (detail.size() > kDetail) detail = detail.substr(0, kDetail) + "…";
        std::string what =
            "est endommagé ou n'est pas un fichier " + formatName(format_) + " valide";
        if (!detail.empty()) what += " (" + detail + ")";
        return fileError(name_, what);
    }

    // Checks every coordinate and index; true when some face has two
    // vertices or more, so that the file is a mesh and not a point cloud.
    bool checkAndFindLines(const aiScene* scene) const {
        bool lines = false;
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
            const aiMesh* part = scene->mMeshes[m];
            if (part->mNumVertices > 0 && !part->mVertices) throw damaged("");
            for (unsigned v = 0; v < part->mNumVertices; ++v) {
                const aiVector3D& p = part->mVertices[v];
                if (!std::isfinite(p.x) || !std::isfinite(p.y) || !std::isfinite(p.z))
                    throw fileError(name_, "contient des coordonnées qui ne sont pas des nombres");
            }
            checkFaces(part);
            for (unsigned f = 0; f < part->mNumFaces; ++f)
                lines = lines || part->mFaces[f].mNumIndices >= 2;
        }
        return lines;
    }

    void checkFaces(const aiMesh* part) const {
        if (part->mNumFaces > 0 && !part->mFaces) throw damaged("");
        for (unsigned f = 0; f < part->mNumFaces; ++f) {
            const aiFace& face = part->mFaces[f];
            if (face.mNumIndices > 0 && !face.mIndices) throw damaged("");
            for (unsigned i = 0; i < face.mNumIndices; ++i)
                if (face.mIndices[i] >= part->mNumVertices)
                    throw fileError(name_, "contient une face qui désigne un sommet absent");
        }
    }

    void weldVertices(const aiScene* scene, Model& model) {
        std::unordered_map<Position, uint32_t, PositionHash> index;
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
            const aiMesh* part = scene->mMeshes[m];
            std::vector<uint32_t>& remap = remaps_.emplace_back(part->mNumVertices);
            for (unsigned v = 0; v < part->mNumVertices; ++v) {
                const aiVector3D& p = part->mVertices[v];
                auto [it, added] =
                    index.try_emplace({p.x, p.y, p.z}, static_cast<uint32_t>(model.points.size()));
                if (added) model.points.push_back({p.x, p.y, p.z});
                remap[v] = it->second;
            }
        }
    }

    // Each undirected edge once, from the polygons' sides and the lines, and
    // the polygons cut into triangles.
    void collectFaces(const aiScene* scene, Model& model) const {
        std::unordered_set<uint64_t> seen;
        auto add = [&](uint32_t a, uint32_t b) {
            if (a == b) return;
            const uint64_t key = uint64_t(std::min(a, b)) << 32 | std::max(a, b);
            if (seen.insert(key).second) model.edges.push_back({a, b});
        };
        std::vector<uint32_t> polygon;
        for (unsigned m = 0; m < scene->mNumMeshes; ++m) {
            const aiMesh* part = scene->mMeshes[m];
            const std::vector<uint32_t>& remap = remaps_[m];
            for (unsigned f = 0; f < part->mNumFaces; ++f) {
                const aiFace& face = part->mFaces[f];
                polygon.clear();
                for (unsigned i = 0; i < face.mNumIndices; ++i)
                    polygon.push_back(remap[face.mIndices[i]]);
                const size_t n = polygon.size();
                if (n == 2) add(polygon[0], polygon[1]);
                if (n < 3) continue;
                for (size_t i = 0; i < n; ++i)
                    add(polygon[i], polygon[(i + 1) % n]);
                cutPolygon(model.points, polygon, model.triangles);
            }
        }
    }

    MeshFormat format_;
    const std::string& name_;
    std::vector<std::vector<uint32_t>> remaps_; // each mesh's vertices to the model's points
};

} // namespace

Model readMeshBytes(MeshFormat format, std::string_view bytes, const std::string& name,
                    const ReadProgress& progress) {
    return MeshReader(format, name).read(bytes, progress);
}

} // namespace frangeur
