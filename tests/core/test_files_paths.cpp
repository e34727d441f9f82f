/*
 * Tests how project files and point lists are told apart by name, read, saved and refused, and how
 * 16-bit grey levels are written. Each fixture test works in a fresh temporary folder made in
 * SetUp and removed in TearDown. The helpers put, get and names plant bytes, read them back and
 * list what remains, so a test can check two things: that a refused read left the controls and the
 * scene as they were, and that a failed save left the earlier file with nothing beside it.
 * readFile wraps OpenedFile so a test gets the kind a file was read as in one call.
 */
#include "files/FileReplace.h"
#include "files/ImageFormats.h"
#include "files/ProjectFile.h"
#include "files/ProjectValues.h"
#include "numbers/RunStopped.h"
#include "tests/core/files_test_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <iterator>
#include <random>
#include <set>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace frangeur;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

class ProjectFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // A random number in the folder name makes it unlikely that two runs share a folder in the
        // common temporary directory.
        dir_ = fs::temp_directory_path() /
               ("frangeur-files-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    // remove_all takes the whole folder, including the pipe, the socket and the links some tests
    // create there.
    void TearDown() override { fs::remove_all(dir_); }

    fs::path at(const std::string& name) const { return dir_ / name; }

    // The ofstream truncates, so the file holds exactly these bytes afterwards; binary mode keeps
    // them unchanged.
    static void put(const fs::path& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static Bytes get(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    // Only bare file names are kept, so a test can compare with a set like {"p.hol"} to show that
    // nothing was left beside the target.
    std::set<std::string> names() const {
        std::set<std::string> result;
        for (const auto& entry : fs::directory_iterator(dir_))
            result.insert(entry.path().filename().string());
        return result;
    }

    fs::path dir_;
};

// Opens and reads in one step; the kind the file was read as.
FileKind readFile(const fs::path& name, ProjectControls& controls, Scene& scene,
                  const PointPainted& painted = {}) {
    OpenedFile file(name);
    file.read(controls, scene, painted);
    return file.kind();
}

// Fixed non-default values: comparing the controls with a fresh edited() after a read shows
// whether that read touched them.
ProjectValues edited() {
    ProjectValues values;
    values.setChecked(ProjectFlag::ExtentSmallestFringe, true);
    values.setText(ProjectField::ObjectDistance, "-1");
    values.setText(ProjectField::Extent, "0.75");
    return values;
}

} // namespace

// Only the exact suffix ".loh" of the last path component counts. Case matters, a trailing space
// breaks the match, a folder named x.loh does not count, and every other name is read as a
// project.
TEST(ProjectFileKind, OnlyALowerCaseLohNameIsAPointList) {
    struct Case {
        const char* name;
        FileKind kind;
    } cases[] = {
        {"a.loh", FileKind::PointList}, {"dir/a.b.loh", FileKind::PointList},
        {".loh", FileKind::PointList},  {"a.LOH", FileKind::Project},
        {"a.Loh", FileKind::Project},   {"a.hol", FileKind::Project},
        {"a", FileKind::Project},       {"a.loh.hol", FileKind::Project},
        {"x.loh/a", FileKind::Project}, {"a.loh ", FileKind::Project},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kindOfFile(c.name), c.kind) << c.name;
}

TEST_F(ProjectFileTest, SavedProjectOpensAsSaved) {
    const ProjectValues values = edited();
    const Scene scene = sceneOf({{1, 2, 3}, {200, 100, 0}});
    EcrireFichierHolo(at("p.hol"), SaveMode::Create, values, scene);
    // The file on disk must equal ProjectBytes byte for byte, not just read back equal.
    EXPECT_EQ(get(at("p.hol")), ProjectBytes(values, scene));

    ProjectValues back;
    // The target scene already holds another object with selection 0, so the read must replace
    // both.
    Scene read = sceneOf({{9, 9, 9}}, 0);
    int painted = 0;
    EXPECT_EQ(readFile(at("p.hol"), back, read, [&](const THoloObj&) { ++painted; }),
              FileKind::Project);
    EXPECT_EQ(back, values);
    EXPECT_EQ(back.text(ProjectField::ObjectDistance), "-1");
    EXPECT_EQ(read.Objets, scene.Objets);
    // Reading a project resets the selection to -1 instead of keeping the earlier 0.
    EXPECT_EQ(read.Selection, -1);
    // The painted callback runs once per object read: two objects give two calls.
    EXPECT_EQ(painted, 2);
}

TEST_F(ProjectFileTest, ReaderIsChosenByTheExactExtension) {
    const Bytes sixBytes{10, 20, 30, 40, 50, 60};
    put(at("pts.loh"), sixBytes);
    put(at("PTS.LOH"), sixBytes);

    ProjectValues values = edited();
    Scene scene;
    EXPECT_EQ(readFile(at("pts.loh"), values, scene), FileKind::PointList);
    // Each three bytes make one point: the six bytes give {10,20,30} and {40,50,60}.
    EXPECT_EQ(scene.Objets, (std::vector<THoloObj>{{10, 20, 30}, {40, 50, 60}}));
    EXPECT_EQ(values, edited()) << "a point list touches no control";

    scene.Selection = 1;
    // The upper-case name is read as a project, and these six bytes fail as one.
    EXPECT_THROW(readFile(at("PTS.LOH"), values, scene), Efichier);
    // The refused read keeps the two points and the selection set to 1 just before it.
    EXPECT_EQ(scene.NbObjets(), 2);
    EXPECT_EQ(scene.Selection, 1);
}

// What is not a regular file is refused from the descriptor, before any
// read: a named pipe without a writer would otherwise hold the reader for
// good. The window shows the program's one message; the command line names
// the file and the cause.
TEST_F(ProjectFileTest, FileThatCannotBeOpenedChangesNothing) {
    fs::create_directory(at("folder.hol"));
    ASSERT_EQ(::mkfifo(at("pipe.loh").c_str(), 0600), 0);
    // A link to a device is refused as a device, so the check looks at what the link names.
    fs::create_symlink("/dev/zero", at("zero.loh"));
    const int listening = ::socket(AF_UNIX, SOCK_STREAM, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const std::string socketName = at("socket.hol").string();
    // sun_path has fixed room; a long temporary path would not fit, so the test stops instead of
    // binding a cut name.
    ASSERT_LT(socketName.size(), sizeof address.sun_path);
    // address was zero-initialised, so the copied name stays terminated without copying a
    // terminator.
    socketName.copy(address.sun_path, socketName.size());
    ASSERT_EQ(::bind(listening, reinterpret_cast<sockaddr*>(&address), sizeof address), 0);
    // Sparse: the size alone refuses it.
    { std::ofstream(at("huge.loh")); }
    // 300 000 000 bytes at three bytes a point give the 100 000 000 points named in this file's
    // expected message.
    fs::resize_file(at("huge.loh"), 300'000'000);
    // Three bytes more than 3 × kMaxPoints is one point past the cap: 65536 points against the
    // 65535 the message names.
    put(at("capped.loh"), Bytes(3 * kMaxPoints + 3, 7));

    struct Case {
        fs::path name;
        std::string cause;
    } cases[] = {
        {at("missing.hol"), "fichier absent"},
        {at("missing.loh"), "fichier absent"},
        {at("missing") / "p.hol", "fichier absent"},
        {at("folder.hol"), "ce n'est pas un fichier ordinaire mais un dossier"},
        {at("pipe.loh"), "ce n'est pas un fichier ordinaire mais un tube nommé"},
        {at("zero.loh"), "ce n'est pas un fichier ordinaire mais un périphérique"},
        {"/dev/null", "ce n'est pas un fichier ordinaire mais un périphérique"},
        {at("socket.hol"), "ce n'est pas un fichier ordinaire"},
        {at(std::string(300, 'n') + ".hol"), "nom trop long"},
        {at("huge.loh"), "100000000 points, plus que les 65535 qu'un projet peut contenir"},
        {at("capped.loh"), "65536 points, plus que les 65535 qu'un projet peut contenir"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name.string());
        // Each case starts from edited values and a one-point scene with selection 0, so the
        // checks after the catch show that the refused file changed neither.
        ProjectValues values = edited();
        Scene scene = sceneOf({{1, 2, 3}}, 0);
        try {
            readFile(c.name, values, scene);
            ADD_FAILURE() << "read";
        } catch (const Efichier& e) {
            // what() is the same kEfichierMessage for every cause; only detailed() carries the
            // path and the cause.
            EXPECT_STREQ(e.what(), kEfichierMessage);
            EXPECT_EQ(e.detailed(),
                      "Impossible de lire le fichier « " + c.name.string() + " » : " + c.cause);
        }
        EXPECT_EQ(values, edited());
        EXPECT_EQ(scene.Objets, (std::vector<THoloObj>{{1, 2, 3}}));
        EXPECT_EQ(scene.Selection, 0);
    }
    ::close(listening);
}

// The cap is the project's: a point list of 65535 points, with the one or
// two bytes a list may end with, is read whole; the content's faults name
// their cause.
TEST_F(ProjectFileTest, AListUpToTheCapIsReadAndDamageIsNamed) {
    // This is kMaxPoints points plus two trailing bytes. With the cap at 65535 that is 196607
    // bytes, and the two extra bytes are not made into a point.
    Bytes full(3 * kMaxPoints + 2);
    for (size_t i = 0; i < full.size(); ++i)
        full[i] = static_cast<uint8_t>(i % 201);
    put(at("full.loh"), full);
    ProjectValues values;
    Scene scene;
    EXPECT_EQ(readFile(at("full.loh"), values, scene), FileKind::PointList);
    ASSERT_EQ(scene.Objets.size(), kMaxPoints);
    // The last point is bytes size-5 to size-3: with 196607 bytes, indices 196602 to 196604,
    // leaving 196605 and 196606 unused.
    EXPECT_EQ(scene.Objets.back(),
              (THoloObj{full[full.size() - 5], full[full.size() - 4], full[full.size() - 3]}));

    const Bytes project = ProjectBytes(ProjectValues(), sceneOf({{1, 2, 3}, {4, 5, 6}}));
    // A valid project less its final byte is reported as truncated, like the empty file.
    put(at("cut.hol"), Bytes(project.begin(), project.end() - 1));
    // Bytes that do not start with the project header; the reader names that as the cause.
    put(at("bytes.hol"), Bytes{0x47, 0x31, 0x0A, 0x2C, 0x01});
    put(at("empty.hol"), Bytes{});
    struct Case {
        const char* name;
        const char* cause;
    } cases[] = {
        {"cut.hol", "fichier tronqué"},
        {"empty.hol", "fichier tronqué"},
        {"bytes.hol", "ce n'est pas un projet (il ne commence pas par « H1 »)"},
    };
    // values and scene are reused from the first read; here only the named causes are checked.
    for (const Case& c : cases) {
        try {
            readFile(at(c.name), values, scene);
            ADD_FAILURE() << c.name;
        } catch (const Efichier& e) {
            EXPECT_EQ(e.detailed(),
                      "Impossible de lire le fichier « " + at(c.name).string() + " » : " + c.cause);
        }
    }
}

// Each mode must replace a longer earlier file with exactly the new bytes, so nothing of the old
// 200 bytes remains past the end. The file must also keep its 0640 permissions.
TEST_F(ProjectFileTest, BothSaveModesLeaveExactlyTheNewContent) {
    const Scene scene = sceneOf({{100, 100, 100}});
    const Bytes expected = ProjectBytes(ProjectValues(), scene);
    for (SaveMode mode : {SaveMode::Create, SaveMode::Overwrite}) {
        put(at("p.hol"), Bytes(200, 0x55)); // a longer earlier content
        fs::permissions(at("p.hol"), fs::perms(0640));
        EcrireFichierHolo(at("p.hol"), mode, ProjectValues(), scene);
        EXPECT_EQ(get(at("p.hol")), expected);
        EXPECT_EQ(fs::status(at("p.hol")).permissions(), fs::perms(0640));
        EXPECT_EQ(names(), std::set<std::string>{"p.hol"}) << "no temporary file is left";

        // Both modes must also create the file when none exists.
        fs::remove(at("p.hol"));
        EcrireFichierHolo(at("p.hol"), mode, ProjectValues(), scene);
        EXPECT_EQ(get(at("p.hol")), expected);
    }
}

TEST_F(ProjectFileTest, SaveThroughALinkReplacesTheFileItNames) {
    put(at("real.hol"), Bytes{1, 2, 3});
    fs::create_symlink(at("real.hol"), at("link.hol"));
    EcrireFichierHolo(at("link.hol"), SaveMode::Overwrite, ProjectValues(), Scene{});
    // The link survives; replacing the link itself with a new file would fail this check.
    EXPECT_TRUE(fs::is_symlink(at("link.hol")));
    EXPECT_EQ(get(at("real.hol")), ProjectBytes(ProjectValues(), Scene{}));
}

TEST_F(ProjectFileTest, FailedSaveKeepsThePreviousFile) {
    // Earlier content that every failed save must leave byte for byte.
    const Bytes previous{0x48, 0x31, 1, 2, 3};
    ProjectValues badSide;
    badSide.setText(ProjectField::HologramSide, "abc");
    const Scene one = sceneOf({{1, 1, 1}});
    // One point past what a project holds.
    const Scene tooMany = sceneOf(std::vector<THoloObj>(kMaxPoints + 1));

    struct Case {
        const char* what;
        std::function<void()> save;
    } cases[] = {
        {"field that does not convert",
         [&] { EcrireFichierHolo(at("p.hol"), SaveMode::Overwrite, badSide, one); }},
        {"too many points",
         [&] { EcrireFichierHolo(at("p.hol"), SaveMode::Create, ProjectValues(), tooMany); }},
        {"write that fails half-way",
         [&] {
             // replaceFileContent is called directly with a writer that puts three bytes and then
             // throws, so the partial output must never reach p.hol.
             replaceFileContent(at("p.hol"), [](ByteSink& sink) {
                 const uint8_t some[3] = {9, 9, 9};
                 sink.write(some, 3);
                 throw Efichier();
             });
         }},
    };
    for (const auto& c : cases) {
        put(at("p.hol"), previous);
        EXPECT_ANY_THROW(c.save()) << c.what;
        EXPECT_EQ(get(at("p.hol")), previous) << c.what;
        // Whatever held the partial bytes must be gone as well.
        EXPECT_EQ(names(), std::set<std::string>{"p.hol"}) << c.what;
    }
}

TEST_F(ProjectFileTest, SaveThatCannotWriteNamesTheFile) {
    fs::create_directory(at("folder.hol"));
    const std::pair<fs::path, std::string> cases[] = {
        {at("no-such-folder") / "p.hol", "dossier absent"},
        {at("folder.hol"), "ce n'est pas un fichier ordinaire mais un dossier"},
    };
    for (const auto& [name, cause] : cases) {
        for (SaveMode mode : {SaveMode::Create, SaveMode::Overwrite}) {
            try {
                EcrireFichierHolo(name, mode, ProjectValues(), sceneOf({{1, 1, 1}}));
                ADD_FAILURE() << "saved to " << name;
            } catch (const FileError& e) {
                // The window's message; the command line's adds the cause.
                const std::string shown =
                    "Impossible d'écrire le fichier « " + name.string() + " »";
                EXPECT_EQ(std::string(e.what()), shown);
                EXPECT_EQ(e.detailed(), shown + " : " + cause);
            }
        }
    }
    // The refused save leaves the folder in place and empty, and the missing folder is not
    // created.
    EXPECT_TRUE(fs::is_directory(at("folder.hol")));
    EXPECT_TRUE(fs::is_empty(at("folder.hol")));
    EXPECT_EQ(names(), std::set<std::string>{"folder.hol"});
}

// The reconstruction's 16-bit levels go to a PNG or a TIFF by the name;
// anything else, or a stop, leaves the target as it was and nothing beside.
TEST_F(ProjectFileTest, SixteenBitLevelsGoOnlyWhereTheyFit) {
    // A 2×2 image whose levels include the 16-bit extremes 0 and 65535.
    const GreyImage16 levels{2, 2, {0, 1, 40000, 65535}};
    // Already set, so the writer sees a stop from its start.
    std::atomic<bool> stopped{true};
    // R.TIFF shows that image extensions match in any case, unlike the ".loh" rule. The 2×2 image
    // given three levels is refused as empty or inconsistent.
    struct Case {
        const char* name;
        GreyImage16 image;
        const std::atomic<bool>* stop;
        std::string message; // empty: written; "stop": RunStopped
    } cases[] = {
        {"r.tif", levels, nullptr, ""},
        {"R.TIFF", levels, nullptr, ""},
        {"r.png", levels, nullptr, ""},
        {"r.bmp", levels, nullptr,
         "Une image BMP ne peut contenir des niveaux de gris sur 16 bits (« " +
             at("r.bmp").string() + " ») : choisissez .png, .tif ou .tiff"},
        {"r.pdf", levels, nullptr,
         "Un document PDF ne peut contenir des niveaux de gris sur 16 bits (« " +
             at("r.pdf").string() + " ») : choisissez .png, .tif ou .tiff"},
        {"r.tif", GreyImage16{2, 2, {1, 2, 3}}, nullptr,
         "L'image TIFF à écrire est vide ou incohérente"},
        {"r.tif", levels, &stopped, "stop"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + (" " + c.message));
        // A three-byte earlier file that a refused or stopped write must keep.
        put(at(c.name), Bytes{'o', 'l', 'd'});
        if (c.message.empty()) {
            saveGrey16(at(c.name), c.image, 600, c.stop);
            const Bytes written = get(at(c.name));
            ASSERT_GE(written.size(), 8u);
            // The first four bytes must be the little-endian TIFF header or the PNG signature, as
            // the name chose.
            const bool tiff = imageFormatOf(c.name) == ImageFormat::Tiff;
            EXPECT_EQ(Bytes(written.begin(), written.begin() + 4),
                      tiff ? Bytes({'I', 'I', 42, 0}) : Bytes({0x89, 'P', 'N', 'G'}));
        } else if (c.message == "stop") {
            EXPECT_THROW(saveGrey16(at(c.name), c.image, 600, c.stop), RunStopped);
        } else {
            try {
                saveGrey16(at(c.name), c.image, 600, c.stop);
                ADD_FAILURE() << "written";
            } catch (const Error& e) {
                EXPECT_EQ(e.what(), c.message);
            }
        }
        if (!c.message.empty()) {
            EXPECT_EQ(get(at(c.name)), (Bytes{'o', 'l', 'd'}));
        }
        // Written or not, the target is the only file left in the folder.
        EXPECT_EQ(names(), std::set<std::string>{c.name});
        fs::remove(at(c.name));
    }
}
