// "Imprimer" through its button, printing to PDF files chosen in the printer
// dialog: when it computes in black and white first and when it prints the
// image as it is, the page rendered back at the printer's resolution with the
// image's dots found one for one at the offsets, and the failures that stop
// it before or during the document.

#include "tests/gui/test_file_commands_support.h"

#include "synthesis/ColourRamp.h"
#include "tests/gui/PdfRaster.h"
#include "ui/calculation/Affichage.h"
#include "ui/mainwindow/FieldRules.h"
#include "ui/mainwindow/Principal.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/PrinterSetupDialog.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrinter>
#include <QRadioButton>
#include <QToolButton>

#include <ostream>

namespace frangeur {
namespace {

class PrintCommandTest : public FileCommandsTest {
  protected:
    QPrinter& printer() { return ui().dlgPrinterSetup->printer(); }

    // Two points, added with the mouse.
    void twoPoints() {
        addPoint({100, 100});
        addPoint({60, 140});
    }

    // The image holds only black and white and is not the blank one.
    static bool blackAndWhite(const HoloImage& image) {
        bool black = false, white = false;
        for (uint32_t c : image.pixels()) {
            if (c != kBlack && c != kWhite) return false;
            black |= c == kBlack;
            white |= c == kWhite;
        }
        return black && white;
    }

    // The top-left part of the printed page, up to a margin beyond the image
    // printed at (left, top), at the given resolution.
    static QImage corner(const QString& pdf, int dotsPerInch, int left, int top, int side) {
        return rasterisePdf(pdf, dotsPerInch,
                            QSize(qMax(0, left + side) + 40, qMax(0, top + side) + 40));
    }
};

TEST_F(PrintCommandTest, CancelInThePrinterDialogDoesNothing) {
    twoPoints();
    const QStringList settingsBefore = settings();
    clickImprimer();
    EXPECT_EQ(platform.printerDialogsShown, 1);
    EXPECT_EQ(platform.beeps, 0);
    EXPECT_FALSE(ramp().NoirBlanc);
    EXPECT_EQ(settings(), settingsBefore);
    EXPECT_FALSE(holo().isVisible());
    EXPECT_TRUE(holo().imageIsBlank());
    EXPECT_TRUE(platform.errorTexts().empty());
    EXPECT_TRUE(platform.warningBoxes.empty());
}

// The page: the printable area's corner where the margins put it, the offsets
// from there, the resolution of "Résolution (ppp) :".
struct Page {
    const char* name;
    qreal marginPoints;
    int decalX, decalY;
    int dotsPerInch;
};

void PrintTo(const Page& p, std::ostream* os) {
    *os << p.name;
}

class PrintToPdf : public PrintCommandTest, public ::testing::WithParamInterface<Page> {};

// A print right after points were added computes the image in black and
// white first ("Noir blanc" checked), then puts one printer dot per image
// pixel at the offsets.
TEST_P(PrintToPdf, FirstPrintComputesInBlackAndWhiteThenPrintsDotForPixel) {
    if (!pdftocairoAvailable()) GTEST_SKIP() << "pdftocairo (poppler-utils) is missing";
    const Page& p = GetParam();
    const QString pdf = path("page.pdf");
    twoPoints();
    ui().edDecalX->setText(QString::number(p.decalX));
    ui().edDecalY->setText(QString::number(p.decalY));
    ui().edResImp->setText(QString::number(p.dotsPerInch));
    answerPrinterWithPdf(pdf,
                         QMarginsF(p.marginPoints, p.marginPoints, p.marginPoints, p.marginPoints));

    clickImprimer();

    ASSERT_TRUE(platform.errorTexts().empty()) << platform.errorTexts().front().toStdString();
    EXPECT_TRUE(platform.warningBoxes.empty());
    EXPECT_EQ(platform.beeps, 1); // one run
    EXPECT_TRUE(ui().rbNoirBlanc->isChecked());
    EXPECT_TRUE(ramp().NoirBlanc);
    const HoloImage& image = holo().image();
    EXPECT_EQ(image.side(), 300);
    EXPECT_TRUE(blackAndWhite(image));
    EXPECT_EQ(image, expectedImage());
    // "Montrer" and the export are the command's own: a print enables neither.
    EXPECT_FALSE(ui().btnMontrer->isEnabled());
    EXPECT_FALSE(ui().miEnregHolo->isEnabled());

    EXPECT_EQ(printer().resolution(), p.dotsPerInch);
    const QPoint origin = printer().pageLayout().paintRectPixels(p.dotsPerInch).topLeft();
    const int expectedOrigin = qRound(p.marginPoints / 72.0 * p.dotsPerInch);
    EXPECT_EQ(origin, QPoint(expectedOrigin, expectedOrigin));
    const int left = origin.x() + p.decalX, top = origin.y() + p.decalY;
    const QImage page = corner(pdf, p.dotsPerInch, left, top, image.side());
    ASSERT_FALSE(page.isNull());
    EXPECT_EQ(pageMismatches(page, image, left, top), 0);
}

INSTANTIATE_TEST_SUITE_P(Pages, PrintToPdf,
                         ::testing::Values(Page{"AtTheCorner", 0, 0, 0, 600},
                                           // The first 50 columns and rows fall off the page.
                                           Page{"OffThePage", 0, -50, -50, 600},
                                           Page{"InsideMargins", 36, 13, 29, 600},
                                           Page{"At300", 36, 7, 0, 300}),
                         [](const auto& test) { return std::string(test.param.name); });

// Once the image is black and white it is printed as it is, even after a
// point moved and the resolution field changed: the second page is the first
// one again, at the scale the image was computed for.
TEST_F(PrintCommandTest, SecondPrintPrintsTheSameImageWithoutComputing) {
    if (!pdftocairoAvailable()) GTEST_SKIP() << "pdftocairo (poppler-utils) is missing";
    twoPoints();
    answerPrinterWithPdf(path("premier.pdf"));
    clickImprimer();
    ASSERT_EQ(platform.beeps, 1);
    const HoloImage first = holo().image();

    const THoloObj before = scene().Objets[1];
    press(F(), Qt::Key_Right);
    ASSERT_NE(scene().Objets[1].X, before.X);
    ui().edResImp->setText(QStringLiteral("300"));
    answerPrinterWithPdf(path("second.pdf"));
    clickImprimer();

    EXPECT_TRUE(platform.errorTexts().empty());
    EXPECT_EQ(platform.beeps, 1);
    EXPECT_EQ(holo().image(), first);
    const QImage firstPage = corner(path("premier.pdf"), 600, 0, 0, 300);
    const QImage secondPage = corner(path("second.pdf"), 600, 0, 0, 300);
    ASSERT_FALSE(secondPage.isNull());
    EXPECT_EQ(secondPage, firstPage);
    EXPECT_EQ(pageMismatches(secondPage, first, 0, 0), 0);
}

// A 256-level image is computed again in black and white before printing.
TEST_F(PrintCommandTest, ColourImageIsComputedAgainInBlackAndWhite) {
    twoPoints();
    clickCalculer();
    ASSERT_EQ(platform.beeps, 1);
    ASSERT_FALSE(blackAndWhite(holo().image()));
    answerPrinterWithPdf(path("page.pdf"));
    clickImprimer();
    EXPECT_TRUE(platform.errorTexts().empty());
    EXPECT_EQ(platform.beeps, 2);
    EXPECT_TRUE(ui().rbNoirBlanc->isChecked());
    EXPECT_TRUE(blackAndWhite(holo().image()));
    EXPECT_EQ(holo().image(), expectedImage());
}

// A change of side leaves a blank image, which is never printed: the next
// print computes first, whether the side was applied by leaving its field or
// is applied by the print itself.
TEST_F(PrintCommandTest, AfterAChangeOfSideTheNextPrintComputesFirst) {
    for (bool leaveTheField : {true, false}) {
        SCOPED_TRACE(leaveTheField ? "side applied by its field" : "side applied by the print");
        nouveau();
        platform.beeps = 0;
        ui().edCoteHolo->setText(QStringLiteral("300"));
        twoPoints();
        answerPrinterWithPdf(path("avant.pdf"));
        clickImprimer();
        ASSERT_EQ(platform.beeps, 1);
        ASSERT_TRUE(ramp().NoirBlanc);

        if (leaveTheField) {
            enterText(*ui().edCoteHolo, QStringLiteral("64"));
            F().releaseFocus();
            ASSERT_EQ(holo().image().side(), 64);
            ASSERT_TRUE(holo().imageIsBlank());
        } else {
            ui().edCoteHolo->setText(QStringLiteral("64"));
        }
        ASSERT_TRUE(ramp().NoirBlanc);
        answerPrinterWithPdf(path("apres.pdf"));
        clickImprimer();

        EXPECT_TRUE(platform.errorTexts().empty());
        EXPECT_EQ(platform.beeps, 2);
        EXPECT_EQ(holo().image().side(), 64);
        EXPECT_FALSE(holo().imageIsBlank());
        EXPECT_TRUE(blackAndWhite(holo().image()));
        EXPECT_EQ(holo().image(), expectedImage());
        if (pdftocairoAvailable()) {
            const QImage page = corner(path("apres.pdf"), 600, 0, 0, 64);
            EXPECT_EQ(pageMismatches(page, holo().image(), 0, 0), 0);
        }
    }
}

// Failures before the document begins: the error is shown and no page, nor
// any file, is made.
struct PrintFailure {
    const char* name;
    const char* pdf;     // in the test's folder
    const char* decalX;  // text of the offset field
    const char* message; // the error box ("%1" for the PDF's name)
    int runs;            // the runs made before the failure
};

void PrintTo(const PrintFailure& f, std::ostream* os) {
    *os << f.name;
}

class PrintRefused : public PrintCommandTest, public ::testing::WithParamInterface<PrintFailure> {};

TEST_P(PrintRefused, ShowsTheErrorAndLeavesNoFile) {
    const PrintFailure& f = GetParam();
    const QString pdf = path(QString::fromUtf8(f.pdf));
    twoPoints();
    ui().edDecalX->setText(QString::fromUtf8(f.decalX));
    answerPrinterWithPdf(pdf);

    clickImprimer();

    EXPECT_EQ(platform.errorTexts(), std::vector<QString>{QString::fromUtf8(f.message).replace(
                                         QStringLiteral("%1"), pdf)});
    EXPECT_EQ(platform.beeps, f.runs);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

INSTANTIATE_TEST_SUITE_P(Failures, PrintRefused,
                         ::testing::Values(
                             // The offsets are read before anything is computed.
                             PrintFailure{"OffsetNotAWholeNumber", "page.pdf", "5,5",
                                          "'5,5' n'est pas une valeur entière correcte.", 0},
                             // The printer is a file in a folder that does not exist: refused
                             // before a run is spent on it.
                             PrintFailure{"FileCannotBeWritten", "absent/page.pdf", "0",
                                          "Impossible d'écrire le fichier « %1 ».", 0}),
                         [](const auto& test) { return std::string(test.param.name); });

// A hologram larger than the paper is not cut without a word: at 25 dots per
// inch the 300 pixels make 305 mm, more than the width of A4. The user goes
// on (the page printed as it is), stops (no file), or chooses another paper
// in the printer dialog, which is looked at again (A2 holds it: printed
// with no second question). A hologram that fits asks nothing.
TEST_F(PrintCommandTest, AHologramLargerThanThePaperIsToldBeforePrinting) {
    const QString tooLarge = QStringLiteral(
        "L'hologramme (305 mm) ne tient pas sur la page (A4, 210 × 297 mm) : ce qui dépasse de la "
        "page ne sera pas imprimé.");
    struct Case {
        const char* name;
        const char* resolution;
        int choice; // the answer, if asked
        size_t asked;
        bool printed;
    } cases[] = {
        {"Fits", "600", 2, 0, true},
        {"GoesOn", "25", 0, 1, true},
        {"Stops", "25", 2, 1, false},
        {"OtherPaper", "25", 1, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        platform = FakePlatform();
        SetUp();
        twoPoints();
        ui().edResImp->setText(QString::fromLatin1(c.resolution));
        const QString pdf = path(QString::fromLatin1(c.name) + QStringLiteral(".pdf"));
        answerPrinterWithPdf(pdf);
        platform.answerChoice = [&c, this, pdf](const QString&, const QStringList& choices) {
            EXPECT_EQ(choices, (QStringList{QStringLiteral("Imprimer quand même"),
                                            QStringLiteral("Changer de papier ..."),
                                            QStringLiteral("Annuler")}));
            // The printer dialog, shown again, chooses a paper that holds it.
            platform.answerPrinter = [pdf](PrinterSetupDialog& dialog) {
                dialog.printer().setOutputFileName(pdf);
                dialog.printer().setPageSize(QPageSize(QPageSize::A2));
                return true;
            };
            return c.choice;
        };
        clickImprimer();
        EXPECT_TRUE(platform.errorTexts().empty());
        ASSERT_EQ(platform.choices.size(), c.asked);
        if (c.asked) {
            EXPECT_EQ(platform.choices.front().text, tooLarge);
        }
        EXPECT_EQ(QFileInfo::exists(pdf), c.printed);
        EXPECT_EQ(platform.printerDialogsShown, c.choice == 1 && c.asked ? 2 : 1);
    }
}

} // namespace
} // namespace frangeur
