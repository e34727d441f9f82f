// "Enregistrer &hologramme ..." through the menu: the dialog as shown, the
// bitmap written with the colours the window shows and the resolution of the
// run, an existing file replaced, and names that cannot be written; every
// format of the list written and read back by an independent reader, a name
// without extension taking the format chosen in the list, and the control
// ruler in the PDF with the values of the run; a large export cancelled from
// its progress window.

#include "tests/gui/test_file_commands_support.h"

#include "tests/core/image_file_readers.h"
#include "ui/calculation/Affichage.h"
#include "ui/mainwindow/Principal.h"
#include "ui/output/ExportCommand.h"
#include "ui/project/FileCommands.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/HoloPicture.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QProgressDialog>
#include <QRadioButton>
#include <QTimer>

#include <png.h>

#include <algorithm>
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
    EXPECT_EQ(filter, QStringLiteral("Images bitmaps (*.bmp)|*bmp|Images PNG (*.png)|*.png|"
                                     "Images TIFF (*.tif *.tiff)|*.tif;*.tiff|"
                                     "Documents PDF (*.pdf)|*.pdf"));
    EXPECT_EQ(defaultExt, QStringLiteral("bmp"));
    const HoloImage& image = holo().image();
    ASSERT_EQ(image.side(), 300);
    EXPECT_EQ(testing::loadBitmap(name.toStdString()), image);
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
    EXPECT_EQ(readBytes(name), testing::bitmapBytes(holo().image(), 600));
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

// A large image is written behind a progress window that follows the rows
// and whose "Annuler" stops the writing: no file, no error, nothing left.
TEST_F(Export, CancelStopsALargeExportAndLeavesNothing) {
    ui().edCoteHolo->setText(QStringLiteral("3000"));
    colourRun(600);
    ASSERT_EQ(holo().image().side(), 3000);
    int seen = -1;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* progress = qobject_cast<QProgressDialog*>(w);
                progress && progress->labelText() == kSavingCaption && progress->value() > 0 &&
                seen < 0) {
                seen = progress->value();
                progress->cancel();
            }
    });
    watch.start(5);
    enregistrerHologramme(path("holo.png"));
    watch.stop();
    EXPECT_GT(seen, 0);
    EXPECT_LT(seen, 3000);
    EXPECT_TRUE(platform.errorTexts().empty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden),
              QStringList{});
    // The next export goes to the end.
    enregistrerHologramme(path("holo.bmp"));
    EXPECT_EQ(readBytes(path("holo.bmp")), testing::bitmapBytes(holo().image(), 600));
}

bool samePixels(const std::vector<uint32_t>& read, const HoloImage& image) {
    return std::equal(read.begin(), read.end(), image.pixels().begin(), image.pixels().end());
}

// Each format of the list, from a run in colour, in grey (the start-up
// "Noir" to "Blanc") and in black and white: the file read back by a reader
// of its own holds the window's pixels exactly, in the smallest depth that
// keeps them, at the run's resolution.
enum class Kind { Colour, Grey, BlackAndWhite };

struct Format {
    const char* name;
    Kind kind;
    int depth; // bits a pixel stored
};

void PrintTo(const Format& f, std::ostream* os) {
    *os << f.name << (f.kind == Kind::Colour ? " colour" : f.kind == Kind::Grey ? " grey" : " b&w");
}

class ExportFormat : public Export, public ::testing::WithParamInterface<Format> {};

TEST_P(ExportFormat, FileHoldsTheImagePixelForPixel) {
    const Format& f = GetParam();
    if (!testing::popplerAvailable()) GTEST_SKIP() << "poppler-utils is missing";
    if (f.kind == Kind::BlackAndWhite) ui().rbNoirBlanc->setChecked(true);
    if (f.kind == Kind::Colour) ui().cbCouleur1->setCurrentIndex(2); // "Rouge"
    colourRun(300);
    const HoloImage& image = holo().image();
    const QString name = path(QString::fromUtf8(f.name));
    enregistrerHologramme(name);
    ASSERT_TRUE(platform.errorTexts().empty()) << platform.errorTexts().front().toStdString();

    const std::filesystem::path file = name.toStdString();
    const std::string suffix = QFileInfo(name).suffix().toLower().toStdString();
    testing::ReadBack read;
    if (suffix == "bmp") {
        const HoloImage bitmap = testing::loadBitmap(file);
        read = {bitmap.side(), bitmap.side(), {bitmap.pixels().begin(), bitmap.pixels().end()}};
    } else if (suffix == "png") {
        const testing::PngRead png = testing::readPng(file);
        EXPECT_EQ(png.bitDepth * (png.colourType == PNG_COLOR_TYPE_RGB ? 3 : 1), f.depth);
        EXPECT_EQ(png.physX, 11811u); // 300 dpi in pixels per metre
        read = png;
    } else if (suffix == "pdf") {
        const testing::PdfImageEntry entry = testing::pdfImageList(file);
        EXPECT_EQ(entry.components * entry.bitsPerComponent, f.depth);
        EXPECT_EQ(entry.xPpi, 300);
        read = testing::pdfImagePixels(file);
    } else {
        const testing::TiffRead tiff = testing::readTiff(file);
        EXPECT_EQ(tiff.bitsPerSample * tiff.samplesPerPixel, f.depth);
        EXPECT_EQ(tiff.xResolution, 300);
        read = tiff;
    }
    EXPECT_EQ(read.width, image.side());
    EXPECT_EQ(read.height, image.side());
    EXPECT_TRUE(samePixels(read.colours, image)) << "the pixels differ";
}

INSTANTIATE_TEST_SUITE_P(
    Formats, ExportFormat,
    ::testing::Values(Format{"holo.bmp", Kind::Grey, 24}, Format{"holo.png", Kind::Colour, 24},
                      Format{"holo.png", Kind::Grey, 8}, Format{"holo.png", Kind::BlackAndWhite, 1},
                      Format{"holo.TIF", Kind::Colour, 24}, Format{"holo.tiff", Kind::Grey, 8},
                      Format{"holo.tif", Kind::BlackAndWhite, 1},
                      Format{"holo.pdf", Kind::Colour, 24}, Format{"holo.pdf", Kind::Grey, 8},
                      Format{"holo.pdf", Kind::BlackAndWhite, 1}));

// A name typed without extension takes the format of the entry chosen in the
// list, which the dialog then offers first.
TEST_F(Export, NameWithoutExtensionTakesTheChosenFormat) {
    colourRun(600);
    int offeredNext = -1;
    platform.answerSave = [&](FileDialog& dialog) {
        dialog.setFilterIndex(2); // TIFF
        dialog.setFileName(path("holo"));
        return true;
    };
    ui().miEnregHolo->trigger();
    settle();
    ASSERT_TRUE(platform.errorTexts().empty());
    EXPECT_TRUE(
        samePixels(testing::readTiff(path("holo.tif").toStdString()).colours, holo().image()));
    EXPECT_FALSE(QFileInfo::exists(path("holo")));

    QString defaultExt;
    platform.answerSave = [&](FileDialog& dialog) {
        offeredNext = dialog.filterIndex();
        defaultExt = dialog.defaultExt();
        return false;
    };
    ui().miEnregHolo->trigger();
    settle();
    EXPECT_EQ(offeredNext, 2);
    EXPECT_EQ(defaultExt, QStringLiteral("tif"));
}

// An extension of no format: refused with the list of those known; nothing
// is written.
TEST_F(Export, UnknownExtensionIsRefused) {
    colourRun(600);
    enregistrerHologramme(path("holo.jpg"));
    EXPECT_EQ(platform.errorTexts(),
              std::vector<QString>{QStringLiteral("Le nom « ") + path("holo.jpg") +
                                   QStringLiteral(" » ne se termine par l'extension d'aucun "
                                                  "format d'image connu (.bmp, .png, .tif, "
                                                  ".tiff, .pdf)")});
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// With "Règle de contrôle" the PDF carries the ruler, its caption giving the
// values of the run that made the image, not those of the fields now, with
// the decimal separator of the fields; without it, the hologram alone.
TEST_F(Export, PdfCarriesTheRulerWhenTheOptionIsOn) {
    if (!testing::popplerAvailable()) GTEST_SKIP() << "poppler-utils is missing";
    ui().edLambda->setText(QStringLiteral("532"));
    ui().edEchPZ->setText(QStringLiteral("0.25"));
    colourRun(600);
    ui().edLambda->setText(QStringLiteral("650"));
    ui().edEchPZ->setText(QStringLiteral("2"));
    enregistrerHologramme(path("sans.pdf"));
    ui().miRegle->trigger();
    ASSERT_TRUE(ui().miRegle->isChecked());
    enregistrerHologramme(path("avec.pdf"));
    ASSERT_TRUE(platform.errorTexts().empty());

    EXPECT_EQ(testing::pdfText(path("sans.pdf").toStdString()).find("Lambda"), std::string::npos);
    const std::string text = testing::pdfText(path("avec.pdf").toStdString());
    EXPECT_NE(text.find("Lambda 532 nm · Résolution 600 ppp · Côté 300 pixels = 12.7 mm · "
                        "Distance de l'objet 0.25 m"),
              std::string::npos)
        << text;
    EXPECT_TRUE(samePixels(testing::pdfImagePixels(path("avec.pdf").toStdString()).colours,
                           holo().image()));
}

} // namespace
} // namespace frangeur
