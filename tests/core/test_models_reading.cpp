// Every format gives the same cube; point clouds keep their points in file
// order; the text reader takes every separator and skips what is no point.

#include "models/ModelFile.h"
#include "tests/core/models_test_support.h"

#include <cmath>
#include <iterator>
#include <set>

using namespace frangeur;
using namespace frangeur::test;

namespace {

// Reads the file's bytes unchanged, so a fixture can be written again under another name and read
// through the name's extension.
std::string bytesOf(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Compares vertices as a set, so the test does not depend on the order or repetition in which each
// format lists the corners.
std::set<std::array<double, 3>> pointSet(const Model& model) {
    std::set<std::array<double, 3>> result;
    for (const ModelPoint& p : model.points)
        result.insert({p.x, p.y, p.z});
    return result;
}

class ModelReading : public ModelFilesTest {};

TEST_F(ModelReading, EveryMeshFormatGivesTheCube) {
    std::set<std::array<double, 3>> corners;
    for (double x : {-1.0, 1.0})
        for (double y : {-1.0, 1.0})
            for (double z : {-1.0, 1.0})
                corners.insert({x, y, z});
    // Twelve cube edges of length 2 give 24; a triangulated cube adds one diagonal of length 2√2
    // to each of its 6 faces, giving 18 edges and 24 + 12√2 ≈ 40.97.
    const double quadEdges = 12 * 2;
    const double triangleEdges = quadEdges + 6 * 2 * std::sqrt(2.0); // with the diagonals
    struct {
        std::string name;
        std::string bytes;
        size_t edges;
        double length;
    } cases[] = {
        {"cube.obj", bytesOf(fixture("cube.obj")), 12, quadEdges},
        {"CUBE.OBJ", bytesOf(fixture("cube.obj")), 12, quadEdges},
        {"cube.off", bytesOf(fixture("cube.off")), 12, quadEdges},
        {"cube.ply", bytesOf(fixture("cube.ply")), 12, quadEdges},
        {"petit-boutiste.ply", binaryPly(false), 12, quadEdges},
        {"gros-boutiste.ply", binaryPly(true), 12, quadEdges},
        {"binaire.stl", binaryStl(cubeTriangles()), 18, triangleEdges},
        // A binary STL whose header starts like an ASCII one.
        {"solid.stl", binaryStl(cubeTriangles(), "solid cube"), 18, triangleEdges},
        {"texte.stl", asciiStl(cubeTriangles()), 18, triangleEdges},
    };
    // Each case is written to disk under its own name, so "CUBE.OBJ" checks that an upper-case
    // extension is read like "cube.obj".
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const Model model = readModelFile(write(c.name, c.bytes));
        EXPECT_EQ(model.name, c.name);
        EXPECT_FALSE(model.isCloud());
        EXPECT_EQ(model.points.size(), 8u);
        EXPECT_EQ(pointSet(model), corners);
        EXPECT_EQ(model.edges.size(), c.edges);
        EXPECT_EQ(model.triangles.size(), 12u);
        EXPECT_NEAR(static_cast<double>(model.totalLength()), c.length, 1e-12);
        // Six faces of 2 × 2 give an area of 24, whichever way the faces are cut into triangles.
        EXPECT_NEAR(static_cast<double>(model.totalArea()), 24.0, 1e-12);
        EXPECT_EQ(model.bounds.min, (ModelPoint{-1, -1, -1}));
        EXPECT_EQ(model.bounds.max, (ModelPoint{1, 1, 1}));
    }
}

TEST_F(ModelReading, PointCloudsKeepTheirPointsInFileOrder) {
    const std::vector<ModelPoint> four = {{0, 0, 0}, {4, 0, 0}, {0, 2, 0}, {0, 0, 1}};
    struct {
        fs::path file;
        std::vector<ModelPoint> points;
    } cases[] = {
        {fixture("line.obj"), {{-1, 0, 0}, {0, 0, 0}, {2, 0, 0}}},
        {fixture("cloud.ply"), four},
        {fixture("cloud.csv"), four},
        {write("nuage.XYZ", "0 0 0\n4 0 0\n0 2 0\n0 0 1\n"), four},
        {write("nuage.txt", "0 0 0\n4 0 0\n0 2 0\n0 0 1\n0 0 0\n"),
         {{0, 0, 0}, {4, 0, 0}, {0, 2, 0}, {0, 0, 1}, {0, 0, 0}}}, // as it is, twice included
    };
    // The last case repeats the origin and expects five points, so clouds keep duplicates here;
    // merging happens later.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.filename().string());
        const Model model = readModelFile(c.file);
        EXPECT_TRUE(model.isCloud());
        EXPECT_EQ(model.points, c.points);
    }
}

// A cloud of several megabytes, read a chunk at a time: no point lost or
// split at a chunk's end; the progress grows to 1, and can stop the read.
TEST_F(ModelReading, ALargeCloudIsReadWholeWithItsProgress) {
    // The "x y z" line must be skipped as a header; 300000 lines make several megabytes, more than
    // one chunk.
    std::string text = "x y z\n";
    for (int k = 0; k < 300000; ++k)
        text += std::to_string(k) + " " + std::to_string(-k) + " 0.5\n";
    const fs::path file = write("grand.xyz", text);
    std::vector<double> reports;
    // Returning true lets the read go on; each call receives the fraction read so far.
    const Model model = readModelFile(file, [&](double done) {
        reports.push_back(done);
        return true;
    });
    // ASSERT rather than EXPECT, so the loop below never indexes past a short result.
    ASSERT_EQ(model.points.size(), 300000u);
    for (size_t k = 0; k < model.points.size(); ++k)
        ASSERT_EQ(model.points[k], (ModelPoint{double(k), -double(k), 0.5})) << k;
    // More than ten reports shows that the read really went chunk by chunk.
    ASSERT_GT(reports.size(), 10u);
    EXPECT_TRUE(std::is_sorted(reports.begin(), reports.end()));
    EXPECT_EQ(reports.back(), 1.0);

    // The callback returns true twice and false on its third call; exactly three calls prove the
    // read stops at the first false and throws ImportCancelled.
    int calls = 0;
    EXPECT_THROW(readModelFile(file, [&](double) { return ++calls < 3; }), ImportCancelled);
    EXPECT_EQ(calls, 3);
    // The mesh library reports too, more coarsely.
    EXPECT_THROW(readModelFile(fixture("cube.obj"), [](double) { return false; }), ImportCancelled);
}

TEST(PointCloudText, ReadsEverySeparatorAndSkipsWhatIsNoPoint) {
    const std::vector<ModelPoint> two = {{1, 2, 3}, {4, 5, 6}};
    struct {
        const char* text;
        std::vector<ModelPoint> points;
    } cases[] = {
        {"1 2 3\n4 5 6\n", two},
        {"1\t2\t3\r\n4\t 5\t6\r\n", two},
        {"1,2,3\n4, 5 ,6\n", two},
        {"1;2;3\n4 ; 5;6\n", two},
        {"X Y Z\n1 2 3\n4 5 6", two},               // a header, no end of line at the end
        {"x;y;z;rouge\n1;2;3;0\n4;5;6;255\n", two}, // colours ignored
        {"# nuage\n\n   \n1 2 3 # premier\n4 5 6\n", two},
        {"\xEF\xBB\xBF"
         "1 2 3\n4 5 6\n",
         two},
        {"1 2 3 0 0 1\n4 5 6 0 1 0\n", two},
        {"+1 2e0 .3e1\n4. 5E+0 6\n", two},
        {"-1.5 -0 1e-3\n", {{-1.5, 0, 0.001}}},
    };
    // Each text is read as a point cloud; every case must give exactly the listed points, whatever
    // its separators, headers, comments or extra columns.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(readModelBytes(ModelFormat::PointText, c.text, "nuage.xyz").points, c.points);
    }
}

} // namespace
