// "Enregistrer &hologramme ..." through the menu: the dialog as shown, the
// bitmap written with the colours the window shows and the resolution of the
// run, an existing file replaced, and names that cannot be written.

#include "tests/gui/test_file_commands_support.h"

#include "files/BitmapFile.h"
#include "ui/calculation/Affichage.h"
#include "ui/mainwindow/Principal.h"
#include "ui/project/FileCommands.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/HoloPicture.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include <ostream>
#include <set>

namespace frangeur {
namespace {

uint32_t le32(const Bytes& bytes, size_t at) {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
           static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// The colours 0x00BBGGRR that a widget shows.
HoloImage shownBy(QWidget& widget) {
    const QImage shown = widget.grab().toImage();
    HoloImage image(shown.width());
    for (int y = 0; y < shown.height() && y < image.side(); ++y)
        for (int x = 0; x < image.side(); ++x) {
            const QRgb c = shown.pixel(x, y);
            image.setPixel(x, y,
                           static_cast<uint32_t>(qRed(c)) | static_cast<uint32_t>(qGreen(c)) << 8 |
                               static_cast<uint32_t>(qBlue(c)) << 16);
        }
    return image;
}

class Export : public FileCommandsTest {
  protected:
    // A 256-level run of two points at this resolution.
    void colourRun(int dotsPerInch) {
        addPoint({100, 100});
        addPoint({60, 140});
        ui().edResImp->setText(QString::number(dotsPerInch));
        clickCalculer();
        ASSERT_TRUE(platform.errorTexts().empty());
        ASSERT_TRUE(ui().miEnregHolo->isEnabled());
    }
};

struct Resolution {
    int dotsPerInch;
    uint32_t pixelsPerMetre;
};

void PrintTo(const Resolution& r, std::ostream* os) {
    *os << r.dotsPerInch << " dpi";
}

class ExportAfterARun : public Export, public ::testing::WithParamInterface<Resolution> {};

TEST_P(ExportAfterARun, WritesTheColoursAsShownAtTheResolutionOfTheRun) {
    const Resolution& r = GetParam();
    const QString name = path("holo.bmp");
    colourRun(r.dotsPerInch);
    // The field changed since the run does not count: the image was made for
    // the run's resolution.
    ui().edResImp->setText(QStringLiteral("1200"));
    const QStringList settingsBefore = settings();
    QString filter, defaultExt;
    answerSaveAs(name, filter, defaultExt);

    ui().miEnregHolo->trigger();
    settle();

    EXPECT_TRUE(platform.errorTexts().empty());
    EXPECT_EQ(filter, QStringLiteral("Images bitmaps (*.bmp)|*bmp"));
    EXPECT_EQ(defaultExt, QStringLiteral("bmp"));
    const HoloImage& image = holo().image();
    ASSERT_EQ(image.side(), 300);
    EXPECT_EQ(loadBitmap(name.toStdString()), image);
    EXPECT_EQ(shownBy(holo().Image1()), image);
    std::set<uint32_t> colours(image.pixels().begin(), image.pixels().end());
    EXPECT_GT(colours.size(), 2u) << "not a 256-level image";

    const Bytes bytes = readBytes(name);
    ASSERT_EQ(bytes.size(), 54u + 300u * 900u);
    EXPECT_EQ(bytes[0], 'B');
    EXPECT_EQ(bytes[1], 'M');
    EXPECT_EQ(le32(bytes, 2), bytes.size());
    EXPECT_EQ(bytes[28] | bytes[29] << 8, 24);    // bits a pixel
    EXPECT_EQ(le32(bytes, 30), 0u);               // no compression
    EXPECT_EQ(le32(bytes, 38), r.pixelsPerMetre); // across
    EXPECT_EQ(le32(bytes, 42), r.pixelsPerMetre); // down
    // The export changes nothing.
    EXPECT_EQ(settings(), settingsBefore);
    EXPECT_FALSE(files().FichierNomme());
}

INSTANTIATE_TEST_SUITE_P(Resolutions, ExportAfterARun,
                         ::testing::Values(Resolution{600, 23622}, Resolution{300, 11811}));

TEST_F(Export, ReplacesAnExistingFile) {
    const QString name = path("holo.bmp");
    writeBytes(name, Bytes(400000, 0x5A));
    colourRun(600);
    enregistrerHologramme(name);
    EXPECT_TRUE(platform.errorTexts().empty());
    EXPECT_EQ(readBytes(name), bitmapBytes(holo().image(), 600));
}

// A name that cannot be written: the error names it, and nothing is left
// behind (a folder of that name stays as it was).
TEST_F(Export, NameThatCannotBeWrittenIsReported) {
    colourRun(600);
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("dossier.bmp")));
    for (const QString& name : {path("absent/holo.bmp"), path("dossier.bmp")}) {
        SCOPED_TRACE(name.toStdString());
        platform.errorBoxes.clear();
        enregistrerHologramme(name);
        EXPECT_EQ(platform.errorTexts(),
                  std::vector<QString>{QStringLiteral("Impossible d'écrire le fichier « ") + name +
                                       QStringLiteral(" ».")});
    }
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
              QStringList{"dossier.bmp"});
    EXPECT_TRUE(QDir(path("dossier.bmp")).isEmpty());
}

} // namespace
} // namespace frangeur
