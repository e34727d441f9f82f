// The hologram window shows the very pixels of the command-line renderer
// frangeur-calc for the same points and values.

#include "tests/gui/CalculationTestSupport.h"

#include "tests/core/image_file_readers.h"
#include "ui/calculation/Affichage.h"
#include "ui/mainwindow/OptionRules.h"
#include "ui/mainwindow/Principal.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/HoloPicture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace frangeur {
namespace {

struct RendererCase {
    const char* name;
    std::vector<THoloObj> points;
    QStringList calcArguments;
    // The same values set in the main window.
    std::function<void(TF&)> setUp;
};

// Lets GoogleTest print a failing case by its name instead of dumping the struct's bytes.
void PrintTo(const RendererCase& c, std::ostream* os) {
    *os << c.name;
}

class SameAsRenderer : public CalculationTest, public ::testing::WithParamInterface<RendererCase> {
  protected:
    void SetUp() override { start('.'); }
};

// The points as a point-list file: bare 3-byte records.
void writePointList(const std::string& name, const std::vector<THoloObj>& points) {
    std::ofstream out(name, std::ios::binary);
    for (const THoloObj& p : points) {
        // Each coordinate is cast to one byte, so every point must lie in 0..255; for example
        // {170, 30, 200} is written as the bytes 170, 30, 200.
        const char record[3] = {static_cast<char>(p.X), static_cast<char>(p.Y),
                                static_cast<char>(p.Z)};
        out.write(record, 3);
    }
}

TEST_P(SameAsRenderer, WindowPixelsEqualTheRenderersBitmap) {
    const RendererCase& c = GetParam();
    // The temporary directory and both files in it are removed when the test ends.
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString list = dir.filePath(QStringLiteral("points.loh"));
    const QString bitmap = dir.filePath(QStringLiteral("points.bmp"));
    writePointList(list.toStdString(), c.points);

    QProcess renderer;
    // The case's own options come first, then the shared quiet and output flags, and the
    // point-list file last.
    renderer.start(QStringLiteral(FRANGEUR_CALC_PATH),
                   c.calcArguments + QStringList{QStringLiteral("--silencieux"),
                                                 QStringLiteral("-o"), bitmap, list});
    // Waits up to 120000 ms (two minutes), so a renderer that hangs fails the test instead of
    // blocking it.
    ASSERT_TRUE(renderer.waitForFinished(120000));
    // Shows the renderer's standard error when it exits with a nonzero code, so the cause appears
    // in the failure message.
    ASSERT_EQ(renderer.exitCode(), 0) << renderer.readAllStandardError().toStdString();
    const HoloImage expected = testing::loadBitmap(bitmap.toStdString());

    // The window gets the same points that were written to the list file, so any difference in
    // pixels comes from the settings alone.
    setPoints(c.points);
    // A case without setUp leaves the window at its defaults, which must match the renderer run
    // with no options.
    if (c.setUp) c.setUp(F());
    clickCalculer();
    // Any error box means the calculation did not run, and the pixel checks below would be
    // meaningless.
    ASSERT_TRUE(platform.errorTexts().empty());

    // Checks the side on its own first, so a size mismatch reads clearly before the whole-image
    // comparison.
    EXPECT_EQ(holo().image().side(), expected.side());
    EXPECT_EQ(holo().image(), expected);
    // The widget must be square, with each edge equal to the bitmap's side.
    EXPECT_EQ(holo().size(), QSize(expected.side(), expected.side()));
    // Compares what the widget actually shows, not only the image it holds.
    EXPECT_EQ(shownImage(holo().Image1()), expected);
}

const std::vector<THoloObj> kScene = {{100, 100, 0}, {40, 160, 100}, {170, 30, 200}, {120, 90, 50}};

INSTANTIATE_TEST_SUITE_P(
    Values, SameAsRenderer,
    ::testing::Values(RendererCase{"Defaults", kScene, {}, nullptr},
                      RendererCase{"BlackAndWhiteOnWhite",
                                   kScene,
                                   {QStringLiteral("--noir-blanc"), QStringLiteral("--fond-blanc")},
                                   [](TF& F) {
                                       F.options().setNoirBlanc(true);
                                       F.ui().cbFondBl->setChecked(true);
                                   }},
                      RendererCase{"RedToBlueInverted",
                                   kScene,
                                   {QStringLiteral("--couleurs"), QStringLiteral("Rouge,Bleu"),
                                    QStringLiteral("--inverser")},
                                   [](TF& F) {
                                       // These indexes must pick the same two colours that the
                                       // arguments name, in the same order.
                                       F.ui().cbCouleur1->setCurrentIndex(2);
                                       F.ui().cbCouleur2->setCurrentIndex(4);
                                       F.ui().cbPhiPi->setChecked(true);
                                   }},
                      RendererCase{"RadiusModeOtherSide",
                                   kScene,
                                   {QStringLiteral("--mode"), QStringLiteral("rayon"),
                                    QStringLiteral("--etendue"), QStringLiteral("70"),
                                    QStringLiteral("--cote"), QStringLiteral("257"),
                                    QStringLiteral("--taille-objet"), QStringLiteral("80")},
                                   [](TF& F) {
                                       // Goes with "--mode rayon"; the three fields that follow
                                       // must carry the same numbers as the arguments next to
                                       // them.
                                       F.options().setExtentMode(OptionRules::ExtentMode::Pix);
                                       F.ui().edEpsilon->setText(QStringLiteral("70"));
                                       F.ui().edCoteHolo->setText(QStringLiteral("257"));
                                       F.ui().edEchXY->setText(QStringLiteral("80"));
                                   }},
                      RendererCase{"Unlimited",
                                   {{90, 110, 30}, {110, 90, 170}},
                                   {QStringLiteral("--sans-limite")},
                                   [](TF& F) { F.options().setEmissionLimit(false); }}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace frangeur
