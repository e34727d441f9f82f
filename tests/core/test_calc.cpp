/*
 * Tests of the command-line calculator, driven through parseCalcOptions and runCalc. Each CalcTest
 * gets a fresh temporary folder, writes its input there, runs the calculator with an argument list
 * and captures its error stream. It then compares what was written with what the program's own
 * code gives for the same values: bitmaps against ReferenceEngine through hologramOf,
 * reconstructions against Reconstruction, and projects read back through OpenedFile. Failing runs
 * must return 1, print exactly one line prefixed "frangeur-calc : ", and leave no output and any
 * earlier project unchanged. The CalcOptionsTest cases check parsing alone, and CalcStop checks
 * that SIGINT ends a blocked read.
 */
#include "app/calc/CalcOptions.h"
#include "app/calc/CalcRun.h"
#include "app/calc/StopSignals.h"
#include "files/ByteStreams.h"
#include "files/ProjectFile.h"
#include "models/ModelFile.h"
#include "models/ModelImport.h"
#include "synthesis/Reconstruction.h"
#include "synthesis/ReconstructionImages.h"
#include "synthesis/RunParameters.h"
#include "synthesis/Synthesis.h"
#include "synthesis/ZoneTable.h"
#include "tests/core/image_file_readers.h"
#include "tests/core/models_test_support.h"

#include <gtest/gtest.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <future>
#include <sstream>
#include <thread>

#include <pthread.h>
#include <unistd.h>

using namespace frangeur;
using namespace frangeur::calc;
using frangeur::test::fixture;
using frangeur::test::gridCloud;
using frangeur::testing::loadBitmap;
using frangeur::testing::PngRead;
using frangeur::testing::readPng;
namespace fs = std::filesystem;

namespace {

// Fixture giving each test its own folder. The folder is emptied before the test and removed after
// it, so outputs never carry over from one test to the next.
class CalcTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The name joins the run's random seed and the test's name, so two tests never share a
        // folder. The remove_all clears whatever an earlier run with the same seed may have left
        // behind.
        dir_ =
            fs::temp_directory_path() /
            ("frangeur-calc-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
             "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    // The temporary ofstream is closed at the end of the statement, so the file is complete on
    // disk before its path is returned. The bytes are written unchanged, in binary mode.
    fs::path writeBytes(const std::string& name, const std::vector<uint8_t>& bytes) {
        fs::path p = dir_ / name;
        std::ofstream(p, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()),
                   static_cast<std::streamsize>(bytes.size()));
        return p;
    }

    // parseCalcOptions is called here without a try, so a UsageError reaches the test as an
    // exception rather than as an exit code. When messages is given, it receives everything
    // runCalc wrote to its error stream.
    int run(std::vector<std::string> args, std::string* messages = nullptr) {
        std::ostringstream err;
        int code = runCalc(parseCalcOptions(args), err, false);
        if (messages) *messages = err.str();
        return code;
    }

    fs::path dir_;
};

// Four points in X, Y, Z order, with depths at both ends of the byte range. The last point repeats
// the first, so the renderer must handle a duplicate.
const std::vector<THoloObj> kPoints = {{100, 100, 0}, {40, 150, 200}, {180, 20, 90}, {100, 100, 0}};

// A grey TIFF of 16 bits as libtiff reads it, levels row by row.
struct Tiff16 {
    // The zeros stay when the file cannot be opened or a tag is absent, so the checks fail on a
    // value instead of reading garbage.
    uint32_t width = 0, height = 0;
    uint16_t bits = 0, samples = 0, photometric = 0;
    float xResolution = 0;
    // Row after row, width × height values, filled only for one sample of 16 bits.
    std::vector<uint16_t> levels;
};

// Reads the tags as libtiff reports them. Bits and samples per pixel use libtiff's defaults when
// their tags are absent. A scanline that fails to read stops the loop and leaves levels short, so
// a later comparison of levels fails instead of passing on partial data.
Tiff16 readTiff16(const fs::path& name) {
    Tiff16 out;
    TIFF* tif = TIFFOpen(name.c_str(), "r");
    if (!tif) return out;
    TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &out.width);
    TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &out.height);
    TIFFGetFieldDefaulted(tif, TIFFTAG_BITSPERSAMPLE, &out.bits);
    TIFFGetFieldDefaulted(tif, TIFFTAG_SAMPLESPERPIXEL, &out.samples);
    TIFFGetField(tif, TIFFTAG_PHOTOMETRIC, &out.photometric);
    TIFFGetField(tif, TIFFTAG_XRESOLUTION, &out.xResolution);
    if (out.bits == 16 && out.samples == 1) {
        std::vector<uint16_t> row(out.width);
        for (uint32_t y = 0; y < out.height; ++y) {
            // TIFFReadScanline returns 1 for a row read and -1 on error.
            if (TIFFReadScanline(tif, row.data(), y, 0) != 1) break;
            out.levels.insert(out.levels.end(), row.begin(), row.end());
        }
    }
    TIFFClose(tif);
    return out;
}

// A point list is three bytes per point, X, Y then Z, with no header. kPoints gives 12 bytes, and
// an empty vector gives the empty list used for the division-by-zero cases.
std::vector<uint8_t> pointList(const std::vector<THoloObj>& points) {
    std::vector<uint8_t> bytes;
    for (const auto& p : points)
        bytes.insert(bytes.end(), {p.X, p.Y, p.Z});
    return bytes;
}

// The renderer gives the pixels of the straightforward loop for the same
// field values, whatever the options.
TEST_F(CalcTest, RendersTheReferencePixelsForEveryOption) {
    // Every option set renders the same four points at side 64, with --silencieux, into out.bmp.
    // Each run overwrites the previous bitmap before it is checked.
    fs::path list = writeBytes("scene.loh", pointList(kPoints));
    const std::vector<std::vector<std::string>> optionSets = {
        {},
        {"--noir-blanc"},
        {"--noir-blanc", "--fond-blanc"},
        {"--inverser", "--couleurs", "Rouge,Turquoise"},
        {"--sans-limite", "--couleurs", "Blanc,Noir"},
        {"--mode", "rayon", "--etendue", "12"},
        {"--mode", "taille-min"},
        {"--mode", "rayon", "--noir-blanc", "--inverser", "--sans-limite"},
        {"--cote", "57", "--taille-objet", "120", "--position-z", "0.3", "--taille-z", "0.05"},
        {"--lambda", "532", "--resolution", "1200", "--couleurs", "jaune,violet"},
    };
    // The expected image is built from the same arguments, so the options reach the reference loop
    // only through fieldsFor.
    for (const auto& extra : optionSets) {
        std::vector<std::string> args = {list.string(),  "-o",     (dir_ / "out.bmp").string(),
                                         "--silencieux", "--cote", "64"};
        args.insert(args.end(), extra.begin(), extra.end());
        ASSERT_EQ(run(args), 0);

        // The arguments are parsed again and applied over the start-up project values, which is
        // how a point list gets its fields.
        CalcOptions options = parseCalcOptions(args);
        SynthesisFields fields = fieldsFor(ProjectValues('.'), options);
        ReferenceEngine reference;
        const HoloImage expected = hologramOf(fields, kPoints, reference);
        // PrintToString names the option set whose pixels differ.
        EXPECT_TRUE(loadBitmap(dir_ / "out.bmp") == expected) << ::testing::PrintToString(extra);
    }
}

// A project with side 50, extent given as a radius of 9 pixels, and kPoints as its scene.
TEST_F(CalcTest, ReadsAProjectAndWritesBesideIt) {
    ProjectValues values('.');
    values.setText(ProjectField::HologramSide, "50");
    values.setChecked(ProjectFlag::ExtentRadius, true);
    values.setText(ProjectField::Extent, "9");
    Scene scene;
    scene.Objets = kPoints;
    // Create writes a new file. The run below must read these values back from it.
    EcrireFichierHolo(dir_ / "projet.hol", SaveMode::Create, values, scene);

    // Without -o, the bitmap gets the project's stem and is written beside it.
    ASSERT_EQ(run({(dir_ / "projet.hol").string(), "--silencieux"}), 0);
    HoloImage image = loadBitmap(dir_ / "projet.bmp");
    EXPECT_EQ(image.side(), 50);

    // An argument list holding only an input overrides nothing, so the project's radius flag and
    // extent come through as rayonPix and epsilon "9".
    SynthesisFields fields = fieldsFor(values, parseCalcOptions({"x"}));
    EXPECT_TRUE(fields.rayonPix);
    EXPECT_EQ(fields.epsilon, "9");
}

TEST_F(CalcTest, FailuresReportTheProgramsMessageAndWriteNothing) {
    fs::path list = writeBytes("scene.loh", pointList(kPoints));
    fs::path empty = writeBytes("vide.loh", {});
    // Four bytes that the project reader reports as truncated.
    fs::path damaged = writeBytes("abime.hol", {0x48, 0x31, 0x0A, 0x2C});
    fs::path out = dir_ / "out.bmp";
    // Each case pairs the arguments with the message expected after the program's prefix.
    struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        // A file error names the file and the cause.
        {{(dir_ / "absent.hol").string()},
         "Impossible de lire le fichier « " + (dir_ / "absent.hol").string() +
             " » : fichier absent"},
        {{damaged.string()},
         "Impossible de lire le fichier « " + damaged.string() + " » : fichier tronqué"},
        {{empty.string()}, "Division par zéro en virgule flottante"},
        // A text that is no number gets the program's own conversion message.
        {{list.string(), "--cote", "abc"}, "'abc' n'est pas une valeur entière correcte"},
        {{list.string(), "--lambda", "abc"},
         "'abc' n'est pas une valeur en virgule flottante correcte"},
        // Refused before any computing: a bitmap over 4 GiB, a folder that
        // does not exist (the output is moved there below).
        {{list.string(), "--cote", "40000"}, "L'image est trop grande pour un fichier bitmap"},
        {{list.string(), "--cote", "16000", "--sans-limite", "-o",
          (dir_ / "absent" / "out.bmp").string()},
         "Impossible d'écrire le fichier « " + (dir_ / "absent" / "out.bmp").string() +
             " » : dossier absent"},
    };
    // Cases without their own -o get out.bmp, so the final check always looks at one fixed path.
    for (auto& c : cases) {
        if (std::find(c.args.begin(), c.args.end(), "-o") == c.args.end())
            c.args.insert(c.args.end(), {"-o", out.string()});
        std::string messages;
        EXPECT_EQ(run(c.args, &messages), 1) << c.message;
        // The error stream must hold exactly that one line, with no other output before it.
        EXPECT_EQ(messages, "frangeur-calc : " + c.message + "\n");
        // Nothing may be written, even for a failure found after parsing.
        EXPECT_FALSE(fs::exists(out)) << c.message;
    }
}

// Values that no run could use are command-line errors naming the option,
// whatever the input: the range is the run's, the side's the project's.
TEST(CalcOptionsTest, ValuesNoRunCouldUseNameTheirOption) {
    // Each case must be refused with the exact message, which quotes the text as given, "=" form
    // included.
    struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"--cote", "0"}, "--cote attend une taille de 1 à 65535 pixels, pas « 0 »"},
        {{"--cote", "-5"}, "--cote attend une taille de 1 à 65535 pixels, pas « -5 »"},
        {{"--cote", "65536"}, "--cote attend une taille de 1 à 65535 pixels, pas « 65536 »"},
        {{"--cote=$10000"}, "--cote attend une taille de 1 à 65535 pixels, pas « $10000 »"},
        {{"--resolution", "0"},
         "--resolution attend un nombre positif de points par pouce, pas « 0 »"},
        {{"--resolution", "-600"},
         "--resolution attend un nombre positif de points par pouce, pas « -600 »"},
        {{"--lambda", "-5"},
         "--lambda attend une longueur d'onde positive en nanomètres, pas « -5 »"},
        {{"--lambda", "0"},
         "--lambda attend une longueur d'onde positive en nanomètres, pas « 0 »"},
        {{"--reconstruction", "1", "-o", "r.bmp"},
         "--reconstruction écrit des niveaux de gris sur 16 bits, qu'une image BMP ne peut "
         "contenir (« r.bmp ») : choisissez .png, .tif ou .tiff"},
        {{"-o", "R.PDF", "--reconstruction", "1"},
         "--reconstruction écrit des niveaux de gris sur 16 bits, qu'un document PDF ne peut "
         "contenir (« R.PDF ») : choisissez .png, .tif ou .tiff"},
    };
    for (auto& c : cases) {
        // "a.loh" becomes the input. Parsing alone never opens it, so the file need not exist.
        c.args.insert(c.args.begin(), "a.loh");
        try {
            parseCalcOptions(c.args);
            // Reached only if parsing accepted the arguments, which counts as a failure.
            ADD_FAILURE() << ::testing::PrintToString(c.args);
        } catch (const UsageError& e) {
            EXPECT_EQ(e.message, c.message);
        }
    }
    // The extremes are taken.
    const CalcOptions o =
        parseCalcOptions({"a.loh", "--cote", "65535", "--resolution", "1", "--lambda", "0.001",
                          "-o", "r.TIFF", "--reconstruction", "1"});
    // The bounds 65535, 1 and 0.001 are accepted and kept as the texts given. A capitalised .TIFF
    // counts as a 16-bit format.
    EXPECT_EQ(*o.cote, "65535");
    EXPECT_EQ(o.resolution, "1");
    EXPECT_EQ(o.lambda, "0.001");
}

TEST(CalcOptionsTest, UsageErrors) {
    // Each list must throw: no input, two inputs, an unknown option, a missing value, an unknown
    // mode, one colour or an unknown colour, negative threads, a value given to a flag, model
    // options out of range, and a project name that is missing or empty.
    const std::vector<std::vector<std::string>> bad = {
        {},
        {"a.hol", "b.hol"},
        {"a.hol", "--inconnue"},
        {"a.hol", "--cote"},
        {"a.hol", "--mode", "carre"},
        {"a.hol", "--couleurs", "Noir"},
        {"a.hol", "--couleurs", "Noir,Rose"},
        {"a.hol", "--threads", "-1"},
        {"a.hol", "--inverser=1"},
        {"a.hol", "--version=4"},
        {"a.obj", "--echantillonnage", "cercle"},
        {"a.obj", "--points", "0"},
        {"a.obj", "--points", "abc"},
        {"a.obj", "--points", "1000001"},
        {"a.obj", "--sans-fusion=1"},
        {"a.obj", "--enregistrer-projet"},
        {"a.obj", "--enregistrer-projet="},
    };
    for (const auto& args : bad)
        EXPECT_THROW(parseCalcOptions(args), UsageError) << ::testing::PrintToString(args);
    // Options may come before the input, and "--cote=120" parses like "--cote 120".
    CalcOptions o = parseCalcOptions({"--cote=120", "a.loh", "--threads", "2"});
    EXPECT_EQ(*o.cote, "120");
    EXPECT_EQ(o.threads, 2);
    // --aide and --version need no input.
    EXPECT_TRUE(parseCalcOptions({"--aide"}).help);
    EXPECT_TRUE(parseCalcOptions({"--version"}).version);
    EXPECT_FALSE(parseCalcOptions({"a.hol"}).version);

    // A model's defaults are vertices, at most 500 points, merging on, and no project.
    o = parseCalcOptions({"a.obj"});
    EXPECT_EQ(o.sampling, SamplingMode::Vertices);
    EXPECT_EQ(o.maxPoints, 500u);
    EXPECT_TRUE(o.merge);
    EXPECT_EQ(o.saveProject, "");
    // "arêtes" with its accent and "aretes" without it both select Edges.
    o = parseCalcOptions({"a.obj", "--echantillonnage", "arêtes", "--points", "42", "--sans-fusion",
                          "--enregistrer-projet", "b.hol"});
    EXPECT_EQ(o.sampling, SamplingMode::Edges);
    EXPECT_EQ(o.maxPoints, 42u);
    EXPECT_FALSE(o.merge);
    EXPECT_EQ(o.saveProject, "b.hol");
    EXPECT_EQ(parseCalcOptions({"a.obj", "--echantillonnage=aretes"}).sampling,
              SamplingMode::Edges);
    EXPECT_EQ(parseCalcOptions({"a.obj", "--echantillonnage=surface"}).sampling,
              SamplingMode::Surface);
    // 1000000 is the largest count taken; 1000001 is refused above.
    EXPECT_EQ(parseCalcOptions({"a.obj", "--points=1000000"}).maxPoints, 1000000u);
}

// Choosing a mode resets the extent to that mode's start value, unless --etendue follows.
TEST(CalcOptionsTest, AModeChangeBringsThatModesStartValue) {
    ProjectValues start('.');
    struct {
        std::vector<std::string> args;
        const char* epsilon;
    } cases[] = {
        {{"a", "--mode", "rayon"}, "80"},
        {{"a", "--mode", "taille-min"}, "2"},
        {{"a", "--mode", "lambdas"}, "6"},
        {{"a", "--mode", "rayon", "--etendue", "15"}, "15"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(fieldsFor(start, parseCalcOptions(c.args)).epsilon, c.epsilon);
}

// A point list starts from the program's start-up values, the very ones the
// synthesis record defaults to, in either decimal separator.
TEST(CalcOptionsTest, APointListStartsFromTheWindowsStartValues) {
    // A point list with no options must give exactly SynthesisFields::defaults('.'), field by
    // field.
    const SynthesisFields f = fieldsFor(ProjectValues('.'), parseCalcOptions({"a.loh"}));
    const SynthesisFields d = SynthesisFields::defaults('.');
    EXPECT_EQ((std::vector{f.resImp, f.echTZ, f.echPZ, f.coteHolo, f.echXY, f.lambda, f.epsilon}),
              (std::vector{d.resImp, d.echTZ, d.echPZ, d.coteHolo, d.echXY, d.lambda, d.epsilon}));
    EXPECT_EQ(
        (std::vector{f.limiter, f.nbLambdas, f.rayonPix, f.inverser, f.fondBlanc, f.noirBlanc}),
        (std::vector{d.limiter, d.nbLambdas, d.rayonPix, d.inverser, d.fondBlanc, d.noirBlanc}));
    EXPECT_EQ(std::pair(f.couleur1, f.couleur2), std::pair(d.couleur1, d.couleur2));
    // With ',' as the separator, the project's depth text and the record's default still match.
    EXPECT_EQ(ProjectValues(',').text(ProjectField::ObjectDepth),
              SynthesisFields::defaults(',').echTZ);
}

} // namespace

namespace {

// --reconstruction writes what the sheet shows at that distance instead of
// the hologram: a 16-bit PNG of the intensity, brightest pixel 65535.
TEST_F(CalcTest, ReconstructionWritesTheIntensityAsSixteenBitPng) {
    // The second point lies at depth 100. The reconstruction below is focused at 1.25, which the
    // test comment gives as that point's distance.
    const std::vector<THoloObj> points = {{60, 60, 0}, {140, 80, 100}};
    fs::path list = writeBytes("scene.loh", pointList(points));
    std::string messages;
    // With no -o, the reconstruction is written as scene.png beside the list and no bitmap is
    // made. Messages are shown only if the run fails.
    ASSERT_EQ(run({list.string(), "--cote", "128", "--noir-blanc", "--sans-limite",
                   "--reconstruction", "1.25"},
                  &messages),
              0)
        << messages;
    EXPECT_FALSE(fs::exists(dir_ / "scene.bmp"));
    const PngRead png = readPng(dir_ / "scene.png");
    ASSERT_EQ(png.width, 128);
    ASSERT_EQ(png.height, 128);
    ASSERT_EQ(png.bitDepth, 16);
    ASSERT_EQ(png.colourType, PNG_COLOR_TYPE_GRAY);

    // The same intensity as the reconstruction of the same hologram, at the
    // wavelength and pitch of the run; the second point, at 1.25 m, is the
    // brightest spot.
    CalcOptions options = parseCalcOptions({list.string(), "--cote", "128", "--noir-blanc",
                                            "--sans-limite", "--reconstruction", "1.25"});
    // The hologram is rebuilt from the same parsed arguments, then reconstructed independently of
    // the run.
    SynthesisFields fields = fieldsFor(ProjectValues('.'), options);
    ReferenceEngine reference;
    const HoloImage hologram = hologramOf(fields, points, reference);
    RunParameters params = lireParametres(fields);
    // The pitch is one pixel at 600 dots per inch, 0.0254/600 ≈ 42.3 µm, and the wavelength is
    // 632.8 nm. intensityToSixteenBits scales the intensity to the 16-bit levels compared below.
    std::vector<uint16_t> expected = intensityToSixteenBits(
        Reconstruction(hologram, 0.0254 / 600, 632.8e-9, 1).intensityAt(1.25));
    ASSERT_EQ(png.levels.size(), expected.size());
    // A difference of one level is allowed for rounding.
    for (size_t i = 0; i < expected.size(); ++i)
        ASSERT_NEAR(png.levels[i], expected[i], 1) << "pixel " << i;
    // The zone of the second point gives its centre. The brightest pixel must sit there, at
    // row-major index CentreY × 128 + CentreX.
    THoloProp second = zonePourPoint(params, points[1]);
    size_t brightest = static_cast<size_t>(std::max_element(png.levels.begin(), png.levels.end()) -
                                           png.levels.begin());
    EXPECT_EQ(png.levels[brightest], 65535);
    EXPECT_EQ(brightest, static_cast<size_t>(second.CentreY) * 128 + second.CentreX);

    // -o names the file, and its extension the format: the same levels in a
    // TIFF; a failed run writes none.
    fs::path named = dir_ / "vue.png";
    // The "=" form of --reconstruction, at side 64, written as a PNG named by -o.
    ASSERT_EQ(run({list.string(), "-o", named.string(), "--silencieux", "--cote", "64",
                   "--reconstruction=0.8"}),
              0);
    const PngRead small = readPng(named);
    EXPECT_EQ(small.width, 64);
    // The extension is matched without regard to case, and either spelling of TIFF must hold the
    // PNG's levels exactly.
    for (const char* tif : {"vue.tif", "VUE.TIFF"}) {
        ASSERT_EQ(run({list.string(), "-o", (dir_ / tif).string(), "--silencieux", "--cote", "64",
                       "--reconstruction=0.8"}),
                  0);
        const Tiff16 tiff = readTiff16(dir_ / tif);
        EXPECT_EQ(tiff.width, 64u) << tif;
        EXPECT_EQ(tiff.height, 64u);
        EXPECT_EQ(tiff.bits, 16);
        EXPECT_EQ(tiff.samples, 1);
        EXPECT_EQ(tiff.photometric, PHOTOMETRIC_MINISBLACK);
        // 600 dots per inch, the same resolution the pitch above is built from.
        EXPECT_EQ(tiff.xResolution, 600.0f);
        EXPECT_EQ(tiff.levels, small.levels) << tif;
    }
    // An unknown extension is refused before computing, as for a hologram.
    EXPECT_EQ(run({list.string(), "-o", (dir_ / "vue.jpg").string(), "--silencieux",
                   "--reconstruction=0.8"},
                  &messages),
              1);
    // A .jpg is refused by name before any computing.
    EXPECT_NE(messages.find("ne se termine par l'extension d'aucun format d'image connu"),
              std::string::npos)
        << messages;
    EXPECT_FALSE(fs::exists(dir_ / "vue.jpg"));
    // An empty list fails while computing, and no PNG may appear.
    fs::path empty = writeBytes("vide.loh", {});
    EXPECT_EQ(run({empty.string(), "--silencieux", "--reconstruction", "1", "-o",
                   (dir_ / "rien.png").string()},
                  &messages),
              1);
    EXPECT_NE(messages.find("Division par zéro en virgule flottante"), std::string::npos);
    EXPECT_FALSE(fs::exists(dir_ / "rien.png"));
    // Too large a side is refused before the hologram is computed.
    EXPECT_EQ(run({list.string(), "--cote", "9000", "--reconstruction", "1", "-o",
                   (dir_ / "rien.png").string()},
                  &messages),
              1);
    // A side of 9000 exceeds the reconstruction's limit of 8192 pixels and is refused before the
    // hologram.
    EXPECT_NE(messages.find("La reconstruction est limitée"), std::string::npos) << messages;
    EXPECT_FALSE(fs::exists(dir_ / "rien.png"));

    // A distance that is not a positive number is a usage error.
    for (const char* z : {"abc", "0", "-1", "1,5", "", "1e999"})
        EXPECT_THROW(parseCalcOptions({"a.loh", "--reconstruction", z}), UsageError) << z;
    // --reconstruction with no value following is also refused.
    EXPECT_THROW(parseCalcOptions({"a.loh", "--reconstruction"}), UsageError);
    // The distance is parsed into an optional number.
    EXPECT_EQ(*parseCalcOptions({"a.loh", "--reconstruction", "0.75"}).reconstruction, 0.75);
}

} // namespace

namespace {

// Imports the cube fixture with the given settings, using the same importer the run uses, so the
// expected points follow it.
std::vector<THoloObj> cubePoints(SamplingMode mode, uint32_t maxPoints, bool merge) {
    ImportSettings settings;
    settings.sampling = mode;
    settings.maxPoints = maxPoints;
    settings.merge = merge;
    return importModelFile(fixture("cube.obj"), settings);
}

// frangeur-calc cube.obj --enregistrer-projet cube.hol: the cube's corners in
// a project with the start-up values, read back by the program's reader; no
// hologram is computed.
TEST_F(CalcTest, ConvertsAModelIntoAProject) {
    // The model is copied into the test folder, so the check that cube.bmp is absent looks where a
    // default output would go.
    const fs::path model = dir_ / "cube.obj";
    fs::copy_file(fixture("cube.obj"), model);
    std::string messages;
    // Only --enregistrer-projet is given, so no hologram is computed.
    ASSERT_EQ(
        run({model.string(), "--enregistrer-projet", (dir_ / "cube.hol").string()}, &messages), 0)
        << messages;
    // The count of points read is reported even without --silencieux, on the error stream.
    EXPECT_NE(messages.find("8 points lus dans cube.obj"), std::string::npos) << messages;
    EXPECT_FALSE(fs::exists(dir_ / "cube.bmp"));

    // The side is set to 1 first, so a read that left it unchanged would show up as a difference.
    ProjectValues values('.');
    values.setText(ProjectField::HologramSide, "1");
    Scene scene;
    OpenedFile project(dir_ / "cube.hol");
    EXPECT_EQ(project.kind(), FileKind::Project);
    project.read(values, scene);
    // The saved values are the start-up values.
    EXPECT_EQ(values, ProjectValues('.'));
    EXPECT_EQ(scene.Objets.size(), 8u);
    // Eight corners with vertex sampling at the default of 500 points and merging on.
    EXPECT_EQ(scene.Objets, cubePoints(SamplingMode::Vertices, 500, true));
    // Each corner coordinate lies at one end of the grid, 0 or 200.
    for (const THoloObj& p : scene.Objets)
        for (uint8_t c : {p.X, p.Y, p.Z})
            EXPECT_TRUE(c == 0 || c == 200);
}

TEST_F(CalcTest, ModelOptionsChooseThePointsAndTheProjectsValues) {
    // The values the first case's options must save: rayon mode sets the radius flag and its start
    // extent of 80, --sans-limite clears the limit, --inverser sets inversion, side 128, and
    // --position-z 0.8 becomes the object distance.
    ProjectValues edited('.');
    edited.setChecked(ProjectFlag::ExtentRadius, true);
    edited.setChecked(ProjectFlag::EmissionLimit, false);
    edited.setChecked(ProjectFlag::InvertColours, true);
    edited.setText(ProjectField::HologramSide, "128");
    edited.setText(ProjectField::ObjectDistance, "0.8");
    edited.setText(ProjectField::Extent, "80");
    // The values for the second case: the smallest-fringe mode with extent 3, a white background,
    // size 45, and --taille-z 0.25 as the object depth.
    ProjectValues tailleMin('.');
    tailleMin.setChecked(ProjectFlag::ExtentSmallestFringe, true);
    tailleMin.setChecked(ProjectFlag::WhiteBackground, true);
    tailleMin.setText(ProjectField::ObjectSize, "45");
    tailleMin.setText(ProjectField::ObjectDepth, "0.25");
    tailleMin.setText(ProjectField::Extent, "3");
    struct {
        std::vector<std::string> args;
        std::vector<THoloObj> points;
        ProjectValues values;
    } cases[] = {
        {{"--echantillonnage", "aretes", "--points", "24", "--sans-fusion", "--cote", "128",
          "--mode", "rayon", "--sans-limite", "--inverser", "--position-z", "0.8"},
         cubePoints(SamplingMode::Edges, 24, false),
         edited},
        {{"--echantillonnage=surface", "--points=60", "--mode", "taille-min", "--etendue", "3",
          "--taille-objet", "45", "--taille-z", "0.25", "--fond-blanc"},
         cubePoints(SamplingMode::Surface, 60, true),
         tailleMin},
        {{"--points", "5"}, cubePoints(SamplingMode::Vertices, 5, true), ProjectValues('.')},
    };
    // Each case overwrites p.hol, which is read back before the next case runs.
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::PrintToString(c.args));
        std::vector<std::string> args = {fixture("cube.obj").string(), "--silencieux",
                                         "--enregistrer-projet", (dir_ / "p.hol").string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        ASSERT_EQ(run(args), 0);
        ProjectValues values('.');
        Scene scene;
        OpenedFile(dir_ / "p.hol").read(values, scene);
        EXPECT_EQ(scene.Objets, c.points);
        EXPECT_EQ(values, c.values);
    }
    // Edges at 24 points without merging give exactly 24, so the first case compares a full list.
    EXPECT_EQ(cubePoints(SamplingMode::Edges, 24, false).size(), 24u);
}

// A model is computed like the points it gives; with --enregistrer-projet and
// -o both files are written.
TEST_F(CalcTest, AModelIsComputedLikeItsPoints) {
    // An upper-case .OBJ is recognised as a model.
    const fs::path model = dir_ / "CUBE.OBJ";
    fs::copy_file(fixture("cube.obj"), model);
    const std::vector<std::string> args = {
        model.string(), "-o", (dir_ / "h.bmp").string(), "--silencieux",
        "--cote",       "64", "--echantillonnage",       "surface",
        "--points",     "40", "--enregistrer-projet",    (dir_ / "h.hol").string()};
    ASSERT_EQ(run(args), 0);
    // Fields come from the start-up values plus the arguments, as for a point list.
    const SynthesisFields fields = fieldsFor(ProjectValues('.'), parseCalcOptions(args));
    ReferenceEngine reference;
    // The bitmap must equal the reference rendering of the 40 surface-sampled points.
    EXPECT_TRUE(loadBitmap(dir_ / "h.bmp") ==
                hologramOf(fields, cubePoints(SamplingMode::Surface, 40, true), reference));
    EXPECT_TRUE(fs::exists(dir_ / "h.hol"));
}

// --enregistrer-projet checks the values as a run and the window's fields
// would, with their messages, and what a project can hold; a command line
// refused as a whole (its output included) leaves the previous project and
// no output.
TEST_F(CalcTest, AProjectIsSavedOnlyWithValuesEveryUseTakes) {
    const fs::path list = writeBytes("scene.loh", pointList(kPoints));
    const fs::path empty = writeBytes("vide.loh", {});
    const fs::path project = dir_ / "p.hol";
    const fs::path out = dir_ / "out.png";
    struct {
        std::vector<std::string> args;
        std::string message;
    } cases[] = {
        {{"--taille-objet", "70000"},
         "Impossible d'enregistrer dans un projet une taille d'objet hors de 0 à 65535 % "
         "(« 70000 »)"},
        {{"--taille-objet", "-5"},
         "Impossible d'enregistrer dans un projet une taille d'objet hors de 0 à 65535 % "
         "(« -5 »)"},
        {{"--taille-objet", "soixante"}, "'soixante' n'est pas une valeur entière correcte"},
        {{"--cote", "abc"}, "'abc' n'est pas une valeur entière correcte"},
        {{"--position-z", "abc"}, "'abc' n'est pas une valeur en virgule flottante correcte"},
        {{"--taille-z", "0,5"}, "'0,5' n'est pas une valeur en virgule flottante correcte"},
        {{"--etendue", "x"}, "'x' n'est pas une valeur en virgule flottante correcte"},
        // The window's "Etendue" takes whole pixels in this mode.
        {{"--mode", "rayon", "--etendue", "2.5"}, "'2.5' n'est pas une valeur entière correcte"},
        {{"--lambda", "abc"}, "'abc' n'est pas une valeur en virgule flottante correcte"},
        // What the output cannot take.
        {{"-o", (dir_ / "out.jpg").string()},
         "Le nom « " + (dir_ / "out.jpg").string() +
             " » ne se termine par l'extension d'aucun format d'image connu (.bmp, .png, .tif, "
             ".tiff, .pdf)"},
        {{"-o", (dir_ / "absent" / "out.png").string()},
         "Impossible d'écrire le fichier « " + (dir_ / "absent" / "out.png").string() +
             " » : dossier absent"},
        {{"--reconstruction", "1", "-o", (dir_ / "absent" / "r.tif").string()},
         "Impossible d'écrire le fichier « " + (dir_ / "absent" / "r.tif").string() +
             " » : dossier absent"},
        {{"-o", out.string(), "--cote", "40000", "--reconstruction", "1"},
         "La reconstruction est limitée aux hologrammes de 8192 pixels de côté"},
        // A run that fails, or the project's own file.
        {{"-o", out.string(), "--input-vide"}, "Division par zéro en virgule flottante"},
        {{"--enregistrer-projet", (dir_ / "absent" / "p.hol").string()},
         "Impossible d'écrire le fichier « " + (dir_ / "absent" / "p.hol").string() +
             " » : dossier absent"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.message);
        // Before each case the project holds "previous", which must survive the refused run.
        std::ofstream(project) << "previous";
        fs::path input = list;
        // std::erase returns how many "--input-vide" markers it removed. When it removed one, the
        // run reads the empty list instead.
        if (std::erase(c.args, "--input-vide") > 0) input = empty;
        std::vector<std::string> args = {input.string(), "--silencieux", "--enregistrer-projet",
                                         project.string()};
        args.insert(args.end(), c.args.begin(), c.args.end());
        std::string messages;
        // Every case is refused with exit code 1, whatever stage catches it.
        EXPECT_EQ(run(args, &messages), 1);
        EXPECT_EQ(messages, "frangeur-calc : " + c.message + "\n");
        std::ifstream in(project);
        // The project is byte for byte what it was before.
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), "previous");
        EXPECT_FALSE(fs::exists(out));
        // A refused run creates neither the output nor the missing folder.
        EXPECT_FALSE(fs::exists(dir_ / "absent"));
    }

    // The largest values a project holds are kept as they are.
    ASSERT_EQ(
        run({list.string(), "--silencieux", "--enregistrer-projet", project.string(), "--cote",
             "65535", "--taille-objet", "65535", "--mode", "rayon", "--etendue", "12"}),
        0);
    ProjectValues values('.');
    Scene scene;
    OpenedFile(project).read(values, scene);
    // 65535 is kept for both the side and the object size, and the extent 12 in rayon mode.
    EXPECT_EQ(values.text(ProjectField::HologramSide), "65535");
    EXPECT_EQ(values.text(ProjectField::ObjectSize), "65535");
    EXPECT_EQ(values.text(ProjectField::Extent), "12");
    EXPECT_EQ(scene.Objets, kPoints);
}

// Without SA_RESTART, a signal ends a read that waits: the stop is seen at
// once, however the run is held up.
TEST(CalcStop, ASignalEndsAReadThatWaits) {
    // The observer's stop flag is the one the source checks below. signals is built around that
    // observer.
    RunObserver observer;
    StopSignals signals(observer);
    // Nothing is written to the pipe, so reading it blocks.
    int channel[2];
    ASSERT_EQ(pipe(channel), 0);
    // The signal goes to this thread, the one blocked in the read.
    const pthread_t reader = pthread_self();
    // Tick count of the moment the signal was sent. It is written by the other thread and read
    // here, hence atomic.
    std::atomic<std::chrono::steady_clock::rep> sent{0};
    std::promise<void> readEnded;
    std::thread other([&, writeEnd = channel[1]] {
        // The 100 ms delay lets the read be waiting when the signal arrives.
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        sent = std::chrono::steady_clock::now().time_since_epoch().count();
        pthread_kill(reader, SIGINT);
        // A read the signal did not end gets a byte later, and the test
        // fails instead of waiting for good.
        if (readEnded.get_future().wait_for(std::chrono::seconds(3)) != std::future_status::ready)
            [[maybe_unused]]
            const ssize_t n = write(writeEnd, "x", 1);
    });
    // Reads from the pipe's read end and watches the stop flag.
    DescriptorSource source(channel[0], &observer.stopFlag());
    uint8_t byte = 0;
    // The read must end with RunStopped and not return a byte.
    EXPECT_THROW(source.read(&byte, 1), RunStopped);
    // Tells the other thread not to send its fallback byte.
    readEnded.set_value();
    const auto stopped = std::chrono::steady_clock::now().time_since_epoch().count();
    // The stop must be seen within a second of the signal.
    EXPECT_LT(std::chrono::steady_clock::duration(stopped - sent.load()), std::chrono::seconds(1));
    EXPECT_EQ(StopSignals::received(), SIGINT);
    // The thread is joined before the pipe is closed, so its fallback write never meets a closed
    // descriptor.
    other.join();
    close(channel[0]);
    close(channel[1]);
}

TEST_F(CalcTest, ADamagedOrTooLargeModelWritesNothing) {
    // A binary STL has an 80-byte header and a 4-byte triangle count, then 50 bytes per triangle.
    // 84 + 50 − 7 = 127 bytes leaves the one triangle 7 bytes short.
    std::vector<uint8_t> stl(84 + 50 - 7, 0);
    // The count is little-endian, so this byte alone makes it 1.
    stl[80] = 1; // one triangle announced, cut short
    const fs::path truncated = writeBytes("cube.stl", stl);
    // The header line, one full row, then a third line with only two numbers.
    const std::string two = "x,y,z\n1,2,3\n4,5\n";
    const fs::path csv = writeBytes("deux.csv", std::vector<uint8_t>(two.begin(), two.end()));
    // The expected message counts 74088 points, which is 42³, more than a project's 65535.
    const std::string grid = gridCloud(42);
    const fs::path large = writeBytes("grille.xyz", std::vector<uint8_t>(grid.begin(), grid.end()));
    struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{truncated.string()}, "frangeur-calc : Le fichier « cube.stl » est tronqué\n"},
        {{csv.string()},
         "frangeur-calc : Le fichier « deux.csv », ligne 3 : 2 nombres au lieu de 3\n"},
        {{large.string(), "--points", "100000"},
         "frangeur-calc : L'import de « grille.xyz » donnerait 74088 points, plus que les 65535 "
         "qu'un projet peut contenir : réduisez le nombre de points\n"},
        {{(dir_ / "absent.ply").string()},
         "frangeur-calc : Le fichier « absent.ply » n'existe pas\n"},
    };
    // Every case asks for both a bitmap and a project, and neither may appear.
    for (auto& c : cases) {
        c.args.insert(c.args.end(), {"-o", (dir_ / "out.bmp").string(), "--enregistrer-projet",
                                     (dir_ / "out.hol").string()});
        std::string messages;
        EXPECT_EQ(run(c.args, &messages), 1);
        // The message names the file without its folder.
        EXPECT_EQ(messages, c.message);
        EXPECT_FALSE(fs::exists(dir_ / "out.bmp"));
        EXPECT_FALSE(fs::exists(dir_ / "out.hol"));
    }
}

} // namespace
