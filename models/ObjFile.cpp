// OBJ: see MeshFile.h.

#include "models/MeshBuilder.h"
#include "models/MeshFile.h"
#include "models/TextTokens.h"

namespace frangeur {

namespace {

// The longest line accepted, 65536 bytes.
constexpr size_t kMaxLine = 1 << 16;

// Reads OBJ text a line at a time into a MeshBuilder: "v" lines add vertices, "f", "l" and "p"
// lines add elements by vertex number, and lines of any other kind are skipped.
class ObjReader {
  public:
    ObjReader(ModelSource& source, MemoryBudget& budget) : source_(source), mesh_(source, budget) {}

    Model read() {
        std::string_view line;
        while (source_.nextLine(line, kMaxLine)) {
            // The test covers the whole line, comment included.
            if (!isPlainText(line)) throw source_.error("n'est pas un fichier OBJ (pas du texte)");
            // Without a '#', find gives npos and the whole line is kept.
            line = line.substr(0, line.find('#'));
            splitWords(line, w_);
            // Blank lines and lines holding only a comment.
            if (w_.empty()) continue;
            const std::string_view kind = w_[0];
            if (kind == "v")
                vertex();
            else if (kind == "f")
                element("la face");
            else if (kind == "l")
                element("la ligne");
            else if (kind == "p")
                element("le point");
        }
        return mesh_.finish(MeshBuilder::Cloud::ElementPoints, true);
    }

  private:
    void vertex() {
        // The first word is the keyword, so three numbers need four words; words after the third
        // number are ignored.
        if (w_.size() < 4) throw source_.lineError("sommet attendu (trois nombres)");
        double xyz[3];
        for (size_t i = 0; i < 3; ++i)
            if (!parseNumber(w_[i + 1], xyz[i]))
                throw source_.lineError("« " + std::string(w_[i + 1].substr(0, 24)) +
                                        " » n'est pas un nombre");
        mesh_.vertex({xyz[0], xyz[1], xyz[2]});
    }

    // The vertices of an element: numbers from 1, or from -1 for the last
    // vertex read so far; "v/vt/vn" stands for v.
    void element(const char* what) {
        corners_.clear();
        // Only vertices read above the element can be named, and a negative number counts back
        // from the last of them.
        const int64_t read = static_cast<int64_t>(mesh_.vertices());
        for (size_t i = 1; i < w_.size(); ++i) {
            // "5/2/7" gives "5", the vertex; texture and normal numbers are ignored.
            const std::string_view token = w_[i].substr(0, w_[i].find('/'));
            int64_t number = 0;
            if (!parseInteger(token, number) || number == 0)
                throw source_.lineError("« " + std::string(w_[i].substr(0, 24)) +
                                        " » n'est pas un numéro de sommet");
            // Example with 10 vertices read: 3 gives index 2, -1 gives 9, and -11 gives -1, which
            // is refused below.
            const int64_t index = number > 0 ? number - 1 : read + number;
            if (index < 0 || index >= read)
                throw source_.lineError(std::string(what) + " désigne un sommet absent");
            corners_.push_back(static_cast<uint32_t>(index));
        }
        if (corners_.empty()) throw source_.lineError(std::string(what) + " n'a aucun sommet");
        // "l" gives one line through all its vertices in order, "f" one polygon, and "p" a
        // one-vertex polygon for each vertex it names.
        if (w_[0] == "l")
            mesh_.line(corners_);
        else if (w_[0] == "f")
            mesh_.polygon(corners_);
        else
            for (uint32_t c : corners_)
                mesh_.polygon(std::span<const uint32_t>(&c, 1));
    }

    ModelSource& source_;
    MeshBuilder mesh_;
    std::vector<std::string_view> w_;
    std::vector<uint32_t> corners_;
};

} // namespace

Model readObj(ModelSource& source, MemoryBudget& budget) {
    return ObjReader(source, budget).read();
}

} // namespace frangeur
