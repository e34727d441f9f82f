// The reconstruction window's sheet as printed: the choice of sheet and of
// the direct light, the printer's fields, the figures under the picture, the
// black-and-white run a grey hologram needs first, and the window of a sheet
// too large for memory.

#include "tests/gui/PreviewTestSupport.h"

#include "synthesis/PrintedSheet.h"
#include "ui/reconstruction/ReconstructionView.h"

#include <QCheckBox>
#include <QLabel>
#include <QProgressBar>
#include <QRadioButton>
#include <QSignalSpy>

namespace frangeur {
namespace {

const std::vector<THoloObj> kOnePoint = {{100, 100, 100}};

class PrintedSheetTest : public PreviewTest {
  protected:
    // A choice clicked, then the picture of the sheet it gives awaited.
    void choose(QAbstractButton& button) {
        click(button);
        settle();
        waitForPicture();
    }
    void typePrinter(QLineEdit& field, const QString& text) {
        activate(window());
        field.setFocus();
        field.selectAll();
        if (text.isEmpty())
            press(window(), Qt::Key_Delete);
        else
            type(window(), text);
        press(window(), Qt::Key_Tab);
        settle();
    }
};

TEST_F(PrintedSheetTest, TheSheetAsPrintedAndTheDirectLightChangeTheFigures) {
    calculate(kOnePoint);
    programme->scene().Selection = 0; // the window opens at its depth
    open();
    const QualityFigures ideal = window().figures();
    ASSERT_EQ(ideal.spots, 1);
    EXPECT_EQ(window().lbQualite()->text(), QString::fromStdString(figuresText(ideal, ',')));
    EXPECT_TRUE(window().lbQualite()->text().startsWith(QStringLiteral("Efficacité : ")));

    // The toner and the film let through less than black and white do, and
    // the dots spread: less of the light reaches the point.
    choose(*window().rbFeuille());
    EXPECT_TRUE(window().settings().printed);
    const QualityFigures printed = window().figures();
    ASSERT_EQ(printed.spots, 1);
    EXPECT_LT(printed.efficiencyPercent, 0.9 * ideal.efficiencyPercent);
    EXPECT_GT(printed.efficiencyPercent, 0.4 * ideal.efficiencyPercent);
    expectFocusAt(window().picture(), zoneCentre(kOnePoint[0]));

    // Black toner on clear film, dots just covering their pixel: nearly the
    // ideal sheet again.
    typePrinter(*window().edEncre(), QStringLiteral("0"));
    typePrinter(*window().edFilm(), QStringLiteral("1"));
    waitForPicture();
    EXPECT_EQ(window().settings().printer.tonerTransmission, 0.0);
    EXPECT_EQ(window().settings().printer.filmTransmission, 1.0);
    EXPECT_NEAR(window().figures().efficiencyPercent, ideal.efficiencyPercent,
                0.15 * ideal.efficiencyPercent);

    // Dots of three pitches fill the fringes in.
    const double pitchUm = params().p * 1e6;
    typePrinter(*window().edPoint(), QString::number(3 * pitchUm, 'f', 1).replace('.', ','));
    waitForPicture();
    EXPECT_LT(window().figures().efficiencyPercent, 0.8 * ideal.efficiencyPercent);

    // The undiffracted light of the ideal sheet (half its light) covers the
    // picture: the point stands out less.
    choose(*window().rbIdeale());
    const double without = window().figures().contrastDb;
    EXPECT_DOUBLE_EQ(without, ideal.contrastDb);
    choose(*window().cbLumiere());
    EXPECT_TRUE(window().settings().directLight);
    EXPECT_LT(window().figures().contrastDb, without - 3);
    EXPECT_TRUE(platform.errorBoxes.empty());
}

TEST_F(PrintedSheetTest, PrinterFieldsRefuseWhatNoPrinterHas) {
    calculate(kOnePoint);
    programme->scene().Selection = 0; // the window opens at its depth
    open();
    const PrinterModel before = window().settings().printer;
    const struct {
        QLineEdit* field;
        const char* text;
        const char* message;
    } cases[] = {
        {window().edPoint(), "0",
         "Le point d'encre doit être un nombre positif de micromètres jusqu'à 1000, ou rien pour "
         "1,4 pas."},
        {window().edPoint(), "5000", nullptr},
        {window().edResolution(), "-600",
         "La résolution réelle doit être un nombre positif de points par pouce, ou rien pour "
         "celle du calcul."},
        {window().edEncre(), "1,5", "La transmission de l'encre doit être entre 0 et 1."},
        {window().edFilm(), "abc", "La transmission du film doit être entre 0 et 1."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        platform.errorBoxes.clear();
        const QString shown = c.field->text();
        typePrinter(*c.field, QString::fromLatin1(c.text));
        ASSERT_EQ(platform.errorTexts().size(), 1u);
        if (c.message) {
            EXPECT_EQ(platform.errorTexts()[0], QString::fromUtf8(c.message));
        }
        EXPECT_EQ(c.field->text(), shown) << "the field shows its value again";
        EXPECT_EQ(window().settings().printer, before);
    }
    // Emptied, the dot and the resolution are the printer's own again.
    typePrinter(*window().edResolution(), QStringLiteral("300"));
    EXPECT_EQ(window().settings().printer.trueResolution, 300.0);
    typePrinter(*window().edResolution(), QString());
    EXPECT_EQ(window().settings().printer.trueResolution, 0.0);
}

// A grey hologram prints as the black-and-white one of the same run: its
// sheet is that run's, computed first (its progress shown), and gives the
// very picture and figures the black-and-white hologram gives.
TEST_F(PrintedSheetTest, AGreyHologramIsPrintedAsItsBlackAndWhiteRun) {
    calculate(kOnePoint);
    programme->scene().Selection = 0; // the window opens at its depth
    open();
    choose(*window().rbFeuille());
    const QImage blackAndWhite = window().picture();
    const QualityFigures figures = window().figures();

    F().options().setNoirBlanc(false);
    QSignalSpy progress(window().pbFeuille(), &QProgressBar::valueChanged);
    clickCalculer();
    settle();
    waitForPicture();
    EXPECT_FALSE(progress.isEmpty()) << "the black-and-white run told its progress";
    EXPECT_FALSE(window().pbFeuille()->isVisible()) << "and its bar went once it ended";
    EXPECT_EQ(window().picture(), blackAndWhite);
    EXPECT_EQ(window().figures().efficiencyPercent, figures.efficiencyPercent);
    EXPECT_EQ(window().figures().contrastDb, figures.contrastDb);
}

// A sheet beyond the memory budget is reconstructed over its centre, and
// the window says so; its marks and focus are where the point's are.
TEST_F(PrintedSheetTest, ALargeSheetIsShownOverItsCentre) {
    constexpr int kSide = 300, kWindow = 100;
    window().setBudget(sheetBudgetFor(kWindow));
    calculate(kOnePoint, kSide);
    programme->scene().Selection = 0;
    open();
    const Spot centre = zoneCentre(kOnePoint[0]);
    const int first = (kSide - kWindow) / 2;
    ASSERT_EQ(window().picture().width(), kWindow);
    ASSERT_EQ(window().marks().size(), 1u);
    EXPECT_EQ(window().marks()[0], (FocusMark{centre.x - first, centre.y - first}));
    expectFocusAt(window().picture(), {centre.x - first, centre.y - first});
    EXPECT_TRUE(window().lbFenetre()->isVisible());
    EXPECT_EQ(window().lbFenetre()->text(),
              QStringLiteral("Feuille simulée sur les 100 × 100 pixels du centre (sur 300) : la "
                             "mémoire ne permet pas davantage."));

    // The printed sheet's samples are finer: a smaller window.
    choose(*window().rbFeuille());
    const int printed = kWindow / kSheetSamplesPerPixel;
    ASSERT_EQ(window().picture().width(), printed);
    const int firstPrinted = (kSide - printed) / 2;
    ASSERT_EQ(window().marks().size(), 1u);
    EXPECT_EQ(window().marks()[0], (FocusMark{centre.x - firstPrinted, centre.y - firstPrinted}));
}

} // namespace
} // namespace frangeur
