// "Calculer" through the real widgets: the first run, the display of a run
// (status texts, progress per pass, the hologram window showing its previous
// image until the run completes), every failure path and the states it
// leaves, and the commands refused while a run is in progress.

#include "tests/gui/CalculationTestSupport.h"

#include "numbers/Errors.h"
#include "scene/Scene.h"
#include "synthesis/ColourRamp.h"
#include "tests/gui/RunGate.h"
#include "ui/calculation/Affichage.h"
#include "ui/calculation/CalculationCommand.h"
#include "ui/calculation/CalculationDisplay.h"
#include "ui/calculation/HologramWindowCommands.h"
#include "ui/mainwindow/FieldRules.h"
#include "ui/mainwindow/OptionRules.h"
#include "ui/mainwindow/Principal.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/HoloPicture.h"
#include "ui/widgets/PanelFrame.h"
#include "ui/widgets/StatusBarPanels.h"

#include <QAction>
#include <QCheckBox>
#include <QMetaObject>
#include <QProgressBar>
#include <QRegularExpression>
#include <QToolButton>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace frangeur {
namespace {

const std::vector<THoloObj> kOnePoint = {{100, 100, 0}};
const std::vector<THoloObj> kThreePoints = {{100, 100, 0}, {40, 160, 100}, {170, 30, 200}};

// "Terminé (", whole seconds and at most one tenth after the separator, "s)".
QRegularExpression finishedPattern(char separator) {
    return QRegularExpression(QStringLiteral("^Terminé \\(\\d+(") +
                              QRegularExpression::escape(QString(QChar(separator))) +
                              QStringLiteral("[1-9])?s\\)$"));
}

TEST(FinishedText, SecondsRoundedToTenthsWithTheSeparator) {
    struct Case {
        uint32_t ms;
        char separator;
        const char* text;
    };
    const Case cases[] = {
        {1250, ',', "Terminé (1,3s)"},
        {1250, '.', "Terminé (1.3s)"},
        {12000, ',', "Terminé (12s)"},
        {40, ',', "Terminé (0s)"},
        {1500, ',', "Terminé (1,5s)"},
        {59999, '.', "Terminé (60s)"},
        {0, ',', "Terminé (0s)"},
        {1150, ',', "Terminé (1,2s)"},
        {950, '.', "Terminé (1s)"},
        {1050, ',', "Terminé (1,1s)"},
        {4294967295u, '.', "Terminé (4294967.3s)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(finishedText(c.ms, c.separator), QString::fromUtf8(c.text)) << c.ms;
}

class FirstRun : public CalculationTest, public ::testing::WithParamInterface<char> {
  protected:
    void SetUp() override { start(GetParam()); }
};

TEST_P(FirstRun, ShowsTheHologramOfTheDefaultSideAndEnablesItsCommands) {
    setPoints(kThreePoints);
    ASSERT_FALSE(holo().isVisible());
    ASSERT_FALSE(ui().btnMontrer->isEnabled());
    ASSERT_FALSE(ui().miMontrer->isEnabled());
    ASSERT_FALSE(ui().miEnregHolo->isEnabled());

    clickCalculer();

    EXPECT_TRUE(platform.errorTexts().empty());
    EXPECT_TRUE(holo().isVisible());
    EXPECT_EQ(holo().size(), QSize(300, 300));
    EXPECT_EQ(holo().Image1().geometry(), QRect(0, 0, 300, 300));
    EXPECT_EQ(programme->hologramWindow().CoteHolo(), 300);
    EXPECT_EQ(holo().image(), expectedImage(kThreePoints));
    EXPECT_FALSE(holo().imageIsBlank());
    EXPECT_EQ(shownImage(holo().Image1()), holo().image());

    EXPECT_TRUE(ui().btnMontrer->isEnabled());
    EXPECT_TRUE(ui().miMontrer->isEnabled());
    EXPECT_TRUE(ui().miEnregHolo->isEnabled());
    EXPECT_TRUE(ui().plReglages->isEnabled());
    EXPECT_TRUE(runState().contains(finishedPattern(GetParam()))) << runState().toStdString();
    EXPECT_EQ(ui().ProgressBar->value(), 0);
    EXPECT_EQ(ui().ProgressBar->maximum(), 300);
    EXPECT_EQ(platform.beeps, 1);
    EXPECT_FALSE(calculation().inProgress());
    EXPECT_FALSE(programme->ramp().NoirBlanc);
    EXPECT_EQ(calculation().resolutionOfLastRun(), 600);
}

INSTANTIATE_TEST_SUITE_P(Separators, FirstRun, ::testing::Values(',', '.'));

// The menu item runs the same command; the window comes back whatever its
// state before, and in front.
TEST_F(CalculationTest, MenuItemRunsTheCommandAndShowsAHiddenWindowAgain) {
    setPoints(kOnePoint);
    clickCalculer();
    ASSERT_TRUE(holo().isVisible());
    holo().hide();
    activate(F());
    ui().miCalculer->trigger();
    settle();
    EXPECT_TRUE(holo().isVisible());
    EXPECT_TRUE(holo().isActiveWindow());
    EXPECT_EQ(platform.beeps, 2);
    EXPECT_TRUE(platform.errorTexts().empty());
}

// A scene that leaves the normaliser at 0 stops the run before the window is
// touched: "Préparation" stays, the panel comes back, the hologram commands
// are not enabled, and the window keeps its visibility and its image.
struct NormaliserCase {
    const char* name;
    std::vector<THoloObj> points;
    bool zonesOfRadiusZero;
    int progressAtFailure; // the rows of the normalisation pass, when it runs
};

void PrintTo(const NormaliserCase& c, std::ostream* os) {
    *os << c.name;
}

class NormaliserFailure : public CalculationTest,
                          public ::testing::WithParamInterface<NormaliserCase> {};

TEST_P(NormaliserFailure, LeavesPreparationAndTheWindowAsItWas) {
    const NormaliserCase& c = GetParam();
    setPoints(kOnePoint);
    clickCalculer();
    const HoloImage before = holo().image();
    const QString finished = runState();
    ASSERT_TRUE(finished.startsWith(QStringLiteral("Terminé")));
    ui().btnMontrer->setEnabled(false);
    ui().miEnregHolo->setEnabled(false);
    activate(F());

    if (c.zonesOfRadiusZero) {
        F().options().setExtentMode(OptionRules::ExtentMode::Pix);
        ui().edEpsilon->setText(QStringLiteral("0"));
    }
    setPoints(c.points);
    ui().btnCalculer->setEnabled(true);
    ui().miCalculer->setEnabled(true);
    clickCalculer();

    EXPECT_EQ(platform.errorTexts(),
              std::vector<QString>{QStringLiteral("Division par zéro en virgule flottante.")});
    EXPECT_EQ(runState(), QStringLiteral("Préparation"));
    EXPECT_EQ(ui().ProgressBar->value(), c.progressAtFailure);
    EXPECT_TRUE(ui().plReglages->isEnabled());
    EXPECT_TRUE(holo().isVisible());
    EXPECT_EQ(holo().image(), before);
    EXPECT_FALSE(holo().imageIsBlank());
    EXPECT_FALSE(ui().btnMontrer->isEnabled());
    EXPECT_FALSE(ui().miEnregHolo->isEnabled());
    EXPECT_EQ(platform.beeps, 1);
    EXPECT_FALSE(calculation().inProgress());
    EXPECT_TRUE(ui().miCalculer->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Scenes, NormaliserFailure,
    ::testing::Values(NormaliserCase{"Empty", {}, false, 0},
                      NormaliserCase{"ZonesOfRadiusZero", {{50, 50, 0}, {150, 150, 0}}, true, 300}),
    [](const auto& test) { return std::string(test.param.name); });

// The same failure in a program just started: the window stays hidden and
// the image is the new white one of the applied side.
TEST_F(CalculationTest, EmptySceneInAFreshProgramLeavesTheWindowHiddenAndWhite) {
    ui().btnCalculer->setEnabled(true);
    clickCalculer();
    EXPECT_EQ(platform.errorTexts(),
              std::vector<QString>{QStringLiteral("Division par zéro en virgule flottante.")});
    EXPECT_EQ(runState(), QStringLiteral("Préparation"));
    EXPECT_FALSE(holo().isVisible());
    EXPECT_EQ(holo().image(), HoloImage(300));
    EXPECT_TRUE(holo().imageIsBlank());
    EXPECT_TRUE(ui().plReglages->isEnabled());
    EXPECT_FALSE(ui().btnMontrer->isEnabled());
}

// A field whose text does not convert stops the command when the focus is
// released: its message once, the focus back in the field, nothing computed.
struct RefusedFieldCase {
    char separator;
    const char* field;
    const char* text;
    const char* box;
};

void PrintTo(const RefusedFieldCase& c, std::ostream* os) {
    *os << c.field << " \"" << c.text << '"';
}

class RefusedField : public CalculationTest,
                     public ::testing::WithParamInterface<RefusedFieldCase> {
  protected:
    void SetUp() override { start(GetParam().separator); }
};

TEST_P(RefusedField, StopsTheCommandWithTheFocusInTheField) {
    const RefusedFieldCase& c = GetParam();
    setPoints(kOnePoint);
    auto* field = F().findChild<FieldEdit*>(QString::fromLatin1(c.field));
    ASSERT_NE(field, nullptr);
    enterText(*field, QString::fromUtf8(c.text));
    clickCalculer();

    EXPECT_EQ(platform.errorTexts(), std::vector<QString>{QString::fromUtf8(c.box)});
    EXPECT_EQ(focused(), field);
    EXPECT_EQ(runState(), QString());
    EXPECT_FALSE(holo().isVisible());
    EXPECT_EQ(holo().width(), kHoloStartSide);
    EXPECT_EQ(platform.beeps, 0);
    EXPECT_TRUE(ui().plReglages->isEnabled());
    EXPECT_FALSE(ui().btnMontrer->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RefusedField,
    ::testing::Values(
        RefusedFieldCase{'.', "edResImp", "abc", "'abc' n'est pas une valeur entière correcte."},
        RefusedFieldCase{'.', "edLambda", "632,8",
                         "'632,8' n'est pas une valeur en virgule flottante correcte."},
        RefusedFieldCase{',', "edEchTZ", "0.5",
                         "'0.5' n'est pas une valeur en virgule flottante correcte."},
        RefusedFieldCase{'.', "edCoteHolo", "3OO", "'3OO' n'est pas une valeur entière correcte."}),
    [](const auto& test) { return std::string(test.param.field); });

// A field that fails inside the run itself (its text set by the program, so
// no exit rule saw it): the message, the status and the window untouched.
TEST_F(CalculationTest, ConversionErrorInsideTheRunKeepsThePreviousStatus) {
    setPoints(kOnePoint);
    clickCalculer();
    const QString finished = runState();
    activate(F());
    ui().edEchXY->setText(QStringLiteral("soixante"));
    clickCalculer();
    EXPECT_EQ(platform.errorTexts(), std::vector<QString>{QStringLiteral(
                                         "'soixante' n'est pas une valeur entière correcte.")});
    EXPECT_EQ(runState(), finished);
    EXPECT_TRUE(ui().plReglages->isEnabled());
    EXPECT_TRUE(holo().isVisible());
    EXPECT_EQ(platform.beeps, 1);
}

// The resolution of 0 is a floating-point fault of the parameters.
TEST_F(CalculationTest, ResolutionOfZeroIsRefusedByTheRun) {
    setPoints(kOnePoint);
    ui().edResImp->setText(QStringLiteral("0"));
    clickCalculer();
    EXPECT_EQ(platform.errorTexts(),
              std::vector<QString>{QStringLiteral("Division par zéro en virgule flottante.")});
    EXPECT_EQ(runState(), QString());
    EXPECT_TRUE(ui().plReglages->isEnabled());
    EXPECT_FALSE(holo().isVisible());
}

// What the progress bar and the status show while a run computes: each pass
// fills the bar to the side, "Préparation" during the normalisation pass and
// "Calcul" during the pixel pass, and the bar is empty at the end. The run
// computes on a thread of its own and the window shows its latest progress,
// so the bar rises by rows or by many rows at once, never back.
struct ProgressCase {
    const char* name;
    std::vector<THoloObj> points;
    bool limit;
    bool noirBlanc;
    int passes;
};

void PrintTo(const ProgressCase& c, std::ostream* os) {
    *os << c.name;
}

class Progress : public CalculationTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(Progress, EachPassFillsTheBarAndTheEndEmptiesIt) {
    const ProgressCase& c = GetParam();
    constexpr int side = 40;
    setPoints(c.points);
    ui().edCoteHolo->setText(QString::number(side));
    F().options().setEmissionLimit(c.limit);
    F().options().setNoirBlanc(c.noirBlanc);
    // The window shown before the run keeps showing its image (the white one
    // of the new side) while the run computes the next one in a buffer of its
    // own.
    holo().show();

    struct Step {
        int value;
        QString state;
        bool holoVisible;
    };
    std::vector<Step> steps;
    QObject::connect(ui().ProgressBar, &QProgressBar::valueChanged, &F(), [&](int value) {
        steps.push_back({value, runState(), holo().isVisible() && holo().imageIsBlank()});
    });
    clickCalculer();
    ASSERT_TRUE(platform.errorTexts().empty());
    EXPECT_EQ(ui().ProgressBar->maximum(), side);
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps.back().value, 0);
    EXPECT_TRUE(steps.back().state.startsWith(QStringLiteral("Terminé (")));
    steps.pop_back();

    // The passes as the bar shows them: the steps above 0 under one state.
    std::vector<std::pair<QString, std::vector<int>>> passes;
    for (const Step& step : steps) {
        EXPECT_TRUE(step.holoVisible);
        if (step.value == 0) continue;
        if (passes.empty() || passes.back().first != step.state) passes.push_back({step.state, {}});
        passes.back().second.push_back(step.value);
    }
    ASSERT_EQ(static_cast<int>(passes.size()), c.passes);
    for (size_t p = 0; p < passes.size(); ++p) {
        const bool pixels = p + 1 == passes.size();
        EXPECT_EQ(passes[p].first,
                  pixels ? QStringLiteral("Calcul") : QStringLiteral("Préparation"));
        const std::vector<int>& values = passes[p].second;
        EXPECT_TRUE(std::is_sorted(values.begin(), values.end())) << p;
        EXPECT_EQ(values.back(), side) << p;
    }
    EXPECT_TRUE(holo().isVisible());
    EXPECT_EQ(holo().image(), expectedImage(c.points));
}

const std::vector<THoloObj> kTwoApart = {{40, 100, 0}, {160, 100, 0}};

INSTANTIATE_TEST_SUITE_P(
    Passes, Progress,
    ::testing::Values(ProgressCase{"OnePointLimited", kOnePoint, true, false, 1},
                      ProgressCase{"TwoPointsLimited", kTwoApart, true, false, 2},
                      ProgressCase{"TwoPointsBlackAndWhite", kTwoApart, true, true, 1},
                      ProgressCase{"TwoPointsUnlimited", kTwoApart, false, false, 1}),
    [](const auto& test) { return std::string(test.param.name); });

// While a run computes, the window goes on: the commands that would start a
// run or replace the image are disabled and refused, the side cannot change,
// and point edits leave the run alone.
TEST_F(CalculationTest, CommandsAreRefusedWhileARunIsInProgress) {
    constexpr int side = 60;
    setPoints(kThreePoints);
    ui().edCoteHolo->setText(QString::number(side));
    const HoloImage expected = expectedImage(kThreePoints);
    ui().miImprimer->setEnabled(false);
    int triggered = 0;
    QObject::connect(ui().miCalculer, &QAction::triggered, &F(), [&] { ++triggered; });

    RunGate gate(calculation());
    click(*ui().btnCalculer);
    ASSERT_TRUE(gate.waitUntilHeld());

    EXPECT_TRUE(calculation().inProgress());
    EXPECT_EQ(runState(), QStringLiteral("Calcul"));
    EXPECT_FALSE(ui().plReglages->isEnabled());
    EXPECT_FALSE(ui().miCalculer->isEnabled());
    EXPECT_FALSE(ui().miImprimer->isEnabled());
    EXPECT_FALSE(ui().miNouveau->isEnabled());
    EXPECT_FALSE(ui().miOuvrir->isEnabled());
    EXPECT_FALSE(ui().miEnregHolo->isEnabled());
    ui().miCalculer->trigger();
    EXPECT_EQ(triggered, 0);
    const auto refusal = [](auto&& command) {
        try {
            command();
        } catch (const Error& e) {
            return std::string(e.what());
        }
        return std::string();
    };
    EXPECT_EQ(refusal([&] { calculation().btnCalculerClick(); }), kRunInProgressMessage);
    EXPECT_EQ(refusal([&] { calculation().startRun(); }), kRunInProgressMessage);
    ui().edCoteHolo->setText(QStringLiteral("120"));
    EXPECT_EQ(refusal([&] { programme->hologramWindow().edCoteHoloExit(); }),
              "Un calcul est en cours : la taille de l'hologramme ne peut changer qu'à sa fin");
    EXPECT_EQ(programme->hologramWindow().CoteHolo(), side);
    EXPECT_EQ(holo().side(), side);
    // A point added meanwhile, as the views allow: the run keeps its own
    // table.
    programme->scene().Objets.push_back({10, 10, 10});
    ui().edCoteHolo->setText(QString::number(side));

    gate.open();
    settle();
    // The run completed as if nothing had happened.
    EXPECT_TRUE(runState().startsWith(QStringLiteral("Terminé (")));
    EXPECT_EQ(holo().image(), expected);
    EXPECT_EQ(platform.beeps, 1);
    EXPECT_TRUE(ui().plReglages->isEnabled());
    EXPECT_FALSE(calculation().inProgress());
    // Every item as it was, and the hologram commands of a completed run.
    EXPECT_TRUE(ui().miCalculer->isEnabled());
    EXPECT_FALSE(ui().miImprimer->isEnabled());
    EXPECT_TRUE(ui().miNouveau->isEnabled());
    EXPECT_TRUE(ui().miOuvrir->isEnabled());
    EXPECT_TRUE(ui().miEnregHolo->isEnabled());
    EXPECT_EQ(programme->scene().NbObjets(), 4);
}

// The items' states given meanwhile by the rest of the program (the last
// point deleted, a point added) are the ones they take at the end.
TEST_F(CalculationTest, ItemStatesGivenDuringTheRunAreKept) {
    setPoints(kOnePoint);
    ui().edCoteHolo->setText(QStringLiteral("30"));
    ui().miImprimer->setEnabled(false);
    RunGate gate(calculation());
    click(*ui().btnCalculer);
    ASSERT_TRUE(gate.waitUntilHeld());
    ui().miCalculer->setEnabled(false);
    ui().miImprimer->setEnabled(true);
    gate.open();
    settle();
    EXPECT_FALSE(ui().miCalculer->isEnabled());
    EXPECT_TRUE(ui().miImprimer->isEnabled());
    EXPECT_TRUE(ui().miNouveau->isEnabled());
}

// Printing's run: the same display, the panel left enabled, no command
// enabled by it, and "Calculer" refused meanwhile.
TEST_F(CalculationTest, RunStartedByPrintingLeavesThePanelAndTheCommands) {
    setPoints(kOnePoint);
    programme->hologramWindow().edCoteHoloExit();
    F().options().setNoirBlanc(true);
    RunGate gate(calculation());
    calculation().startRun();
    ASSERT_TRUE(gate.waitUntilHeld());
    EXPECT_TRUE(ui().plReglages->isEnabled());
    // The buttons show what their items do: no run can start meanwhile.
    EXPECT_FALSE(ui().btnCalculer->isEnabled());
    EXPECT_FALSE(ui().btnImprimer->isEnabled());
    EXPECT_FALSE(ui().miCalculer->isEnabled());
    click(*ui().btnCalculer);
    EXPECT_TRUE(platform.errorTexts().empty());
    gate.open();
    settle();
    EXPECT_TRUE(programme->ramp().NoirBlanc);
    EXPECT_TRUE(runState().startsWith(QStringLiteral("Terminé (")));
    EXPECT_TRUE(holo().isVisible());
    EXPECT_FALSE(ui().btnMontrer->isEnabled());
    EXPECT_FALSE(ui().miMontrer->isEnabled());
    EXPECT_FALSE(ui().miEnregHolo->isEnabled());
    EXPECT_EQ(holo().image(), expectedImage(kOnePoint));
    for (uint32_t colour : holo().image().pixels())
        ASSERT_TRUE(colour == kWhite || colour == kBlack);
}

} // namespace
} // namespace frangeur
