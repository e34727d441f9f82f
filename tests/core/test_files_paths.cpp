#include "files/FileReplace.h"
#include "files/ProjectFile.h"
#include "files/ProjectValues.h"
#include "tests/core/files_test_support.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <random>
#include <set>

using namespace frangeur;
namespace fs = std::filesystem;

namespace {

using Bytes = std::vector<uint8_t>;

class ProjectFileTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("frangeur-files-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path at(const std::string& name) const { return dir_ / name; }

    static void put(const fs::path& path, const Bytes& bytes) {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static Bytes get(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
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

ProjectValues edited() {
    ProjectValues values;
    values.setChecked(ProjectFlag::ExtentSmallestFringe, true);
    values.setText(ProjectField::ObjectDistance, "-1");
    values.setText(ProjectField::Extent, "0.75");
    return values;
}

} // namespace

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
    EXPECT_EQ(get(at("p.hol")), ProjectBytes(values, scene));

    ProjectValues back;
    Scene read = sceneOf({{9, 9, 9}}, 0);
    int painted = 0;
    EXPECT_EQ(readFile(at("p.hol"), back, read, [&](const THoloObj&) { ++painted; }),
              FileKind::Project);
    EXPECT_EQ(back, values);
    EXPECT_EQ(back.text(ProjectField::ObjectDistance), "-1");
    EXPECT_EQ(read.Objets, scene.Objets);
    EXPECT_EQ(read.Selection, -1);
    EXPECT_EQ(painted, 2);
}

TEST_F(ProjectFileTest, ReaderIsChosenByTheExactExtension) {
    const Bytes sixBytes{10, 20, 30, 40, 50, 60};
    put(at("pts.loh"), sixBytes);
    put(at("PTS.LOH"), sixBytes);

    ProjectValues values = edited();
    Scene scene;
    EXPECT_EQ(readFile(at("pts.loh"), values, scene), FileKind::PointList);
    EXPECT_EQ(scene.Objets, (std::vector<THoloObj>{{10, 20, 30}, {40, 50, 60}}));
    EXPECT_EQ(values, edited()) << "a point list touches no control";

    scene.Selection = 1;
    EXPECT_THROW(readFile(at("PTS.LOH"), values, scene), Efichier);
    EXPECT_EQ(scene.NbObjets(), 2);
    EXPECT_EQ(scene.Selection, 1);
}

TEST_F(ProjectFileTest, FileThatCannotBeOpenedChangesNothing) {
    fs::create_directory(at("folder.hol"));
    for (const char* name : {"missing.hol", "missing.loh", "folder.hol"}) {
        ProjectValues values = edited();
        Scene scene = sceneOf({{1, 2, 3}}, 0);
        EXPECT_THROW(readFile(at(name), values, scene), Efichier) << name;
        EXPECT_EQ(values, edited());
        EXPECT_EQ(scene.Objets, (std::vector<THoloObj>{{1, 2, 3}}));
        EXPECT_EQ(scene.Selection, 0);
    }
}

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

        fs::remove(at("p.hol"));
        EcrireFichierHolo(at("p.hol"), mode, ProjectValues(), scene);
        EXPECT_EQ(get(at("p.hol")), expected);
    }
}

TEST_F(ProjectFileTest, SaveThroughALinkReplacesTheFileItNames) {
    put(at("real.hol"), Bytes{1, 2, 3});
    fs::create_symlink(at("real.hol"), at("link.hol"));
    EcrireFichierHolo(at("link.hol"), SaveMode::Overwrite, ProjectValues(), Scene{});
    EXPECT_TRUE(fs::is_symlink(at("link.hol")));
    EXPECT_EQ(get(at("real.hol")), ProjectBytes(ProjectValues(), Scene{}));
}

TEST_F(ProjectFileTest, FailedSaveKeepsThePreviousFile) {
    const Bytes previous{0x48, 0x31, 1, 2, 3};
    ProjectValues badSide;
    badSide.setText(ProjectField::HologramSide, "abc");
    const Scene one = sceneOf({{1, 1, 1}});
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
        EXPECT_EQ(names(), std::set<std::string>{"p.hol"}) << c.what;
    }
}

TEST_F(ProjectFileTest, SaveThatCannotWriteNamesTheFile) {
    fs::create_directory(at("folder.hol"));
    for (const fs::path& name : {at("no-such-folder") / "p.hol", at("folder.hol")}) {
        for (SaveMode mode : {SaveMode::Create, SaveMode::Overwrite}) {
            try {
                EcrireFichierHolo(name, mode, ProjectValues(), sceneOf({{1, 1, 1}}));
                ADD_FAILURE() << "saved to " << name;
            } catch (const Error& e) {
                EXPECT_EQ(std::string(e.what()),
                          "Impossible d'écrire le fichier « " + name.string() + " »");
            }
        }
    }
    EXPECT_TRUE(fs::is_directory(at("folder.hol")));
    EXPECT_TRUE(fs::is_empty(at("folder.hol")));
    EXPECT_EQ(names(), std::set<std::string>{"folder.hol"});
}
