// What frangeur-calc tells of the sheet: the geometry report against values
// worked out by hand, the quality figures of the sheet as the options take
// it, and the command lines it refuses.

#include "app/calc/CalcOptions.h"
#include "app/calc/CalcRun.h"
#include "calibration/TestSheet.h"
#include "tests/core/image_file_readers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

using namespace frangeur;
using namespace frangeur::calc;
namespace fs = std::filesystem;

namespace {

class CalcSheetTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() /
               ("frangeur-calc-sheet-" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // A point list of these grid points.
    std::string pointList(const std::vector<std::array<uint8_t, 3>>& points) {
        const fs::path name = dir_ / "points.loh";
        std::ofstream file(name, std::ios::binary);
        for (const auto& p : points)
            file.write(reinterpret_cast<const char*>(p.data()), 3);
        return name.string();
    }

    struct Ran {
        int code = 0;
        std::string out, err;
    };
    Ran run(const std::vector<std::string>& args) {
        std::ostringstream out, err;
        Ran ran;
        ran.code = runCalc(parseCalcOptions(args), out, err, false);
        ran.out = out.str();
        ran.err = err.str();
        return ran;
    }

    // The figures of the first line of a --qualite run.
    struct Figures {
        double efficiency = 0, contrast = 0;
    };
    Figures figures(std::vector<std::string> args) {
        args.push_back("--silencieux");
        const Ran ran = run(args);
        EXPECT_EQ(ran.code, 0) << ran.err;
        std::smatch m;
        static const std::regex line(
            "à [0-9,]+ m : Efficacité : ([0-9,]+) % · Contraste : ([0-9,]+) dB \\(1 point à "
            "cette distance\\)\n");
        if (!std::regex_search(ran.out, m, line)) {
            ADD_FAILURE() << ran.out;
            return {};
        }
        const auto number = [](std::string text) {
            std::replace(text.begin(), text.end(), ',', '.');
            return std::stod(text);
        };
        return {number(m[1]), number(m[2])};
    }

    fs::path dir_;
};

// 600 ppp: p = 25,4 mm / 600; at z the fringes of a zone are two pixels
// apart at r = z λ / 2p (in pixels z λ / 2p²); the largest angle is
// asin(λ / 2p). Worked out here from the definitions, not from the code.
TEST_F(CalcSheetTest, GeometryReportsTheAliasingRadiusOfEachDepth) {
    const double p = 0.0254 / 600, lambda = 632.8e-9;
    const double at1 = 1.0 * lambda / (2 * p * p), at15 = 1.5 * lambda / (2 * p * p);
    ASSERT_NEAR(at1, 176.55, 0.01);
    ASSERT_NEAR(at15, 264.83, 0.01);
    const double angle = std::asin(lambda / (2 * p)) * 180 / M_PI;
    ASSERT_NEAR(angle, 0.428, 0.0005);

    // Points at Z 0 (1 m) and 200 (1,5 m) with the start-up values, the
    // emission unlimited: on 300 pixels every zone reaches a corner more
    // than 177 pixels away, and none is 265 pixels away.
    const std::string points = pointList({{100, 100, 0}, {60, 60, 0}, {100, 100, 200}});
    const Ran ran = run({points, "--geometrie", "--sans-limite"});
    EXPECT_EQ(ran.code, 0) << ran.err;
    EXPECT_NE(ran.out.find("Pas des pixels : 42,33 µm · angle de diffraction le plus grand : "
                           "0,428°\n"),
              std::string::npos)
        << ran.out;
    EXPECT_NE(ran.out.find("z = 1 m : repliement au-delà de 177 pixels, 2 zones sur 2 le "
                           "dépassent"),
              std::string::npos)
        << ran.out;
    EXPECT_NE(ran.out.find("z = 1,5 m : repliement au-delà de 265 pixels, la zone reste en deçà"),
              std::string::npos)
        << ran.out;
    // Nothing is computed or written.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// One point whose zone covers the image, at its distance: the sheet's
// options change its figures the way the physics says.
TEST_F(CalcSheetTest, QualityFiguresFollowTheSheetsOptions) {
    const std::string point = pointList({{100, 100, 100}});
    const std::vector<std::string> base = {point,          "--qualite", "1.25", "--sans-limite",
                                           "--noir-blanc", "--cote",    "200"};
    const auto with = [&](std::vector<std::string> more) {
        std::vector<std::string> args = base;
        args.insert(args.end(), more.begin(), more.end());
        return figures(args);
    };
    const Figures ideal = with({"--sans-lumiere-directe"});
    // Black toner on clear film, dots just covering their pixel: nearly the
    // ideal black-and-white sheet.
    const Figures clear = with({"--sans-lumiere-directe", "--feuille-imprimee",
                                "--transmission-encre", "0", "--transmission-film", "1"});
    EXPECT_NEAR(clear.efficiency, ideal.efficiency, 0.15 * ideal.efficiency);
    // Real toner and film pass (0,9 - 0,05)² of the light to the point.
    const Figures printed = with({"--sans-lumiere-directe", "--feuille-imprimee"});
    EXPECT_NEAR(printed.efficiency / clear.efficiency, 0.85 * 0.85, 0.1);
    // Dots of three pitches (127 µm at 600 ppp) fill the fringes in.
    const Figures blotted =
        with({"--sans-lumiere-directe", "--feuille-imprimee", "--point-encre", "127"});
    EXPECT_LT(blotted.efficiency, 0.8 * printed.efficiency);
    // The direct light of the ideal sheet lands everywhere: less contrast.
    const Figures wall = with({});
    EXPECT_LT(wall.contrast, ideal.contrast - 3);
}

TEST_F(CalcSheetTest, QualityIsToldAtEachDistanceAndWritesNothing) {
    const std::string point = pointList({{100, 100, 100}});
    const Ran ran = run({point, "--qualite", "1.25,1", "--cote", "120", "--silencieux"});
    EXPECT_EQ(ran.code, 0) << ran.err;
    EXPECT_TRUE(
        std::regex_match(ran.out, std::regex("à 1,25 m : Efficacité : [0-9,]+ % · Contraste : "
                                             "[0-9,]+ dB \\(1 point à cette distance\\)\n"
                                             "à 1 m : Aucun point à cette distance : pas de "
                                             "mesure.\n")))
        << ran.out;
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// The test sheet, without input: one pixel a dot at the resolution asked,
// black and white, and refused at a resolution it cannot be made at.
TEST_F(CalcSheetTest, WritesTheTestSheetAtTheResolutionAsked) {
    const fs::path png = dir_ / "mire.png";
    const Ran ran = run({"--mire", "-o", png.string(), "--resolution", "300"});
    ASSERT_EQ(ran.code, 0) << ran.err;
    EXPECT_NE(ran.err.find("mire d'étalonnage à 300 ppp écrite dans"), std::string::npos);
    const frangeur::testing::PngRead sheet = frangeur::testing::readPng(png);
    EXPECT_EQ(sheet.width, testSheetLayout(300).side);
    EXPECT_EQ(sheet.bitDepth, 1);
    EXPECT_EQ(sheet.physX, 11811u); // 300 ppp in dots per metre
    EXPECT_TRUE(
        std::ranges::all_of(sheet.colours, [](uint32_t c) { return c == 0 || c == 0xFFFFFF; }));

    const Ran refused = run({"--mire", "-o", (dir_ / "m.pdf").string(), "--resolution", "30"});
    EXPECT_NE(refused.code, 0);
    EXPECT_NE(refused.err.find("La mire d'étalonnage se fait de 50 à 2400 points par pouce, pas "
                               "à 30"),
              std::string::npos)
        << refused.err;
    EXPECT_FALSE(fs::exists(dir_ / "m.pdf"));
}

TEST_F(CalcSheetTest, RefusesSheetOptionsThatCannotApply) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"p.loh", "--qualite", "0"},
         "--qualite attend des distances positives en mètres, séparées par des virgules, pas « 0 "
         "»"},
        {{"p.loh", "--qualite", "1,-2"},
         "--qualite attend des distances positives en mètres, séparées par des virgules, pas « "
         "1,-2 »"},
        {{"p.loh", "--qualite", "1", "--point-encre", "0"},
         "--point-encre attend un diamètre de 0.01 à 1000 micromètres, pas « 0 »"},
        {{"p.loh", "--qualite", "1", "--point-encre", "2000"},
         "--point-encre attend un diamètre de 0.01 à 1000 micromètres, pas « 2000 »"},
        {{"p.loh", "--qualite", "1", "--transmission-encre", "1.5"},
         "--transmission-encre attend une valeur de 0 à 1, pas « 1.5 »"},
        {{"p.loh", "--qualite", "1", "--resolution-reelle", "abc"},
         "--resolution-reelle attend un nombre positif de points par pouce, pas « abc »"},
        {{"p.loh", "--feuille-imprimee"},
         "--feuille-imprimee, --sans-lumiere-directe et les options de l'imprimante ne valent "
         "qu'avec --qualite"},
        {{"p.loh", "--qualite", "1", "-o", "h.bmp"},
         "--qualite n'écrit aucun fichier : calculez l'hologramme (-o) ou sa reconstruction à "
         "part"},
        {{"p.loh", "--qualite", "1", "--reconstruction", "1"},
         "--qualite n'écrit aucun fichier : calculez l'hologramme (-o) ou sa reconstruction à "
         "part"},
        {{"--mire", "p.loh"}, "--mire n'a pas de fichier d'entrée (« p.loh »)"},
        {{"--mire", "--regle"}, "--mire s'écrit seule, avec -o et --resolution"},
        {{"--mire", "--qualite", "1"}, "--mire s'écrit seule, avec -o et --resolution"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        try {
            parseCalcOptions(c.args);
            ADD_FAILURE() << "accepted";
        } catch (const UsageError& e) {
            EXPECT_EQ(e.message, c.message);
        }
    }
}

} // namespace
