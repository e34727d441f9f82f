// STL, binary or text: see MeshFile.h.

#include "models/MeshBuilder.h"
#include "models/MeshFile.h"
#include "models/TextTokens.h"

#include <cstring>

namespace frangeur {

namespace {

// Binary header: 80 bytes of free text, then the triangle count as a little-endian 32-bit integer
// at offset 80.
constexpr uint64_t kHeader = 84;
// Each binary triangle: a normal and three corners of three floats each (48 bytes), then 2 bytes
// of attribute.
constexpr uint64_t kTriangle = 50;
constexpr size_t kMaxLine = 1 << 16;

// Built from the lowest address up, so the result does not depend on the host's byte order.
uint32_t littleEndian32(const char* at) {
    const auto* b = reinterpret_cast<const unsigned char*>(at);
    return uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
}

// The four bytes are copied as they stand into a float; memcpy avoids reading them through an
// unrelated pointer type.
float floatAt(const char* at) {
    const uint32_t bits = littleEndian32(at);
    float value = 0;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

// Reached only when the size matches the count exactly; the normals are skipped and each
// triangle's corners go to the mesh in file order.
Model readBinary(ModelSource& source, MemoryBudget& budget, uint64_t triangles) {
    MeshBuilder mesh(source, budget);
    source.skip(kHeader);
    mesh.expectTriangles(triangles);
    ModelPoint corners[3];
    for (uint64_t t = 0; t < triangles; ++t) {
        const char* at = source.take(kTriangle);
        if (!at) throw source.error("est tronqué");
        at += 12; // after the normal
        for (ModelPoint& c : corners) {
            c = {floatAt(at), floatAt(at + 4), floatAt(at + 8)};
            at += 12;
        }
        mesh.face(corners);
    }
    return mesh.finish(MeshBuilder::Cloud::Vertices, false);
}

// read() walks the lines and hands each line's first word to word(), which keeps facet_ and loop_
// as the nesting state, gathers a facet's corners in corners_ and gives them to the mesh at
// endfacet.
class TextStl {
  public:
    TextStl(ModelSource& source, MemoryBudget& budget, Error notText)
        : source_(source), budget_(budget), mesh_(source, budget), notText_(std::move(notText)) {}

    Model read() {
        std::string_view line;
        bool started = false;
        while (source_.nextLine(line, kMaxLine)) {
            // A line that is not plain text means the file was binary after all, so the binary
            // error chosen by readStl is thrown.
            if (!isPlainText(line)) throw notText_;
            splitWords(line, w_);
            if (w_.empty()) continue;
            if (!started && w_[0] != "solid") throw unexpected();
            started = true;
            word(w_[0]);
        }
        // The file ended inside a facet or a loop.
        if (facet_ || loop_) throw source_.error("est tronqué");
        return mesh_.finish(MeshBuilder::Cloud::Vertices, false);
    }

  private:
    Error unexpected() const {
        return source_.lineError("« " + std::string(w_[0].substr(0, 24)) + " » inattendu");
    }

    void word(std::string_view w) {
        // Allowed anywhere outside a facet; the words after them are ignored.
        if (w == "solid" || w == "endsolid") {
            if (facet_) throw unexpected();
        } else if (w == "facet") {
            if (facet_) throw unexpected();
            facet_ = true;
            corners_.clear();
        } else if (w == "outer") {
            if (!facet_ || loop_ || w_.size() != 2 || w_[1] != "loop") throw unexpected();
            loop_ = true;
        } else if (w == "vertex") {
            if (!loop_) throw unexpected();
            ModelPoint p;
            if (w_.size() != 4 || !parseNumber(w_[1], p.x) || !parseNumber(w_[2], p.y) ||
                !parseNumber(w_[3], p.z))
                throw source_.lineError("sommet attendu (trois nombres)");
            // Counted in the budget before the push.
            budget_.reserveMore(corners_);
            corners_.push_back(p);
        } else if (w == "endloop") {
            if (!loop_) throw unexpected();
            loop_ = false;
        } else if (w == "endfacet") {
            if (!facet_ || loop_) throw unexpected();
            // More than three corners are accepted and passed on as one face.
            if (corners_.size() < 3) throw source_.lineError("facette de moins de trois sommets");
            facet_ = false;
            mesh_.face(corners_);
        } else {
            throw unexpected();
        }
    }

    ModelSource& source_;
    MemoryBudget& budget_;
    MeshBuilder mesh_;
    Error notText_;
    std::vector<std::string_view> w_;
    std::vector<ModelPoint> corners_;
    bool facet_ = false, loop_ = false;
};

} // namespace

Model readStl(ModelSource& source, MemoryBudget& budget) {
    const uint64_t size = source.size();
    uint32_t triangles = 0;
    if (size >= kHeader) {
        triangles = littleEndian32(source.peek(kHeader).data() + 80);
        // Example: 2 triangles need 84 + 2 × 50 = 184 bytes; only an exact match is read as
        // binary. The product is taken in 64 bits, so a large count does not wrap.
        if (kHeader + kTriangle * triangles == size) return readBinary(source, budget, triangles);
    }
    // Not binary: text, or a binary file whose size is wrong.
    const Error binaryError =
        size < kHeader || kHeader + kTriangle * triangles > size
            ? source.error("est tronqué")
            : source.error("est endommagé : sa taille ne correspond pas à ses " +
                           std::to_string(triangles) + " triangles");
    // Leading whitespace aside, the start must read "solid" and be plain text; otherwise the
    // binary error is thrown, "truncated" when the size is below what the count needs, "damaged"
    // when above it.
    std::string_view start = source.peek(512);
    // When the start is all whitespace, find_first_not_of gives npos and min clears the whole
    // view.
    start.remove_prefix(std::min(start.find_first_not_of(" \t\r\n"), start.size()));
    if (!start.starts_with("solid") || !isPlainText(start)) throw binaryError;
    return TextStl(source, budget, binaryError).read();
}

} // namespace frangeur
