// PLY: see MeshFile.h. The header is read whole first; the body is then
// read element by element, every value the header declares.

#include "models/MeshBuilder.h"
#include "models/MeshFile.h"
#include "models/TextTokens.h"

#include <algorithm>
#include <cstring>

namespace frangeur {

namespace {

// Reads a PLY model from a ModelSource into a MeshBuilder. The header is parsed into elements with
// typed properties; findElements then picks the first vertex element and, when present, the first
// face element with a corner list. read walks every element in file order, feeding vertices and
// faces to mesh_ and skipping other data. Memory is reserved only after checking that the
// remaining bytes can hold the declared rows. Faces must follow vertices, so each corner index is
// checked against the vertices already built.
constexpr uint64_t kMaxHeader = 1 << 20;
constexpr size_t kMaxLine = 1 << 16;

// Ascii rows are lines of words; the binary orders set how valueAt arranges bytes.
enum class PlyFormat { Ascii, LittleEndian, BigEndian };

// Width in bytes and kind of a PLY scalar; size 0 marks an unknown type name.
struct PlyType {
    uint8_t size = 0; // 0: not a type
    bool integer = false;
    bool isSigned = false;
};

// A scalar of type, or, when list is set, a count of type count followed by that many items of
// type.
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

// Accepts both the classic and the sized spelling, e.g. "float" and "float32" both give 4 bytes,
// real; anything else gives size 0.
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

class PlyReader {
  public:
    PlyReader(ModelSource& source, MemoryBudget& budget)
        : source_(source), budget_(budget), mesh_(source, budget) {}

    // Roles are decided by pointer identity with vertex_ and face_, so later elements with the
    // same names are only skipped. Reservations are made just before their element is read, when
    // remaining() counts only the bytes from that element on.
    Model read() {
        readHeader();
        for (const PlyElement& e : elements_) {
            const Role role = &e == vertex_ ? Role::Vertex : &e == face_ ? Role::Face : Role::Other;
            if (role == Role::Vertex) expectVertices(e);
            if (role == Role::Face) expectTriangles(e);
            if (format_ == PlyFormat::Ascii)
                readAscii(e, role);
            else
                readBinary(e, role);
        }
        return mesh_.finish(MeshBuilder::Cloud::Vertices, false);
    }

  private:
    enum class Role { Vertex, Face, Other };

    Error headerError(const std::string& what) const {
        return source_.error("a un en-tête PLY incorrect : " + what);
    }
    Error truncated() const { return source_.error("est tronqué"); }

    // The first four bytes must be ply or PLY followed by a space, tab, CR or LF; fewer than four
    // bytes fail too. That line is then consumed, and lines are read until end_header.
    void readHeader() {
        const std::string_view magic = source_.peek(4);
        if (!(magic.starts_with("ply") || magic.starts_with("PLY")) || magic.size() < 4 ||
            (magic[3] != '\n' && magic[3] != '\r' && magic[3] != ' ' && magic[3] != '\t'))
            throw source_.error("n'est pas un fichier PLY");
        std::string_view line;
        source_.nextLine(line, kMaxLine);
        bool formatSeen = false;
        for (;;) {
            // source_.size() - source_.remaining() is the number of bytes read so far, so a header
            // longer than kMaxHeader fails even if end_header comes later.
            if (!source_.nextLine(line, kMaxLine) ||
                source_.size() - source_.remaining() > kMaxHeader)
                throw headerError("« end_header » manque");
            const uint64_t number = source_.lineNumber();
            const std::string where = " (ligne " + std::to_string(number) + ")";
            if (!isPlainText(line))
                throw headerError("ligne " + std::to_string(number) + " illisible");
            std::vector<std::string_view> w;
            splitWords(line, w);
            if (w.empty()) continue;
            if (w[0] == "end_header") {
                if (w.size() != 1) throw headerError("« end_header » mal écrit" + where);
                break;
            }
            if (w[0] == "format") {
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
                if (w.size() != 3 || !parseInteger(w[2], count) || count < 0 ||
                    count > int64_t(UINT32_MAX))
                    throw headerError("élément mal écrit" + where);
                elements_.push_back({std::string(w[1]), uint64_t(count), {}});
            } else if (w[0] == "property") {
                if (elements_.empty()) throw headerError("propriété hors d'un élément" + where);
                elements_.back().properties.push_back(property(w, where));
            }
            // Any other line ("comment", "obj_info", the words an exporter
            // writes without them) is a comment, as the format's readers take it.
        }
        if (!formatSeen) throw headerError("le format manque");
        findElements();
    }

    // Five words with list make a list, e.g. "property list uchar int vertex_indices"; three make
    // a scalar, e.g. "property float x"; any other word count is an error.
    PlyProperty property(const std::vector<std::string_view>& w, const std::string& where) const {
        PlyProperty p;
        if (w.size() == 5 && w[1] == "list") {
            p.list = true;
            p.count = typeNamed(w[2]);
            p.type = typeNamed(w[3]);
            p.name = w[4];
            // A list's count must be of an integer type; a real count type is refused.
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
        return p;
    }

    // The elements read: the first "vertex" with x, y and z, the first
    // "face" with its corners' list, which must come after the vertices.
    void findElements() {
        // Only the first element of each name is used; later ones become Role::Other.
        for (const PlyElement& e : elements_) {
            if (e.name == "vertex" && !vertex_) vertex_ = &e;
            if (e.name == "face" && !face_) face_ = &e;
        }
        // Index of the non-list vertex property with that name; a missing axis throws, so all
        // three xyz_ entries are set once this returns.
        auto scalar = [this](const char* name) {
            for (size_t i = 0; i < vertex_->properties.size(); ++i)
                if (!vertex_->properties[i].list && vertex_->properties[i].name == name) return i;
            throw headerError("les coordonnées x, y, z des sommets ne sont pas déclarées");
        };
        if (!vertex_)
            throw headerError("les coordonnées x, y, z des sommets ne sont pas déclarées");
        xyz_[0] = scalar("x");
        xyz_[1] = scalar("y");
        xyz_[2] = scalar("z");
        if (!face_) return;
        // The first list named vertex_indices or vertex_index holds the corners.
        for (size_t i = 0; i < face_->properties.size() && corners_ == kNone; ++i) {
            const PlyProperty& p = face_->properties[i];
            if (p.list && (p.name == "vertex_indices" || p.name == "vertex_index")) corners_ = i;
        }
        if (corners_ == kNone) {
            face_ = nullptr; // faces without corners: nothing to read in them
            return;
        }
        if (!face_->properties[corners_].type.integer)
            throw headerError("les sommets des faces ne sont pas des nombres entiers");
        // elements_ holds elements in header order, so pointer order is file order; faces first
        // would leave their corners no built vertices to be checked against.
        if (face_ < vertex_) throw headerError("les faces viennent avant les sommets");
    }

    // Room for the vertices once the file is known to be large enough for
    // them: a header cannot make the read take memory its file does not hold.
    void expectVertices(const PlyElement& e) {
        // Per-row minimum: two ASCII bytes per property, a digit and a separator, or in binary the
        // scalar's width, or a list's count width alone, since the list may be empty. Binary float
        // x, y, z gives 12, so 1000 vertices need 12000 bytes. The +1 lets an ASCII file end on "0
        // 0 0" without its break.
        uint64_t shortest = 0; // bytes of a vertex, at the least
        for (const PlyProperty& p : e.properties)
            shortest += format_ == PlyFormat::Ascii ? 2 : p.list ? p.count.size : p.type.size;
        if (shortest > 0 && e.count > (source_.remaining() + 1) / shortest) throw truncated();
        mesh_.expectVertices(e.count);
    }

    // Room for a triangle a face, when the file is large enough for faces of
    // three corners (fewer reserves nothing: its faces may be points).
    void expectTriangles(const PlyElement& e) {
        // corners_ is valid here, because face_ stays set only when findElements found the corner
        // list. ASCII "3 0 1 2\n" is 8 bytes; binary uchar counts with int items give 1 + 12 = 13.
        const PlyProperty& list = e.properties[corners_];
        const uint64_t shortest =
            format_ == PlyFormat::Ascii ? 8 : list.count.size + 3 * uint64_t(list.type.size);
        if (e.count <= (source_.remaining() + 1) / shortest) mesh_.expectTriangles(e.count);
    }

    // A value in the file's byte order.
    double valueAt(const char* at, PlyType type) const {
        // For big-endian files the bytes are reversed, so b always holds the least significant
        // byte first; the loop then builds u from the top byte down. Reals are reinterpreted from
        // their bits, unsigned values convert exactly, and signed ones sign-extend through the
        // narrowing cast: int16 bytes FF FF give -1.
        unsigned char b[8];
        std::memcpy(b, at, type.size);
        if (format_ == PlyFormat::BigEndian) std::reverse(b, b + type.size);
        uint64_t u = 0;
        for (int i = type.size - 1; i >= 0; --i)
            u = u << 8 | b[i];
        if (!type.integer) {
            if (type.size == 4) {
                const auto bits = static_cast<uint32_t>(u);
                float f = 0;
                std::memcpy(&f, &bits, 4);
                return f;
            }
            double d = 0;
            std::memcpy(&d, &u, 8);
            return d;
        }
        if (!type.isSigned) return static_cast<double>(u);
        switch (type.size) {
        case 1:
            return int8_t(u);
        case 2:
            return int16_t(u);
        default:
            return int32_t(u);
        }
    }

    // take returns null when fewer than size bytes remain, which means the file is truncated.
    double binaryValue(PlyType type) {
        const char* at = source_.take(type.size);
        if (!at) throw truncated();
        return valueAt(at, type);
    }

    // Checked against the vertices built so far, which are all of them, since faces follow
    // vertices; the negated test also rejects NaN. ASCII errors can name the line, binary ones
    // only the file.
    uint32_t corner(double index) const {
        if (!(index >= 0 && index < double(mesh_.vertices())))
            throw format_ == PlyFormat::Ascii
                ? source_.lineError("la face désigne un sommet absent")
                : source_.error("contient une face qui désigne un sommet absent");
        return static_cast<uint32_t>(index);
    }

    // row sums every property's width, but it is used only when the element has no list, where it
    // is the exact record size.
    void readBinary(const PlyElement& e, Role role) {
        const bool scalars = std::none_of(e.properties.begin(), e.properties.end(),
                                          [](const PlyProperty& p) { return p.list; });
        uint64_t row = 0;
        for (const PlyProperty& p : e.properties)
            row += p.type.size;
        // Unused scalar elements are skipped in one step, with the division guarding row * count
        // against overflow.
        if (scalars && role == Role::Other) {
            if (row > 0 && e.count > source_.remaining() / row) throw truncated();
            source_.skip(row * e.count);
            return;
        }
        double values[3] = {0, 0, 0};
        for (uint64_t i = 0; i < e.count; ++i) {
            // Fixed-width records up to kMaxRecord are taken whole and decoded in place; only the
            // vertex element reaches this path, because an element kept in face_ always has a
            // list.
            if (scalars && row <= ModelSource::kMaxRecord) {
                const char* at = source_.take(row);
                if (!at) throw truncated();
                for (size_t k = 0; k < e.properties.size(); ++k) {
                    for (int axis = 0; axis < 3; ++axis)
                        if (xyz_[axis] == k) values[axis] = valueAt(at, e.properties[k].type);
                    at += e.properties[k].type.size;
                }
            } else {
                for (size_t k = 0; k < e.properties.size(); ++k) {
                    const PlyProperty& p = e.properties[k];
                    if (!p.list) {
                        const double v = binaryValue(p.type);
                        if (role == Role::Vertex)
                            for (int axis = 0; axis < 3; ++axis)
                                if (xyz_[axis] == k) values[axis] = v;
                        continue;
                    }
                    // Count types are integers, so n is whole; a signed count may still be
                    // negative, which is damage. The length is checked against the bytes left
                    // before list_ is reserved, so a huge count cannot reserve more than the file
                    // could fill.
                    const double n = binaryValue(p.count);
                    if (n < 0) throw source_.error("est endommagé : liste de longueur négative");
                    if (n > double(source_.remaining() / p.type.size)) throw truncated();
                    const auto length = static_cast<uint64_t>(n);
                    if (role == Role::Face && k == corners_) {
                        list_.clear();
                        budget_.reserveMore(list_, static_cast<size_t>(length));
                        for (uint64_t j = 0; j < length; ++j)
                            list_.push_back(corner(binaryValue(p.type)));
                    } else {
                        // Lists other than the face's corners are skipped undecoded.
                        source_.skip(length * p.type.size);
                    }
                }
            }
            // values is overwritten on every row, since x, y and z are all scalars of the vertex
            // element.
            if (role == Role::Vertex) mesh_.vertex({values[0], values[1], values[2]});
            if (role == Role::Face) mesh_.polygon(list_);
        }
    }

    // Each row is one non-blank line whose words must match the properties exactly; the value
    // lambda turns integers and reals alike into doubles, with k counting the words used.
    void readAscii(const PlyElement& e, Role role) {
        std::vector<std::string_view> w;
        double values[3] = {0, 0, 0};
        for (uint64_t i = 0; i < e.count; ++i) {
            w.clear();
            std::string_view line;
            while (w.empty()) {
                if (!source_.nextLine(line, kMaxLine)) throw truncated();
                if (!isPlainText(line)) throw source_.lineError("illisible");
                splitWords(line, w);
            }
            size_t k = 0;
            auto value = [&](PlyType type) {
                if (k == w.size()) throw source_.lineError("il manque des valeurs");
                double d = 0;
                int64_t n = 0;
                if (type.integer ? !parseInteger(w[k], n) : !parseNumber(w[k], d))
                    throw source_.lineError("« " + std::string(w[k].substr(0, 24)) +
                                            " » n'est pas un nombre");
                ++k;
                return type.integer ? static_cast<double>(n) : d;
            };
            for (size_t p = 0; p < e.properties.size(); ++p) {
                const PlyProperty& property = e.properties[p];
                if (!property.list) {
                    const double v = value(property.type);
                    if (role == Role::Vertex)
                        for (int axis = 0; axis < 3; ++axis)
                            if (xyz_[axis] == p) values[axis] = v;
                    continue;
                }
                const double n = value(property.count);
                if (n < 0) throw source_.lineError("liste de longueur négative");
                // A list longer than the words left fails before any item is parsed.
                if (n > double(w.size() - k)) throw source_.lineError("il manque des valeurs");
                const bool corners = role == Role::Face && p == corners_;
                if (corners) list_.clear();
                for (int64_t j = 0; j < static_cast<int64_t>(n); ++j) {
                    const double v = value(property.type);
                    if (corners) list_.push_back(corner(v));
                }
            }
            // Leftover words mean the line holds more values than the element declares.
            if (k != w.size()) throw source_.lineError("trop de valeurs");
            if (role == Role::Vertex) mesh_.vertex({values[0], values[1], values[2]});
            if (role == Role::Face) mesh_.polygon(list_);
        }
    }

    // Marks an entry of xyz_ or corners_ as not found.
    static constexpr size_t kNone = SIZE_MAX;

    ModelSource& source_;
    MemoryBudget& budget_;
    MeshBuilder mesh_;
    PlyFormat format_ = PlyFormat::Ascii;
    std::vector<PlyElement> elements_;
    // Both point into elements_, which does not change after the header is read, so they stay
    // valid.
    const PlyElement* vertex_ = nullptr;
    const PlyElement* face_ = nullptr;
    // Indices of x, y and z among vertex_'s properties.
    size_t xyz_[3] = {kNone, kNone, kNone};
    size_t corners_ = kNone; // the face's property that lists its corners
    // Corner indices of the current face, reused from row to row.
    std::vector<uint32_t> list_;
};

} // namespace

Model readPly(ModelSource& source, MemoryBudget& budget) {
    return PlyReader(source, budget).read();
}

} // namespace frangeur
