// "Imprimante": a profile made in its window from the test sheet's measures,
// chosen, and kept across a restart, with the resolution field, the
// reconstruction's printer model and the status bar following it; the
// window's refusals; and the test sheet printed one dot a pixel at the
// measured printer's resolution, as a hologram computed at the profile's
// true resolution is.

#include "tests/gui/test_file_commands_support.h"

#include "calibration/TestSheet.h"
#include "numbers/ProgramVersion.h"
#include "tests/gui/PdfRaster.h"
#include "ui/calculation/CalculationCommand.h"
#include "ui/mainwindow/MainControls.h"
#include "ui/mainwindow/Principal.h"
#include "ui/output/PrintCommand.h"
#include "ui/printer/PrinterProfileCommand.h"
#include "ui/printer/PrinterProfiles.h"
#include "ui/printer/ProfilesDialog.h"
#include "ui/project/UnsavedWork.h"
#include "ui/reconstruction/ReconstructionCommand.h"
#include "ui/reconstruction/ReconstructionWindow.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/PrinterSetupDialog.h"

#include <QAction>
#include <QComboBox>
#include <QDate>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>

namespace frangeur {
namespace {

class PrinterProfilesTest : public FileCommandsTest {
  protected:
    PrinterProfileCommand& command() { return programme->printerProfiles(); }
    ProfilesDialog& dialog() { return command().dialog(); }
    const PrinterModel& model() { return programme->reconstruction().window().settings().printer; }
    QPrinter& printer() { return ui().dlgPrinterSetup->printer(); }

    void openProfiles() {
        ui().miProfils->trigger();
        settle();
        ASSERT_FALSE(platform.modalDialogs.empty());
        ASSERT_EQ(platform.modalDialogs.back(), &dialog());
        activate(dialog());
    }
    // Types over a field of the window and leaves it.
    void enter(QLineEdit& field, const QString& text) {
        field.setFocus();
        field.selectAll();
        type(dialog(), text);
        press(dialog(), Qt::Key_Tab);
        settle();
    }
    void choosePeriod(QComboBox& box, int period) {
        box.setCurrentIndex(box.findData(period));
        emit box.activated(box.currentIndex());
        settle();
    }
    // A profile measured 1 % short across, lines apart from 3 px: made in
    // the window and chosen with its button.
    void makeShortAcrossProfile() {
        openProfiles();
        click(*dialog().btnNouveau());
        settle();
        enter(*dialog().edNom(), QStringLiteral("Laser du labo"));
        enter(*dialog().edRegleH(), QStringLiteral("99"));
        choosePeriod(*dialog().cbPeriodeH(), 3);
        choosePeriod(*dialog().cbPeriodeV(), 3);
        click(*dialog().btnUtiliser());
        settle();
    }
    QStringList menuProfiles() {
        QStringList names;
        for (QAction* item : command().profileItems())
            names << item->text() + (item->isChecked() ? QStringLiteral(" *") : QString());
        return names;
    }
};

TEST_F(PrinterProfilesTest, AProfileChosenSetsTheFieldTheModelAndTheStatusBarAndOutlivesARestart) {
    ASSERT_EQ(ui().edResImp->text(), QStringLiteral("600"));
    makeShortAcrossProfile();
    ASSERT_TRUE(platform.errorTexts().empty()) << platform.errorTexts().front().toStdString();

    // 600 × 100 / 99 = 606,06 across, 600 along: computed at their mean,
    // 603,03; the lines 3 px apart put the dot at 2,5 pitches of the wider
    // axis, 2,5 × 25 400 / 600 = 105,83 µm; the axes differ by 1 %.
    const auto check = [&] {
        EXPECT_EQ(ui().edResImp->text(), QStringLiteral("603"));
        EXPECT_NEAR(model().trueResolution, 603.0303, 1e-3);
        EXPECT_NEAR(model().dotDiameterUm, 105.8333, 1e-3);
        EXPECT_EQ(menuProfiles(), QStringList{QStringLiteral("Laser du labo *")});
        EXPECT_FALSE(ui().miAucunProfil->isChecked());
        EXPECT_TRUE(ui().ProgressBar->isTextVisible());
        EXPECT_EQ(ui().ProgressBar->format(),
                  QStringLiteral("Imprimante : Laser du labo (603 ppp)"));
    };
    check();
    EXPECT_TRUE(dialog().lbResultat()->text().contains(
        QStringLiteral("Résolution réelle : 606.1 ppp en largeur, 600 ppp en hauteur.")))
        << dialog().lbResultat()->text().toStdString();
    EXPECT_TRUE(dialog().lbResultat()->text().contains(
        QStringLiteral("Les deux axes diffèrent de 1 % (606.1 et 600 ppp)")));

    // Nothing of it is the project's.
    programme.reset();
    settle();
    start();
    check();
    EXPECT_FALSE(programme->unsavedWork().modified());

    // "Aucun profil": the printer's measured resolution and the hologram's
    // own model again.
    ui().miAucunProfil->trigger();
    settle();
    EXPECT_EQ(ui().edResImp->text(), QStringLiteral("600"));
    EXPECT_EQ(model().trueResolution, 0);
    EXPECT_EQ(model().dotDiameterUm, 0);
    EXPECT_EQ(menuProfiles(), QStringList{QStringLiteral("Laser du labo")});
    EXPECT_FALSE(ui().ProgressBar->isTextVisible());
}

TEST_F(PrinterProfilesTest, TheWindowRefusesImpossibleEntriesAndAsksBeforeDeleting) {
    openProfiles();
    click(*dialog().btnNouveau());
    click(*dialog().btnNouveau());
    settle();
    EXPECT_EQ(menuProfiles(),
              (QStringList{QStringLiteral("Nouveau profil"), QStringLiteral("Nouveau profil 2")}));

    const struct {
        QLineEdit* field;
        const char* text;
        const char* message;
    } cases[] = {
        {dialog().edRegleH(), "0",
         "La règle horizontale doit mesurer entre 50 et 200 mm (« 0 mm ») : mesurez-la de son "
         "trait 0 à son trait 100."},
        {dialog().edRegleV(), "cent", "La règle verticale doit être un nombre (« cent »)"},
        {dialog().edPoint(), "-3",
         "Le point d'encre doit mesurer de 0 à 1000 µm (« -3 µm » ; 0 "
         "pour le déduire des périodes)"},
        {dialog().edNom(), "Nouveau profil", "Un profil s'appelle déjà « Nouveau profil »."},
        {dialog().edNom(), " ", "Un profil doit avoir un nom."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const size_t before = platform.errorBoxes.size();
        enter(*c.field, QString::fromUtf8(c.text));
        ASSERT_EQ(platform.errorBoxes.size(), before + 1);
        EXPECT_EQ(platform.errorBoxes.back().text, QString::fromUtf8(c.message));
        activate(dialog());
    }
    // The profile kept what it held, and the fields show it.
    const PrinterProfile* second = command().profiles().find("Nouveau profil 2");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->measures, (PrinterMeasures{600, 100, 100, 2, 2, 0}));
    EXPECT_EQ(dialog().edRegleH()->text(), QStringLiteral("100"));
    EXPECT_EQ(dialog().edNom()->text(), QStringLiteral("Nouveau profil 2"));

    // "Supprimer" asks; "Annuler" keeps the profile.
    platform.answerChoice = [](const QString&, const QStringList&) { return 1; };
    click(*dialog().btnSupprimer());
    settle();
    ASSERT_FALSE(platform.choices.empty());
    EXPECT_EQ(platform.choices.back().text,
              QStringLiteral("Supprimer le profil « Nouveau profil 2 » ?"));
    EXPECT_EQ(command().profiles().all().size(), 2u);
    platform.answerChoice = [](const QString&, const QStringList&) { return 0; };
    click(*dialog().btnSupprimer());
    settle();
    EXPECT_EQ(menuProfiles(), QStringList{QStringLiteral("Nouveau profil")});
}

TEST_F(PrinterProfilesTest, ADamagedProfileInTheSettingsIsLeftOut) {
    programme.reset();
    settle();
    {
        QSettings settings(settingsFile(), QSettings::IniFormat);
        settings.beginWriteArray(QStringLiteral("ProfilsImprimante"), 3);
        const struct {
            const char* name;
            const char* ruler;
        } stored[] = {{"Bon", "100.5"}, {"Règle nulle", "0"}, {"Illisible", "abc"}};
        for (int i = 0; i < 3; ++i) {
            settings.setArrayIndex(i);
            settings.setValue(QStringLiteral("Nom"), QString::fromUtf8(stored[i].name));
            settings.setValue(QStringLiteral("Resolution"), 600);
            settings.setValue(QStringLiteral("RegleHorizontale"), QString(stored[i].ruler));
            settings.setValue(QStringLiteral("RegleVerticale"), 100.5);
            settings.setValue(QStringLiteral("PeriodeHorizontale"), 2);
            settings.setValue(QStringLiteral("PeriodeVerticale"), 2);
            settings.setValue(QStringLiteral("PointEncre"), 0);
        }
        settings.endArray();
        settings.setValue(QStringLiteral("ProfilImprimante"), QStringLiteral("Illisible"));
    }
    start();
    EXPECT_EQ(menuProfiles(), QStringList{QStringLiteral("Bon")});
    EXPECT_TRUE(ui().miAucunProfil->isChecked());
    EXPECT_EQ(ui().edResImp->text(), QStringLiteral("600"));
}

// With the profile in use, the test sheet is made at the printer's measured
// resolution and printed one dot a pixel; a hologram computed at the
// profile's true resolution is printed at that measured one as well.
TEST_F(PrinterProfilesTest, TheTestSheetAndTheHologramPrintAtTheMeasuredResolution) {
    if (!pdftocairoAvailable()) GTEST_SKIP() << "pdftocairo (poppler-utils) is missing";
    makeShortAcrossProfile();
    activate(F());
    const QString sheetPdf = path("mire.pdf");
    answerPrinterWithPdf(sheetPdf);
    ui().miMire->trigger();
    settle();
    ASSERT_TRUE(platform.errorTexts().empty()) << platform.errorTexts().front().toStdString();
    EXPECT_EQ(printer().resolution(), 600);
    const HoloImage sheet =
        testSheet(600, QDate::currentDate().toString(QStringLiteral("dd/MM/yyyy")).toStdString(),
                  kProgramVersion);
    const QImage page = rasterisePdf(sheetPdf, 600, QSize(sheet.side() + 40, sheet.side() + 40));
    EXPECT_EQ(pageMismatches(page, sheet, 0, 0), 0);

    // Its preview holds the same page.
    ui().miApercuMire->trigger();
    settle();
    ASSERT_NE(programme->printing().previewDialog(), nullptr);
    EXPECT_TRUE(platform.errorTexts().empty());
    programme->printing().previewDialog()->close();
    settle();

    addPoint({100, 100});
    const QString hologramPdf = path("holo.pdf");
    answerPrinterWithPdf(hologramPdf);
    clickImprimer();
    ASSERT_TRUE(platform.errorTexts().empty()) << platform.errorTexts().front().toStdString();
    EXPECT_EQ(programme->calculation().resolutionOfLastRun(), 603);
    EXPECT_EQ(printer().resolution(), 600);
}

} // namespace
} // namespace frangeur
