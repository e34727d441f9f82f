// The PLY check: the header is parsed whole, then the body is walked element
// by element, to be sure that it holds every value the header declares.

#include "models/MeshChecks.h"
#include "models/ModelData.h"
#include "models/TextTokens.h"

#include <algorithm>
#include <cstring>
#include <vector>

namespace frangeur {

namespace {

// Checks a PLY byte buffer without building a mesh: the header is parsed into elements, each with
// a row count and typed properties. The body is then walked in header order to prove it holds
// every declared value. readHeader must run first, since it fills elements_, format_ and
// bodyStart_, which both walks read. The ASCII walk parses each row's words against the property
// types. The binary walk only advances a byte offset, decoding nothing but list counts. The result
// carries the count of the first "vertex" element, whose x, y and z the header must declare.
constexpr size_t kMaxHeader = 1 << 20;

// Ascii rows are walked as text; the two binary orders differ only in how countAt reads list
// counts.
enum class PlyFormat { Ascii, LittleEndian, BigEndian };

// Width in bytes and kind of a PLY scalar; a size of 0 marks an unknown type name, which the
// header checks turn into errors.
struct PlyType {
    uint8_t size = 0; // 0: not a type
    bool integer = false;
    bool isSigned = false;
};

// One declared property: a scalar of type, or, when list is set, a count of type count followed by
// that many items of type.
struct PlyProperty {
    bool list = false;
    PlyType count; // of a list
    PlyType type;  // of the value or of a list's items
    std::string name;
};

// A declared element: count rows, each holding its properties in declaration order.
struct PlyElement {
    std::string name;
    uint64_t count = 0;
    std::vector<PlyProperty> properties;
};

// Maps both the classic and the sized spelling of each PLY type, e.g. "uchar" and "uint8" both
// give 1 byte, unsigned integer; any other word gives size 0.
PlyType typeNamed(std::string_view t) {
    if (t == "char" || t == "int8") return {1, true, true};
    if (t == "uchar" || t == "uint8") return {1, true, false};
    if (t == "short" || t == "int16") return {2, true, true};
    if (t == "ushort" || t == "uint16") return {2, true, false};
    if (t == "int" || t == "int32") return {4, true, true};
    if (t == "uint" || t == "uint32") return {4, true, false};
    if (t == "float" || t == "float32") return {4, false, true};
    if (t == "double" || t == "float64") return {8, false, true};
    return {};
}

std::vector<std::string_view> words(std::string_view line) {
    std::vector<std::string_view> result;
    splitWords(line, result);
    return result;
}

class PlyChecker {
  public:
    PlyChecker(std::string_view bytes, const std::string& name) : bytes_(bytes), name_(name) {}

    // Both walks start at bodyStart_ and follow elements_, so the header must be read first;
    // "element vertex 8" makes the result carry 8.
    MeshDeclared run() {
        readHeader();
        if (format_ == PlyFormat::Ascii)
            walkAscii();
        else
            walkBinary();
        for (const PlyElement& e : elements_)
            if (e.name == "vertex") return {e.count};
        return {};
    }

  private:
    Error headerError(const std::string& what) const {
        return fileError(name_, "a un en-tête PLY incorrect : " + what);
    }
    Error truncated() const { return fileError(name_, "est tronqué"); }

    // Scans lines from byte 0 until end_header; the body then starts just after that line's break,
    // so binary data after it is never read as text.
    void readHeader() {
        size_t pos = 0;
        uint64_t lineNumber = 0;
        bool formatSeen = false;
        for (;;) {
            const size_t eol = bytes_.find('\n', pos);
            // No break within kMaxHeader bytes means the header never ends; if that happens on the
            // first line, the buffer is not PLY at all.
            if (eol == std::string_view::npos || eol > kMaxHeader) {
                if (lineNumber == 0) throw fileError(name_, "n'est pas un fichier PLY");
                throw headerError("« end_header » manque");
            }
            const std::string_view line = bytes_.substr(pos, eol - pos);
            pos = eol + 1;
            ++lineNumber;
            if (!isPlainText(line)) {
                if (lineNumber == 1) throw fileError(name_, "n'est pas un fichier PLY");
                throw headerError("ligne " + std::to_string(lineNumber) + " illisible");
            }
            const auto w = words(line);
            const std::string where = " (ligne " + std::to_string(lineNumber) + ")";
            // The first line must be the single word ply or PLY; anything else, even with extra
            // words, rejects the whole file rather than the header.
            if (lineNumber == 1) {
                if (w.size() != 1 || (w[0] != "ply" && w[0] != "PLY"))
                    throw fileError(name_, "n'est pas un fichier PLY");
                continue;
            }
            if (w.empty()) continue;
            if (w[0] == "comment" || w[0] == "obj_info") continue;
            if (w[0] == "end_header") {
                if (w.size() != 1) throw headerError("« end_header » mal écrit" + where);
                bodyStart_ = pos;
                break;
            }
            if (w[0] == "format") {
                // A second format line is an error, so format_ is set exactly once whenever
                // formatSeen ends true.
                if (formatSeen || w.size() != 3) throw headerError("format mal écrit" + where);
                if (w[1] == "ascii")
                    format_ = PlyFormat::Ascii;
                else if (w[1] == "binary_little_endian")
                    format_ = PlyFormat::LittleEndian;
                else if (w[1] == "binary_big_endian")
                    format_ = PlyFormat::BigEndian;
                else
                    throw headerError("format « " + std::string(w[1]) + " » inconnu" + where);
                formatSeen = true;
            } else if (w[0] == "element") {
                int64_t count = 0;
                // Negative, non-integer or over-UINT32_MAX counts are refused, e.g. "element
                // vertex -1".
                if (w.size() != 3 || !parseInteger(w[2], count) || count < 0 ||
                    count > int64_t(UINT32_MAX))
                    throw headerError("élément mal écrit" + where);
                elements_.push_back({std::string(w[1]), uint64_t(count), {}});
            } else if (w[0] == "property") {
                // Each property belongs to the latest element line, so one before any element has
                // no owner.
                if (elements_.empty()) throw headerError("propriété hors d'un élément" + where);
                PlyProperty p;
                // A list line has exactly five words, e.g. "property list uchar int
                // vertex_indices"; its count type must be an integer, while its items may be any
                // known type.
                if (w.size() == 5 && w[1] == "list") {
                    p.list = true;
                    p.count = typeNamed(w[2]);
                    p.type = typeNamed(w[3]);
                    p.name = w[4];
                    if (p.count.size == 0 || !p.count.integer)
                        throw headerError("type « " + std::string(w[2]) + " » incorrect" + where);
                    if (p.type.size == 0)
                        throw headerError("type « " + std::string(w[3]) + " » inconnu" + where);
                } else if (w.size() == 3) {
                    p.type = typeNamed(w[1]);
                    p.name = w[2];
                    if (p.type.size == 0)
                        throw headerError("type « " + std::string(w[1]) + " » inconnu" + where);
                } else {
                    throw headerError("propriété mal écrite" + where);
                }
                elements_.back().properties.push_back(p);
            } else {
                throw headerError("mot « " + std::string(w[0]) + " » inconnu" + where);
            }
        }
        if (!formatSeen) throw headerError("le format manque");
        // Only the first element named vertex counts, and it needs non-list x, y and z properties;
        // !vertex is tested first, so has never sees a null pointer.
        const PlyElement* vertex = nullptr;
        for (const PlyElement& e : elements_)
            if (e.name == "vertex" && !vertex) vertex = &e;
        auto has = [vertex](const char* axis) {
            return std::any_of(vertex->properties.begin(), vertex->properties.end(),
                               [axis](const PlyProperty& p) { return !p.list && p.name == axis; });
        };
        if (!vertex || !has("x") || !has("y") || !has("z"))
            throw headerError("les coordonnées x, y, z des sommets ne sont pas déclarées");
    }

    // The value of a list's count, in the file's byte order.
    int64_t countAt(size_t pos, PlyType type) const {
        // Sized for the widest integer count, 4 bytes, and zeroed so narrower counts leave the
        // upper bytes 0. After the big-endian reverse, b holds the least significant byte first,
        // and the narrowing casts sign-extend: a signed char byte 0xFF gives u = 255, then -1.
        uint8_t b[4] = {0, 0, 0, 0};
        std::memcpy(b, bytes_.data() + pos, type.size);
        if (format_ == PlyFormat::BigEndian) std::reverse(b, b + type.size);
        uint32_t u =
            uint32_t(b[0]) | uint32_t(b[1]) << 8 | uint32_t(b[2]) << 16 | uint32_t(b[3]) << 24;
        if (!type.isSigned) return u;
        if (type.size == 1) return int8_t(u);
        if (type.size == 2) return int16_t(u);
        return int32_t(u);
    }

    // Advances pos over each element's rows without reading values; only list counts are decoded,
    // since they decide how many bytes follow. pos never passes bytes_.size(), so bytes_.size() -
    // pos cannot wrap.
    void walkBinary() {
        size_t pos = bodyStart_;
        for (const PlyElement& e : elements_) {
            const bool scalars = std::none_of(e.properties.begin(), e.properties.end(),
                                              [](const PlyProperty& p) { return p.list; });
            // Rows with no list have a fixed width, so the whole element is skipped at once: three
            // float properties give row = 12, and 100 rows need 1200 bytes. Dividing the bytes
            // left by row, rather than multiplying row by count, avoids overflow.
            if (scalars) {
                uint64_t row = 0;
                for (const PlyProperty& p : e.properties)
                    row += p.type.size;
                if (row > 0 && e.count > (bytes_.size() - pos) / row) throw truncated();
                pos += row * e.count;
                continue;
            }
            for (uint64_t i = 0; i < e.count; ++i) {
                for (const PlyProperty& p : e.properties) {
                    if (!p.list) {
                        if (bytes_.size() - pos < p.type.size) throw truncated();
                        pos += p.type.size;
                        continue;
                    }
                    if (bytes_.size() - pos < p.count.size) throw truncated();
                    const int64_t n = countAt(pos, p.count);
                    pos += p.count.size;
                    // A signed count type can decode negative, e.g. an int8 byte 0xFF; that is
                    // damage, not truncation.
                    if (n < 0) throw fileError(name_, "est endommagé : liste de longueur négative");
                    // Also checked by division, so a huge count of 8-byte items cannot wrap before
                    // the comparison.
                    if (uint64_t(n) > (bytes_.size() - pos) / p.type.size) throw truncated();
                    pos += size_t(n) * p.type.size;
                }
            }
        }
    }

    // Each row is one non-blank line, and line numbers carry on from the header, so errors name
    // the file's real line.
    void walkAscii() {
        size_t pos = bodyStart_;
        uint64_t lineNumber = 0;
        // Counts the breaks before bodyStart_, which are the header's lines, since bodyStart_ sits
        // just after end_header's break.
        for (size_t i = bodyStart_; i-- > 0;) // lines of the header
            if (bytes_[i] == '\n') ++lineNumber;
        std::vector<std::string_view> w;
        for (const PlyElement& e : elements_) {
            for (uint64_t i = 0; i < e.count; ++i) {
                w.clear();
                // Blank lines between rows are skipped; running out of bytes before every declared
                // row is read makes the file truncated.
                while (w.empty()) {
                    if (pos >= bytes_.size()) throw truncated();
                    size_t eol = bytes_.find('\n', pos);
                    if (eol == std::string_view::npos) eol = bytes_.size();
                    const std::string_view line = bytes_.substr(pos, eol - pos);
                    pos = eol + 1;
                    ++lineNumber;
                    if (!isPlainText(line)) throw lineError(name_, lineNumber, "illisible");
                    splitWords(line, w);
                }
                checkValues(e, w, lineNumber);
            }
        }
    }

    // The row's words must match the element's properties exactly and in order: for "property list
    // uchar int vertex_indices", "3 0 1 2" reads count 3 and three items, leaving k = 4 =
    // w.size().
    void checkValues(const PlyElement& e, const std::vector<std::string_view>& w,
                     uint64_t lineNumber) const {
        size_t k = 0;
        // Consumes the next word as an integer or a real, according to type; only integer values
        // are returned, which is all list counts need, since count types are integers.
        auto value = [&](PlyType type) {
            if (k == w.size()) throw lineError(name_, lineNumber, "il manque des valeurs");
            double d = 0;
            int64_t n = 0;
            if (type.integer ? !parseInteger(w[k], n) : !parseNumber(w[k], d))
                throw lineError(name_, lineNumber,
                                "« " + std::string(w[k].substr(0, 24)) + " » n'est pas un nombre");
            ++k;
            return n;
        };
        for (const PlyProperty& p : e.properties) {
            if (!p.list) {
                value(p.type);
                continue;
            }
            const int64_t n = value(p.count);
            if (n < 0) throw lineError(name_, lineNumber, "liste de longueur négative");
            // A list longer than the words left fails before its items are parsed, so a huge count
            // is refused at once.
            if (uint64_t(n) > w.size() - k)
                throw lineError(name_, lineNumber, "il manque des valeurs");
            for (int64_t j = 0; j < n; ++j)
                value(p.type);
        }
        // Leftover words mean the line holds more values than the element declares.
        if (k != w.size()) throw lineError(name_, lineNumber, "trop de valeurs");
    }

    // bytes_ is a view and name_ a reference, so the data behind both must outlive the checker.
    std::string_view bytes_;
    const std::string& name_;
    PlyFormat format_ = PlyFormat::Ascii;
    std::vector<PlyElement> elements_;
    // Offset of the first body byte, set by readHeader.
    size_t bodyStart_ = 0;
};

} // namespace

MeshDeclared checkPly(std::string_view bytes, const std::string& name) {
    return PlyChecker(bytes, name).run();
}

} // namespace frangeur
