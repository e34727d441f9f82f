// Escape cancels the innermost thing, never more: during a run (held at its
// pixel pass, so that the test acts while it computes), a field being edited
// gets its saved value back, a selected point is deselected, a dialog
// closes, and only when Escape has nothing else to do does it stop the run;
// the hologram window's Escape stops it too. Outside a run nothing is
// stopped. The "Arrêter" button stands beside the progress bar while a run
// goes, and stops it.

#include "tests/gui/CalculationTestSupport.h"

#include "scene/Scene.h"
#include "tests/gui/RunGate.h"
#include "ui/calculation/Affichage.h"
#include "ui/calculation/CalculationCommand.h"
#include "ui/calculation/CalculationDisplay.h"
#include "ui/mainwindow/OptionRules.h"
#include "ui/mainwindow/Principal.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/PrinterSetupDialog.h"

#include <QAction>
#include <QMessageBox>
#include <QPrinter>
#include <QProgressBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <optional>

namespace frangeur {
namespace {

const std::vector<THoloObj> kTwoPoints = {{100, 100, 0}, {40, 160, 100}};

class StopKeyTest : public CalculationTest {
  protected:
    enum class Start { Calculer, Imprimer };

    // A run started as the user starts it, held at its pixel pass.
    void startHeldRun(Start how) {
        setPoints(kTwoPoints);
        gate.emplace(calculation());
        if (how == Start::Calculer) {
            click(*ui().btnCalculer);
        } else {
            ASSERT_TRUE(pdfDir.isValid());
            platform.answerPrinter = [this](PrinterSetupDialog& dialog) {
                dialog.printer().setOutputFormat(QPrinter::PdfFormat);
                dialog.printer().setOutputFileName(pdfDir.filePath(QStringLiteral("p.pdf")));
                return true;
            };
            click(*ui().btnImprimer);
        }
        ASSERT_TRUE(gate->waitUntilHeld());
        ASSERT_TRUE(calculation().inProgress());
    }

    // The held run goes on to its end.
    QString finish() {
        gate->open();
        settle();
        return runState();
    }

    void escape(QWidget& window) {
        press(window, Qt::Key_Escape);
        QTest::qWait(50); // a stop would be under way by now
    }

    std::optional<RunGate> gate;
    QTemporaryDir pdfDir;
};

TEST_F(StopKeyTest, EscapeInAFieldDuringARunBringsBackTheSavedValue) {
    struct Case {
        const char* name;
        Start start;
        bool selectionField; // edSelX, else "Décalage impression X"
    } cases[] = {{"SelectionFieldDuringCalculer", Start::Calculer, true},
                 {"OffsetFieldDuringImprimer", Start::Imprimer, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        startHeldRun(c.start);
        if (c.selectionField) press(F(), Qt::Key_Plus, Qt::KeypadModifier);
        FieldEdit& field = c.selectionField ? *ui().edSelX : *ui().edDecalX;
        const QString saved = field.text();
        enterText(field, QStringLiteral("37"));
        ASSERT_EQ(field.text(), QStringLiteral("37"));
        escape(F());
        EXPECT_EQ(field.text(), saved);
        EXPECT_EQ(focused(), &field) << "the field keeps the focus";
        EXPECT_TRUE(calculation().inProgress());
        EXPECT_TRUE(finish().startsWith(QStringLiteral("Terminé (")));
        EXPECT_TRUE(platform.errorTexts().empty());
    }
}

TEST_F(StopKeyTest, EscapeWithAPointSelectedDeselectsItAndTheRunGoesOn) {
    startHeldRun(Start::Calculer);
    press(F(), Qt::Key_Plus, Qt::KeypadModifier);
    ASSERT_TRUE(programme->scene().hasSelection());
    escape(F());
    EXPECT_FALSE(programme->scene().hasSelection());
    EXPECT_TRUE(ui().edSelX->text().isEmpty());
    EXPECT_TRUE(calculation().inProgress());
    EXPECT_TRUE(finish().startsWith(QStringLiteral("Terminé (")));
}

TEST_F(StopKeyTest, EscapeInADialogClosesItAndTheRunGoesOn) {
    startHeldRun(Start::Calculer);
    QMessageBox box(QMessageBox::Information, QStringLiteral("Frangeur"), QStringLiteral("Texte"),
                    QMessageBox::Ok, &F());
    box.setEscapeButton(QMessageBox::Ok);
    box.open();
    activate(box);
    escape(box);
    EXPECT_FALSE(box.isVisible());
    EXPECT_TRUE(calculation().inProgress());
    EXPECT_TRUE(finish().startsWith(QStringLiteral("Terminé (")));
}

TEST_F(StopKeyTest, EscapeWithNothingElseToCancelStopsTheRun) {
    struct Case {
        const char* name;
        bool hologramWindow; // pressed in the hologram window, else in the main one
    } cases[] = {{"MainWindow", false}, {"HologramWindow", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        startHeldRun(Start::Calculer);
        ASSERT_FALSE(programme->scene().hasSelection());
        QWidget& window = c.hologramWindow ? static_cast<QWidget&>(holo()) : F();
        if (c.hologramWindow) activate(holo());
        escape(window);
        settle();
        EXPECT_EQ(runState(), QString::fromUtf8(kStoppedText));
        EXPECT_FALSE(calculation().inProgress());
        EXPECT_TRUE(platform.errorTexts().empty());
    }
}

// Outside a run Escape keeps its own uses, and the program stays as it was.
TEST_F(StopKeyTest, OutsideARunEscapeOnlyDoesItsOwnWork) {
    setPoints(kTwoPoints);
    enterText(*ui().edResImp, QStringLiteral("1200"));
    escape(F());
    EXPECT_EQ(ui().edResImp->text(), QStringLiteral("600"));
    F().releaseFocus();
    press(F(), Qt::Key_Plus, Qt::KeypadModifier);
    escape(F());
    EXPECT_FALSE(programme->scene().hasSelection());
    escape(F());
    EXPECT_EQ(runState(), QString());
    EXPECT_TRUE(platform.errorTexts().empty());
}

// "Arrêter" is shown at the progress bar's end only while a run goes, and
// stops it like the menu item.
TEST_F(StopKeyTest, StopButtonStandsBesideTheBarDuringARunAndStopsIt) {
    EXPECT_FALSE(ui().btnArreter->isVisible());
    const int fullWidth = ui().ProgressBar->width();
    startHeldRun(Start::Calculer);
    EXPECT_TRUE(ui().btnArreter->isVisible());
    EXPECT_EQ(ui().btnArreter->text(), QStringLiteral("Arrêter"));
    EXPECT_LE(ui().ProgressBar->geometry().right(), ui().btnArreter->geometry().left());
    click(*ui().btnArreter);
    settle();
    EXPECT_EQ(runState(), QString::fromUtf8(kStoppedText));
    EXPECT_FALSE(ui().btnArreter->isVisible());
    EXPECT_EQ(ui().ProgressBar->width(), fullWidth);
}

} // namespace
} // namespace frangeur
