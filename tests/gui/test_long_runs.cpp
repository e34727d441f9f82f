// Long runs under the user's control, through the real widgets and the real
// engine: "&Arrêter le calcul" (and Escape) stops a run of minutes promptly
// and leaves everything as it was; quitting or closing the window during a
// run ends it at once with nothing printed; the window's events keep flowing
// throughout; SIGTERM reaches the event loop.

#include "tests/gui/CalculationTestSupport.h"

#include "tests/gui/EventLoopGaps.h"

#include "ui/calculation/Affichage.h"
#include "ui/calculation/CalculationCommand.h"
#include "ui/calculation/CalculationDisplay.h"
#include "ui/mainwindow/OptionRules.h"
#include "ui/mainwindow/Principal.h"
#include "ui/platform/TerminationSignal.h"
#include "ui/widgets/HoloPicture.h"
#include "ui/widgets/PanelFrame.h"
#include "ui/widgets/PrinterSetupDialog.h"

#include <QAction>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QPrinter>
#include <QProgressBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <csignal>
#include <random>
#include <vector>

namespace frangeur {
namespace {

// Far more than a stop or a quit takes; the benchmarks measure them. A run
// that ignored the request would last minutes.
constexpr qint64 kPromptlyMs = 3000;

// So many points that a run without the emission limit lasts many seconds
// even on the fastest engine (about 3.6e10 point·pixels at side 300).
std::vector<THoloObj> manyPoints() {
    std::mt19937 rng(7);
    std::uniform_int_distribution<int> grid(0, 200);
    std::vector<THoloObj> points(400000);
    for (THoloObj& p : points)
        p = {static_cast<uint8_t>(grid(rng)), static_cast<uint8_t>(grid(rng)),
             static_cast<uint8_t>(grid(rng))};
    return points;
}

// The enabled state of every menu item and button, by name.
QStringList commandStates(TF& F) {
    QStringList states;
    for (QAction* a : F.findChildren<QAction*>())
        if (!a->objectName().isEmpty())
            states << a->objectName() +
                          (a->isEnabled() ? QStringLiteral("+") : QStringLiteral("-"));
    for (QToolButton* b : F.findChildren<QToolButton*>())
        states << b->objectName() + (b->isEnabled() ? QStringLiteral("+") : QStringLiteral("-"));
    states.sort();
    return states;
}

class LongRunTest : public CalculationTest {
  protected:
    void SetUp() override {
        CalculationTest::SetUp();
        ASSERT_TRUE(dir.isValid());
    }

    // A completed run first, so that there is an image to keep.
    void firstRun() {
        setPoints({{100, 100, 0}, {40, 160, 100}});
        clickCalculer();
        ASSERT_FALSE(holo().imageIsBlank());
        ASSERT_TRUE(platform.errorTexts().empty());
    }

    // The long scene, without the limit.
    void longScene() {
        setPoints(manyPoints());
        F().options().setEmissionLimit(false);
    }

    // Does `action` once the run is well under way, and notes when.
    void during(std::function<void()> action) {
        QTimer::singleShot(400, &F(), [this, action] {
            ASSERT_TRUE(calculation().inProgress()) << "the run ended too soon";
            asked.start();
            action();
        });
    }

    void answerPrinterWithPdf(const QString& pdf) {
        platform.answerPrinter = [pdf](PrinterSetupDialog& dialog) {
            dialog.printer().setOutputFormat(QPrinter::PdfFormat);
            dialog.printer().setOutputFileName(pdf);
            return true;
        };
    }

    QTemporaryDir dir;
    QElapsedTimer asked;
};

TEST_F(LongRunTest, StopLeavesTheImageTheWindowsAndTheCommandsAsBeforeTheRun) {
    struct Case {
        const char* name;
        bool escape; // the shortcut, or the menu item
        bool holoShown;
    } cases[] = {{"Escape", true, true}, {"MenuItem", false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        firstRun();
        holo().setVisible(c.holoShown);
        longScene();
        const HoloImage image = holo().image();
        const QStringList commands = commandStates(F());
        const int beeps = platform.beeps;
        EXPECT_FALSE(ui().miArreter->isEnabled());

        bool enabledDuringRun = false;
        EventLoopGaps gaps;
        during([&] {
            enabledDuringRun = ui().miArreter->isEnabled();
            if (c.escape)
                press(F(), Qt::Key_Escape);
            else
                ui().miArreter->trigger();
        });
        clickCalculer();
        const qint64 stopMs = asked.elapsed();

        EXPECT_TRUE(enabledDuringRun);
        EXPECT_LT(stopMs, kPromptlyMs);
        // The window's events kept flowing: generous against the 100 ms the
        // run allows itself at most, since the machine may be loaded.
        EXPECT_LT(gaps.longestMs(), 1000);
        RecordProperty(std::string("stop_ms_") + c.name, static_cast<int>(stopMs));
        RecordProperty(std::string("longest_gap_ms_") + c.name, static_cast<int>(gaps.longestMs()));

        EXPECT_FALSE(calculation().inProgress());
        EXPECT_EQ(runState(), QString::fromUtf8(kStoppedText));
        EXPECT_EQ(ui().ProgressBar->value(), 0);
        EXPECT_EQ(platform.beeps, beeps);
        EXPECT_TRUE(platform.errorTexts().empty());
        EXPECT_EQ(holo().image(), image);
        EXPECT_EQ(holo().isVisible(), c.holoShown);
        EXPECT_FALSE(holo().imageIsBlank());
        EXPECT_TRUE(ui().plReglages->isEnabled());
        EXPECT_EQ(commandStates(F()), commands);
    }
}

// "&Montrer holo" toggles the window during a run as at any other time,
// though the run holds the settings panel and "Montrer" with it; the window
// shows the image of the run before while the run computes its own.
TEST_F(LongRunTest, MontrerHoloTogglesTheWindowDuringARun) {
    firstRun();
    ASSERT_TRUE(holo().isVisible());
    const HoloImage image = holo().image();
    longScene();
    bool panelHeld = false;
    std::vector<bool> shown;
    bool previousImageShown = false;
    during([&] {
        panelHeld = !ui().plReglages->isEnabled();
        for (int i = 0; i < 2; ++i) {
            ui().miMontrer->trigger();
            shown.push_back(holo().isVisible());
        }
        previousImageShown = shownImage(holo().Image1()) == image;
        ui().miArreter->trigger();
    });
    clickCalculer();
    EXPECT_TRUE(panelHeld);
    EXPECT_EQ(shown, (std::vector<bool>{false, true}));
    EXPECT_TRUE(previousImageShown);
    EXPECT_EQ(runState(), QString::fromUtf8(kStoppedText));
}

TEST_F(LongRunTest, AStoppedPrintSendsNothing) {
    longScene();
    const QString pdf = dir.filePath(QStringLiteral("holo.pdf"));
    answerPrinterWithPdf(pdf);
    during([&] { ui().miArreter->trigger(); });
    click(*ui().btnImprimer);
    settle();
    EXPECT_LT(asked.elapsed(), kPromptlyMs);
    EXPECT_FALSE(QFileInfo::exists(pdf));
    EXPECT_TRUE(platform.errorTexts().empty());
    EXPECT_EQ(runState(), QString::fromUtf8(kStoppedText));
    EXPECT_TRUE(holo().imageIsBlank());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
}

TEST_F(LongRunTest, QuitOrCloseDuringARunEndsItAtOnceWithNothingShownOrPrinted) {
    struct Case {
        const char* name;
        bool print; // the run started by "Imprimer", else "Calculer"
        bool close; // the window closed, else "&Quitter"
    } cases[] = {{"QuitDuringCalculer", false, false},
                 {"CloseDuringCalculer", false, true},
                 {"QuitDuringPrint", true, false},
                 {"CloseDuringPrint", true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        longScene();
        const QString pdf = dir.filePath(QStringLiteral("holo.pdf"));
        answerPrinterWithPdf(pdf);
        QSignalSpy quitting(&F(), &TF::quitRequested);
        during([&] {
            if (c.close)
                F().close();
            else
                ui().miQuitter->trigger();
        });
        click(c.print ? *ui().btnImprimer : *ui().btnCalculer);
        settle();
        EXPECT_LT(asked.elapsed(), kPromptlyMs);
        EXPECT_EQ(quitting.count(), 1);
        EXPECT_FALSE(calculation().inProgress());
        EXPECT_EQ(platform.beeps, 0);
        EXPECT_FALSE(holo().isVisible());
        EXPECT_TRUE(platform.errorTexts().empty());
        EXPECT_FALSE(QFileInfo::exists(pdf));
    }
}

// "&Quitter" during a run asks first while the run goes on; the run is
// stopped only once the answer lets the program end.
TEST_F(LongRunTest, QuitDuringARunStopsItOnlyOnceTheAnswerLetsTheProgramEnd) {
    for (Platform::Answer answer : {Platform::Answer::Cancel, Platform::Answer::No}) {
        const bool ends = answer == Platform::Answer::No;
        SCOPED_TRACE(ends ? "Non" : "Annuler");
        TearDown();
        SetUp();
        longScene();
        platform.questions.clear();
        bool runningWhenAsked = false;
        platform.answerQuestion = [&](const QString&) {
            runningWhenAsked = calculation().inProgress();
            return answer;
        };
        QSignalSpy quitting(&F(), &TF::quitRequested);
        bool runningLater = false;
        during([&] {
            ui().miQuitter->trigger();
            if (ends) return;
            // Left going, the run still computes a while later; then the
            // test stops it.
            QTimer::singleShot(300, &F(), [&] {
                runningLater = calculation().inProgress();
                ui().miArreter->trigger();
            });
        });
        clickCalculer();
        EXPECT_EQ(platform.questions.size(), 1u);
        EXPECT_TRUE(runningWhenAsked);
        EXPECT_EQ(quitting.count(), ends ? 1 : 0);
        EXPECT_EQ(runningLater, !ends);
        EXPECT_LT(asked.elapsed(), kPromptlyMs);
        EXPECT_FALSE(calculation().inProgress());
    }
}

// Points are edited during a run, and the edits undone and redone: the run
// keeps the points it took when it started.
TEST_F(LongRunTest, EditsAndTheirUndoingGoOnDuringARun) {
    longScene();
    const std::vector<THoloObj> points = programme->scene().Objets;
    THoloObj nudged{}, undone{};
    bool undoUsable = false, redoUsable = false;
    during([&] {
        press(F(), Qt::Key_Plus, Qt::KeypadModifier);
        press(F(), Qt::Key_Down);
        nudged = programme->scene().Objets[0];
        undoUsable = ui().miAnnuler->isEnabled();
        ui().miAnnuler->trigger();
        undone = programme->scene().Objets[0];
        redoUsable = ui().miRetablir->isEnabled();
        ui().miArreter->trigger();
    });
    clickCalculer();
    EXPECT_TRUE(platform.errorTexts().empty());
    EXPECT_EQ(nudged.Y, std::min(points[0].Y + 1, 200));
    EXPECT_TRUE(undoUsable);
    EXPECT_TRUE(redoUsable);
    EXPECT_EQ(undone, points[0]);
    EXPECT_EQ(programme->scene().Objets, points);
    EXPECT_EQ(calculation().runPoints(), points);
}

TEST(TerminationSignalTest, SigtermReachesTheEventLoop) {
    TerminationSignal termination;
    QSignalSpy received(&termination, &TerminationSignal::received);
    std::raise(SIGTERM);
    EXPECT_TRUE(QTest::qWaitFor([&] { return received.count() == 1; }, 5000));
}

} // namespace
} // namespace frangeur
