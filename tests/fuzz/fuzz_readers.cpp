// Feeds each input to both readers and checks what must hold whatever the
// bytes: a consistent scene, no selection after a read, and a project that
// was read writes back to bytes that read back to the same project.

#include "files/ProjectFormat.h"
#include "files/ProjectValues.h"

#include <cstdlib>
#include <span>
#include <string>

using namespace frangeur;

namespace {

void check(bool condition) {
    if (!condition) std::abort();
}

Scene startScene() {
    Scene scene;
    scene.Objets = {{1, 2, 3}, {4, 5, 6}};
    scene.Selection = 1;
    return scene;
}

void fuzzProject(std::span<const uint8_t> bytes, char separator) {
    ProjectValues values(separator);
    Scene scene = startScene();
    const ProjectValues before = values;
    const Scene original = scene;
    size_t painted = 0;
    MemorySource source(bytes);
    try {
        LireFichierHolo(source, values, scene, [&](const THoloObj& p) {
            check(!scene.Objets.empty() && scene.Objets.back() == p);
            ++painted;
        });
    } catch (const Efichier&) {
        check(size_t(scene.NbObjets()) == scene.Objets.size());
        check(painted == scene.Objets.size() || scene.Objets == original.Objets);
        // Either nothing changed, or the header was applied and the points
        // read so far are kept with none selected.
        if (scene.Selection != -1)
            check(scene.Selection == original.Selection && scene.Objets == original.Objets &&
                  values == before);
        return;
    }
    check(scene.Selection == -1 && painted == scene.Objets.size());
    check(scene.Objets.size() <= kMaxPoints);

    const std::vector<uint8_t> again = ProjectBytes(values, scene);
    ProjectValues valuesBack(separator);
    Scene sceneBack;
    MemorySource sourceBack(again);
    LireFichierHolo(sourceBack, valuesBack, sceneBack);
    check(valuesBack == values && sceneBack.Objets == scene.Objets);
    check(ProjectBytes(valuesBack, sceneBack) == again);
}

void fuzzPointList(std::span<const uint8_t> bytes) {
    Scene scene = startScene();
    MemorySource source(bytes);
    size_t painted = 0;
    LireListeObjets(source, bytes.size(), scene, [&](const THoloObj&) { ++painted; });
    check(scene.Objets.size() == bytes.size() / 3 && painted == scene.Objets.size());
    check(size_t(scene.NbObjets()) == scene.Objets.size() && scene.Selection == -1);
    for (size_t i = 0; i < scene.Objets.size(); ++i)
        check(scene.Objets[i] == THoloObj{bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]});

    // A size larger than the bytes: the file shrank while being read.
    Scene shrunk = startScene();
    MemorySource shortSource(bytes);
    try {
        LireListeObjets(shortSource, bytes.size() + 3, shrunk);
        std::abort();
    } catch (const Efichier&) {
        check(shrunk.Objets == scene.Objets && shrunk.Selection == -1);
    }
}

// Counts what a reader asks of its source.
class CountingSource : public ByteSource {
  public:
    explicit CountingSource(std::span<const uint8_t> bytes) : inner_(bytes) {}
    size_t read(uint8_t* data, size_t size) override {
        ++reads;
        return inner_.read(data, size);
    }
    int reads = 0;

  private:
    MemorySource inner_;
};

// A size around the project's cap, chosen by the first bytes (a huge file
// announces its size before any byte comes): beyond the cap, refused with
// nothing read and nothing changed; at the cap, read as far as the bytes go.
void fuzzPointListCap(std::span<const uint8_t> bytes) {
    if (bytes.size() < 4) return;
    const uint64_t beyond = bytes[0] | bytes[1] << 8 | bytes[2] << 16 | uint64_t(bytes[3]) << 24;
    const uint64_t size = 3 * uint64_t(kMaxPoints) + (beyond << (bytes[0] % 32));
    const std::span<const uint8_t> content = bytes.subspan(4);
    Scene scene = startScene();
    const Scene original = scene;
    CountingSource source(content);
    try {
        LireListeObjets(source, size, scene);
        check(content.size() >= 3 * kMaxPoints && size / 3 == kMaxPoints);
    } catch (const Efichier& e) {
        if (size / 3 > kMaxPoints) {
            check(source.reads == 0 && scene.Objets == original.Objets &&
                  scene.Selection == original.Selection);
            check(e.cause() == std::to_string(size / 3) +
                                   " points, plus que les 65535 qu'un projet peut contenir");
            return;
        }
        check(scene.Objets.size() == content.size() / 3 && scene.Selection == -1);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    fuzzProject(bytes, '.');
    fuzzProject(bytes, ',');
    fuzzPointList(bytes);
    fuzzPointListCap(bytes);
    return 0;
}
