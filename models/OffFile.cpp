// OFF: see MeshFile.h. Comments and blank lines may come before the counts;
// blank lines may come between data lines.

#include "models/MeshBuilder.h"
#include "models/MeshFile.h"
#include "models/TextTokens.h"

namespace frangeur {

namespace {

constexpr size_t kMaxLine = 1 << 16;

// The shortest lines a vertex ("0 0 0") and a face ("1 0") can have.
constexpr uint64_t kShortestVertex = 6;
constexpr uint64_t kShortestFace = 4;

class OffReader {
  public:
    OffReader(ModelSource& source, MemoryBudget& budget) : source_(source), mesh_(source, budget) {}

    Model read() {
        if (!next(true)) throw source_.error("ne contient aucun point");
        // "OFF", optionally with the letters of texture coordinates, colours
        // and normals; the counts may follow on the same line.
        std::string_view keyword = w_[0];
        if (keyword.starts_with("ST")) keyword.remove_prefix(2);
        if (keyword.starts_with("C")) keyword.remove_prefix(1);
        if (keyword.starts_with("N")) keyword.remove_prefix(1);
        if (keyword != "OFF") throw source_.error("n'est pas un fichier OFF (« OFF » manque)");
        std::vector<std::string_view> counts(w_.begin() + 1, w_.end());
        if (counts.empty()) {
            if (!next(true)) throw source_.error("est tronqué");
            counts = w_;
        }
        int64_t vertices = 0, faces = 0, edges = 0;
        if (counts.size() < 2 || counts.size() > 3 || !parseInteger(counts[0], vertices) ||
            !parseInteger(counts[1], faces) ||
            (counts.size() == 3 && !parseInteger(counts[2], edges)) || vertices < 0 || faces < 0 ||
            vertices > int64_t(UINT32_MAX) || faces > int64_t(UINT32_MAX))
            throw source_.lineError("nombres de sommets et de faces attendus");
        if (faces == 0) throw source_.error("ne contient aucune face");
        if (uint64_t(vertices) * kShortestVertex + uint64_t(faces) * kShortestFace >
            source_.remaining() + 1)
            throw source_.error("est tronqué");
        mesh_.expectVertices(uint64_t(vertices));
        // A triangle a face, when the file can hold as many ("3 0 1 2").
        if (uint64_t(vertices) * kShortestVertex + uint64_t(faces) * 8 <= source_.remaining() + 1)
            mesh_.expectTriangles(uint64_t(faces));

        for (int64_t i = 0; i < vertices; ++i) {
            if (!next(false)) throw source_.error("est tronqué");
            double xyz[3] = {0, 0, 0};
            if (w_.size() < 3 || !parseNumber(w_[0], xyz[0]) || !parseNumber(w_[1], xyz[1]) ||
                !parseNumber(w_[2], xyz[2]))
                throw source_.lineError("sommet attendu (trois nombres)");
            mesh_.vertex({xyz[0], xyz[1], xyz[2]});
        }
        for (int64_t i = 0; i < faces; ++i) {
            if (!next(false)) throw source_.error("est tronqué");
            int64_t n = 0;
            if (!parseInteger(w_[0], n) || n < 1 || uint64_t(n) >= w_.size())
                throw source_.lineError("face attendue");
            corners_.clear();
            for (int64_t j = 1; j <= n; ++j) {
                int64_t index = 0;
                if (!parseInteger(w_[size_t(j)], index) || index < 0 || index >= vertices)
                    throw source_.lineError("la face désigne un sommet absent");
                corners_.push_back(static_cast<uint32_t>(index));
            }
            mesh_.polygon(corners_);
        }
        return mesh_.finish(MeshBuilder::Cloud::Vertices, false);
    }

  private:
    // The words of the next line that holds any; false at the end. Lines
    // that are comments are skipped when `comments` is set.
    bool next(bool comments) {
        std::string_view line;
        while (source_.nextLine(line, kMaxLine)) {
            if (!isPlainText(line)) throw source_.error("n'est pas un fichier OFF (pas du texte)");
            if (comments) line = line.substr(0, line.find('#'));
            splitWords(line, w_);
            if (!w_.empty()) return true;
        }
        return false;
    }

    ModelSource& source_;
    MeshBuilder mesh_;
    std::vector<std::string_view> w_;
    std::vector<uint32_t> corners_;
};

} // namespace

Model readOff(ModelSource& source, MemoryBudget& budget) {
    return OffReader(source, budget).read();
}

} // namespace frangeur
