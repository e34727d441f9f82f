// "Aperçu avant impression" and "Règle de contrôle" through the menu: the
// preview enabled as "Imprimer", computing in black and white first as a
// print does (a run the user can stop), showing the page without writing
// anything, and printing from the preview the page "Imprimer" prints; the
// ruler's option off at first and kept between sessions, and the ruler of a
// printed page measured at the printer's resolution.

#include "tests/gui/test_file_commands_support.h"

#include "numbers/Errors.h"
#include "synthesis/ColourRamp.h"
#include "tests/gui/PdfRaster.h"
#include "tests/gui/RunGate.h"
#include "ui/calculation/Affichage.h"
#include "ui/calculation/CalculationCommand.h"
#include "ui/mainwindow/Principal.h"
#include "ui/output/PrintCommand.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/PrinterSetupDialog.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>
#include <QPageLayout>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QProgressBar>
#include <QRadioButton>
#include <QSettings>

#include <cmath>

namespace frangeur {
namespace {

class PrintPreviewTest : public FileCommandsTest {
  protected:
    QPrinter& printer() { return ui().dlgPrinterSetup->printer(); }

    void twoPoints() {
        addPoint({100, 100});
        addPoint({60, 140});
    }

    // The printer chosen last is a PDF file at the page's corner.
    void printerIsPdf(const QString& pdf) {
        printer().setOutputFormat(QPrinter::PdfFormat);
        printer().setOutputFileName(pdf);
        printer().setPageSize(QPageSize(QPageSize::A4));
        printer().setPageMargins(QMarginsF(), QPageLayout::Point);
    }

    void apercu() {
        ui().miApercu->trigger();
        settle();
    }

    QPrintPreviewDialog* preview() { return programme->printing().previewDialog(); }
};

TEST_F(PrintPreviewTest, EnabledAsImprimer) {
    EXPECT_FALSE(ui().miApercu->isEnabled());
    twoPoints();
    EXPECT_TRUE(ui().miApercu->isEnabled());
    nouveau();
    EXPECT_FALSE(ui().miApercu->isEnabled());
    EXPECT_EQ(ui().miApercu->isEnabled(), ui().miImprimer->isEnabled());
}

// The preview of a scene never computed: the black-and-white run first, then
// the page shown on the printer chosen last, at the image's resolution, and
// nothing written to the printer's file. The preview's own print then writes
// the page "Imprimer" writes: one dot per pixel at the offsets.
TEST_F(PrintPreviewTest, ShowsThePageAndPrintsItAsImprimer) {
    if (!pdftocairoAvailable()) GTEST_SKIP() << "pdftocairo (poppler-utils) is missing";
    const QString pdf = path("page.pdf");
    twoPoints();
    ui().edDecalX->setText(QStringLiteral("13"));
    ui().edDecalY->setText(QStringLiteral("29"));
    printerIsPdf(pdf);

    apercu();

    ASSERT_TRUE(platform.errorTexts().empty()) << platform.errorTexts().front().toStdString();
    EXPECT_EQ(platform.beeps, 1); // the run
    EXPECT_TRUE(ramp().NoirBlanc);
    EXPECT_TRUE(ui().rbNoirBlanc->isChecked());
    EXPECT_EQ(holo().image(), expectedImage());
    ASSERT_NE(preview(), nullptr);
    ASSERT_EQ(platform.modalDialogs, std::vector<QDialog*>{preview()});
    EXPECT_TRUE(preview()->isVisible());
    auto* widget = preview()->findChild<QPrintPreviewWidget*>();
    ASSERT_NE(widget, nullptr);
    EXPECT_EQ(widget->pageCount(), 1);
    EXPECT_EQ(printer().resolution(), 600);
    EXPECT_FALSE(QFileInfo::exists(pdf)) << "the preview wrote the printer's file";
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    // What the preview's "Print" does once its printer dialog is accepted.
    emit preview()->paintRequested(&printer());
    settle();
    ASSERT_TRUE(platform.errorTexts().empty()) << platform.errorTexts().front().toStdString();
    const QImage page = rasterisePdf(pdf, 600, QSize(13 + 300 + 40, 29 + 300 + 40));
    EXPECT_EQ(pageMismatches(page, holo().image(), 13, 29), 0);
    EXPECT_EQ(platform.beeps, 1);
    preview()->close();
}

// The preview's run belongs to the run lifecycle: during it the preview and
// the other run commands are held, another preview is refused, and a stop
// ends the command with no preview and no error.
TEST_F(PrintPreviewTest, ItsRunIsHeldAndStoppable) {
    twoPoints();
    ui().edCoteHolo->setText(QStringLiteral("400"));
    RunGate gate(programme->calculation());
    ui().miApercu->trigger();
    ASSERT_TRUE(gate.waitUntilHeld());
    EXPECT_FALSE(ui().miApercu->isEnabled());
    EXPECT_FALSE(ui().miImprimer->isEnabled());
    EXPECT_FALSE(ui().miCalculer->isEnabled());
    EXPECT_TRUE(ui().miArreter->isEnabled());
    try {
        programme->printing().miApercuClick();
        ADD_FAILURE() << "a second preview was not refused";
    } catch (const Error& e) {
        EXPECT_EQ(std::string(e.what()), kRunInProgressMessage);
    }
    ui().miArreter->trigger();
    settle();

    EXPECT_TRUE(platform.errorTexts().empty());
    EXPECT_TRUE(platform.modalDialogs.empty());
    EXPECT_EQ(preview(), nullptr);
    EXPECT_FALSE(programme->calculation().inProgress());
    EXPECT_TRUE(ui().miApercu->isEnabled());
}

// "Règle de contrôle" is off at first and keeps its state in the settings
// file for the next session.
TEST_F(PrintPreviewTest, RulerOptionIsKeptBetweenSessions) {
    EXPECT_TRUE(ui().miRegle->isCheckable());
    EXPECT_FALSE(ui().miRegle->isChecked());
    for (bool on : {true, false}) {
        SCOPED_TRACE(on ? "checked" : "unchecked");
        ui().miRegle->trigger();
        EXPECT_EQ(ui().miRegle->isChecked(), on);
        TearDown();
        start();
        EXPECT_EQ(ui().miRegle->isChecked(), on);
    }
    EXPECT_TRUE(QSettings(settingsFile(), QSettings::IniFormat).contains("RegleDeControle"));
}

// With the option on, "Imprimer" puts the ruler under the hologram, drawn at
// the printer's resolution: 101 millimetre ticks, its 0 and 100 mm ticks 100
// mm apart within one pixel of the page rendered one for one, at two
// resolutions; the hologram's dots stay as they were.
TEST_F(PrintPreviewTest, PrintedRulerMeasuresOneHundredMillimetres) {
    if (!pdftocairoAvailable()) GTEST_SKIP() << "pdftocairo (poppler-utils) is missing";
    ui().miRegle->trigger();
    twoPoints();
    for (int dotsPerInch : {600, 300}) {
        SCOPED_TRACE(dotsPerInch);
        const QString pdf = path(QStringLiteral("regle%1.pdf").arg(dotsPerInch));
        ui().edResImp->setText(QString::number(dotsPerInch));
        // A 256-level run first, so that the print computes at this resolution.
        ui().rb256niv->setChecked(true);
        clickCalculer();
        answerPrinterWithPdf(pdf);
        clickImprimer();
        ASSERT_TRUE(platform.errorTexts().empty()) << platform.errorTexts().front().toStdString();

        const double perMm = dotsPerInch / 25.4;
        const HoloImage& image = holo().image();
        const QImage page =
            rasterisePdf(pdf, dotsPerInch, QSize(qRound(150 * perMm), qRound(60 * perMm)));
        ASSERT_FALSE(page.isNull());
        EXPECT_EQ(
            pageMismatches(page.copy(0, 0, image.side() + 40, image.side() + 40), image, 0, 0), 0);
        RulerMeasure ruler;
        ASSERT_TRUE(measureRuler(page, image.side(), dotsPerInch, ruler));
        EXPECT_NEAR(ruler.baseRow, image.side() + 6 * perMm, 1.0); // 6 mm under the hologram
        EXPECT_EQ(ruler.ticks, 101u);
        EXPECT_EQ(ruler.tens, 11u);
        EXPECT_NEAR(ruler.zeroToHundred, 100 * perMm, 1.0);
    }
}

} // namespace
} // namespace frangeur
