/*
 * Turns a project's controls and points into the bytes of the project format, reads them back, and
 * reads bare point lists. ProjectBytes checks every limit before building anything, then appends
 * the header, the three length-prefixed texts and the records. LireFichierHolo reads the whole
 * header through Reader, whose every read either fills its buffer or throws, before it touches the
 * controls, and only then hands over to readRecords. LireListeObjets shares readRecords and takes
 * its count from the file size.
 */
#include "files/ProjectFormat.h"

#include "numbers/NumberText.h"

#include <algorithm>
#include <array>
#include <string>

namespace frangeur {

namespace {

constexpr uint8_t kMagic0 = 0x48; // 'H'
constexpr uint8_t kMagic1 = 0x31; // '1'
// Every decimal separator in a stored text takes this byte, whatever the controls' separator is;
// reading turns it back into the current separator.
constexpr uint8_t kStoredSeparator = 0x2E;

// The order of the three texts in the file: ProjectBytes and LireFichierHolo both index this
// array, so reordering it changes the format.
constexpr std::array<ProjectField, 3> kTextFields{ProjectField::ObjectDistance,
                                                  ProjectField::ObjectDepth, ProjectField::Extent};

// Only the low 16 bits are written, low byte first: 70000 (0x11170) is stored as 0x70 0x11 and
// read back as 4464.
void appendWord(std::vector<uint8_t>& bytes, uint32_t value) {
    bytes.push_back(static_cast<uint8_t>(value & 0xFF));
    bytes.push_back(static_cast<uint8_t>((value >> 8) & 0xFF));
}

constexpr const char* kCutShort = "fichier tronqué";

// Reads exactly what the format promises, or raises the file error.
class Reader {
  public:
    explicit Reader(ByteSource& source) : source_(source) {}

    // The caller either gets a full buffer or an exception; a short read is always reported as a
    // file cut short.
    void exact(uint8_t* data, size_t size) {
        if (source_.read(data, size) != size) throw Efichier(kCutShort);
    }
    uint8_t byte() {
        uint8_t b = 0;
        exact(&b, 1);
        return b;
    }
    uint16_t word() {
        uint8_t b[2];
        exact(b, 2);
        // Low byte first: the bytes 0x34 0x12 give 0x1234.
        return static_cast<uint16_t>(b[0] | (b[1] << 8));
    }
    std::string text() {
        // A length byte, then that many bytes, so at most 255 come back; a zero length reads
        // nothing more and gives an empty string.
        std::string bytes(byte(), '\0');
        if (!bytes.empty()) exact(reinterpret_cast<uint8_t*>(bytes.data()), bytes.size());
        return bytes;
    }
    THoloObj record() {
        uint8_t b[3];
        exact(b, 3);
        // Three bytes in the order X, Y, Z, as ProjectBytes writes them.
        return THoloObj{b[0], b[1], b[2]};
    }

  private:
    ByteSource& source_;
};

// Replaces the point list with count records, painting each once stored. On a
// missing record the points before it stay, a consistent list.
void readRecords(Reader& reader, uint64_t count, Scene& scene, const PointPainted& painted) {
    // The old points are gone before the first record is read, which is why both callers finish
    // their checks first.
    scene.Objets.clear();
    scene.Selection = -1;
    // The reservation is capped at kMaxPoints, but the loop still runs to count.
    scene.Objets.reserve(static_cast<size_t>(std::min<uint64_t>(count, kMaxPoints)));
    for (uint64_t i = 0; i < count; ++i) {
        scene.Objets.push_back(reader.record());
        // The painter is called only after the point is stored in the scene.
        if (painted) painted(scene.Objets.back());
    }
}

} // namespace

std::vector<uint8_t> ProjectBytes(const ProjectControls& controls, const Scene& scene) {
    // Both conversions and all the limits are checked before the first byte is built, so a failure
    // produces nothing.
    const int32_t side = StrToInt(controls.text(ProjectField::HologramSide));
    const int32_t objectSize = StrToInt(controls.text(ProjectField::ObjectSize));
    if (scene.Objets.size() > kMaxPoints)
        throw ResourceError("Impossible d'enregistrer plus de " + std::to_string(kMaxPoints) +
                            " points dans un projet");

    std::array<std::string, 3> texts;
    for (size_t i = 0; i < texts.size(); ++i) {
        texts[i] = controls.text(kTextFields[i]);
        // The limit counts bytes, as the length byte does.
        if (texts[i].size() > kMaxProjectText)
            throw ResourceError(
                "Impossible d'enregistrer un texte de plus de 255 caractères dans un projet");
    }

    // Byte 2 starts at zero and gains one mask for each checked flag.
    std::vector<uint8_t> bytes{kMagic0, kMagic1, 0};
    for (ProjectFlag flag : kFlagsReadOrder)
        if (controls.checked(flag)) bytes[2] |= mask(flag);
    // Only the low 16 bits are kept: the fields' own rules bound these values.
    appendWord(bytes, static_cast<uint32_t>(side));
    appendWord(bytes, static_cast<uint32_t>(objectSize));

    // Only the separator is translated, so a sign or an exponent survives.
    const char separator = controls.decimalSeparator();
    for (const std::string& text : texts) {
        bytes.push_back(static_cast<uint8_t>(text.size()));
        for (char c : text)
            bytes.push_back(c == separator ? kStoredSeparator : static_cast<uint8_t>(c));
    }

    // Only the low 16 bits of the count are written, like the other words.
    appendWord(bytes, static_cast<uint32_t>(scene.Objets.size()));
    for (const THoloObj& p : scene.Objets) {
        bytes.push_back(p.X);
        bytes.push_back(p.Y);
        bytes.push_back(p.Z);
    }
    return bytes;
}

void LireFichierHolo(ByteSource& source, ProjectControls& controls, Scene& scene,
                     const PointPainted& painted) {
    Reader reader(source);

    // The whole header is read before anything is applied, so that a file
    // cut short before its points leaves the window as it was.
    uint8_t header[7];
    // The magic is checked on its own first, so a file that is not a project is reported as such
    // rather than as cut short.
    reader.exact(header, 2);
    if (header[0] != kMagic0 || header[1] != kMagic1)
        throw Efichier("ce n'est pas un projet (il ne commence pas par « H1 »)");
    // Bytes 2 to 6: the flags, then the side and the object size.
    reader.exact(header + 2, 5);
    std::array<std::string, 3> texts;
    for (std::string& text : texts)
        text = reader.text();
    const uint16_t count = reader.word();

    const uint8_t flags = header[2];
    // Every flag in kFlagsReadOrder is set, checked or not, so none keeps its earlier state.
    for (ProjectFlag flag : kFlagsReadOrder)
        controls.setChecked(flag, (flags & mask(flag)) != 0);
    // Rebuilt low byte first: header bytes 0x00 0x04 give 1024.
    controls.setText(ProjectField::HologramSide, std::to_string(header[3] | (header[4] << 8)));
    controls.setText(ProjectField::ObjectSize, std::to_string(header[5] | (header[6] << 8)));
    const char separator = controls.decimalSeparator();
    for (size_t i = 0; i < texts.size(); ++i) {
        for (char& c : texts[i])
            if (static_cast<uint8_t>(c) == kStoredSeparator) c = separator;
        controls.setText(kTextFields[i], texts[i]);
    }

    readRecords(reader, count, scene, painted);
}

void checkPointListSize(uint64_t size) {
    // Only whole records count: 301 bytes are 100 points.
    if (size / 3 > kMaxPoints)
        throw Efichier(std::to_string(size / 3) + " points, plus que les " +
                       std::to_string(kMaxPoints) + " qu'un projet peut contenir");
}

void LireListeObjets(ByteSource& source, uint64_t size, Scene& scene, const PointPainted& painted) {
    // Checked before readRecords clears the scene, so an oversized list changes nothing.
    checkPointListSize(size);
    Reader reader(source);
    // size / 3 drops any one or two trailing bytes.
    readRecords(reader, size / 3, scene, painted);
}

} // namespace frangeur
