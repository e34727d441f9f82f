// The OFF check: the header keyword and counts, then one line a vertex with
// at least three numbers and one line a face whose indices name vertices of
// the file. Comments and blank lines may come before the counts; blank lines
// may come between data lines.

#include "models/MeshChecks.h"
#include "models/ModelData.h"
#include "models/TextTokens.h"

#include <vector>

namespace frangeur {

namespace {

// The mesh library reads a line into a buffer of this size, and a face of
// at most this many vertices.
constexpr size_t kMaxLine = 4000;
constexpr int64_t kMaxFaceVertices = 9;

class OffLines {
  public:
    OffLines(std::string_view bytes, const std::string& name) : bytes_(bytes), name_(name) {}

    // The words of the next line that holds any, with its number; false at
    // the end. Lines that are comments are skipped when `comments` is set.
    bool next(std::vector<std::string_view>& words, bool comments) {
        while (pos_ < bytes_.size()) {
            size_t eol = bytes_.find('\n', pos_);
            if (eol == std::string_view::npos) eol = bytes_.size();
            std::string_view line = bytes_.substr(pos_, eol - pos_);
            pos_ = eol + 1;
            ++number_;
            if (line.size() > kMaxLine) throw lineError(name_, number_, "ligne trop longue");
            if (comments) line = line.substr(0, line.find('#'));
            splitWords(line, words);
            if (!words.empty()) return true;
        }
        return false;
    }

    uint64_t number() const { return number_; }

  private:
    std::string_view bytes_;
    const std::string& name_;
    size_t pos_ = 0;
    uint64_t number_ = 0;
};

} // namespace

MeshDeclared checkOff(std::string_view bytes, const std::string& name) {
    if (!isPlainText(bytes)) throw fileError(name, "n'est pas un fichier OFF (pas du texte)");
    OffLines lines(bytes, name);
    std::vector<std::string_view> w;
    if (!lines.next(w, true)) throw fileError(name, "ne contient aucun point");

    // "OFF", optionally with the letters of texture coordinates, colours and
    // normals; the counts may follow on the same line.
    std::string_view keyword = w[0];
    if (keyword.starts_with("ST")) keyword.remove_prefix(2);
    if (keyword.starts_with("C")) keyword.remove_prefix(1);
    if (keyword.starts_with("N")) keyword.remove_prefix(1);
    if (keyword != "OFF") throw fileError(name, "n'est pas un fichier OFF (« OFF » manque)");
    std::vector<std::string_view> counts(w.begin() + 1, w.end());
    if (counts.empty()) {
        if (!lines.next(w, true)) throw fileError(name, "est tronqué");
        counts = w;
    }
    int64_t vertices = 0, faces = 0, edges = 0;
    if (counts.size() < 2 || counts.size() > 3 || !parseInteger(counts[0], vertices) ||
        !parseInteger(counts[1], faces) ||
        (counts.size() == 3 && !parseInteger(counts[2], edges)) || vertices < 0 || faces < 0 ||
        vertices > int64_t(UINT32_MAX) || faces > int64_t(UINT32_MAX))
        throw lineError(name, lines.number(), "nombres de sommets et de faces attendus");
    if (faces == 0) throw fileError(name, "ne contient aucune face");

    for (int64_t i = 0; i < vertices; ++i) {
        if (!lines.next(w, false)) throw fileError(name, "est tronqué");
        double value = 0;
        if (w.size() < 3 || !parseNumber(w[0], value) || !parseNumber(w[1], value) ||
            !parseNumber(w[2], value))
            throw lineError(name, lines.number(), "sommet attendu (trois nombres)");
    }
    for (int64_t i = 0; i < faces; ++i) {
        if (!lines.next(w, false)) throw fileError(name, "est tronqué");
        int64_t n = 0;
        if (!parseInteger(w[0], n) || n < 1 || uint64_t(n) >= w.size())
            throw lineError(name, lines.number(), "face attendue");
        if (n > kMaxFaceVertices)
            throw lineError(name, lines.number(),
                            "face de plus de " + std::to_string(kMaxFaceVertices) + " sommets");
        for (int64_t j = 1; j <= n; ++j) {
            int64_t index = 0;
            if (!parseInteger(w[size_t(j)], index) || index < 0 || index >= vertices)
                throw lineError(name, lines.number(), "la face désigne un sommet absent");
        }
    }
    return {uint64_t(vertices)};
}

} // namespace frangeur
