// The one owner of the commands' enabled states: its table, and that every
// report brings every control it concerns in line with the table, the run
// lock keeping the states given meanwhile.

#include "ui/CommandStates.h"

#include <QAction>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <ostream>
#include <set>
#include <string>
#include <vector>

namespace frangeur {
namespace {

using Controls = std::set<Control>;

const char* nameOf(Control control) {
    static const char* const names[] = {
        "btnCalculer",   "miCalculer",        "btnImprimer", "miImprimer",       "miApercu",
        "miEnregistrer", "miEnregistrerSous", "btnMontrer",  "miMontrer",        "miEnregHolo",
        "miNouveau",     "miOuvrir",          "miArreter",   "miReconstruction", "sbSupprimer",
        "plReglages",    "miAnnuler",         "miRetablir"};
    static_assert(std::size(names) == kControlCount);
    return names[static_cast<size_t>(control)];
}

std::string namesOf(const Controls& controls) {
    std::string text;
    for (Control control : controls)
        text += std::string(text.empty() ? "" : " ") + nameOf(control);
    return text;
}

Controls enabledControls(const ProgramState& state) {
    Controls enabled;
    for (size_t i = 0; i < kControlCount; ++i)
        if (enabledIn(static_cast<Control>(i), state)) enabled.insert(static_cast<Control>(i));
    return enabled;
}

struct TableRow {
    const char* name;
    ProgramState state;
    Controls enabled;
};

void PrintTo(const TableRow& row, std::ostream* os) {
    *os << row.name;
}

ProgramState with(std::function<void(ProgramState&)> set) {
    ProgramState state;
    set(state);
    return state;
}

using enum Control;
const Controls kAlwaysWithoutRun = {miNouveau, miOuvrir, plReglages};
const Controls kPointCommands = {btnCalculer, miCalculer,       btnImprimer, miImprimer,
                                 miApercu,    miEnregistrer,    miNouveau,   miOuvrir,
                                 plReglages,  miEnregistrerSous};

class Table : public ::testing::TestWithParam<TableRow> {};

TEST_P(Table, GivesTheEnabledControls) {
    EXPECT_EQ(namesOf(enabledControls(GetParam().state)), namesOf(GetParam().enabled));
}

INSTANTIATE_TEST_SUITE_P(
    States, Table,
    ::testing::Values(
        TableRow{"AtStart", ProgramState{}, kAlwaysWithoutRun},
        TableRow{"Points", with([](auto& s) { s.points = true; }), kPointCommands},
        // The run holds the commands that would start a run (the preview
        // may need one) or replace the image, the buttons as their items.
        TableRow{"PointsDuringARun",
                 with([](auto& s) { s.points = s.running = true; }),
                 {miEnregistrer, miEnregistrerSous, miArreter, plReglages}},
        TableRow{"CalculerHoldsThePanel",
                 with([](auto& s) { s.points = s.calculated = s.running = s.settingsHeld = true; }),
                 {miEnregistrer, miEnregistrerSous, btnMontrer, miMontrer, miArreter}},
        // One page at a time.
        TableRow{"Printing",
                 with([](auto& s) { s.points = s.printing = true; }),
                 {btnCalculer, miCalculer, miEnregistrer, miEnregistrerSous, miNouveau, miOuvrir,
                  plReglages}},
        TableRow{"Calculated",
                 with([](auto& s) { s.points = s.calculated = s.pointSelected = true; }),
                 {btnCalculer, miCalculer, btnImprimer, miImprimer, miApercu, miEnregistrer,
                  miEnregistrerSous, btnMontrer, miMontrer, miEnregHolo, miNouveau, miOuvrir,
                  sbSupprimer, plReglages}},
        // "Montrer" goes with the image of the old side; the item stays.
        TableRow{"SideChanged",
                 with([](auto& s) { s.calculated = s.sideChanged = true; }),
                 {miMontrer, miEnregHolo, miNouveau, miOuvrir, plReglages}},
        TableRow{"WrittenAsWithoutPoints",
                 with([](auto& s) { s.projectWrittenAs = true; }),
                 {miEnregistrer, miNouveau, miOuvrir, plReglages}},
        TableRow{"Reconstructable",
                 with([](auto& s) { s.reconstructable = true; }),
                 {miReconstruction, miNouveau, miOuvrir, plReglages}},
        TableRow{"ReconstructableDuringARun",
                 with([](auto& s) { s.reconstructable = s.running = true; }),
                 {miArreter, plReglages}},
        TableRow{"Undoable",
                 with([](auto& s) { s.undoable = true; }),
                 {miAnnuler, miNouveau, miOuvrir, plReglages}},
        TableRow{"Redoable",
                 with([](auto& s) { s.redoable = true; }),
                 {miRetablir, miNouveau, miOuvrir, plReglages}},
        // Edits go on during a run, and so does their undoing.
        TableRow{"UndoableAndRedoableDuringARun",
                 with([](auto& s) { s.undoable = s.redoable = s.running = true; }),
                 {miArreter, plReglages, miAnnuler, miRetablir}}),
    [](const auto& test) { return std::string(test.param.name); });

// The owner over real controls: a menu item or a widget for each entry.
class CommandStatesTest : public ::testing::Test {
  protected:
    CommandStatesTest() {
        CommandStates::Targets targets;
        for (size_t i = 0; i < kControlCount; ++i) {
            const auto control = static_cast<Control>(i);
            const std::string name = nameOf(control);
            if (name.starts_with("mi"))
                targets[i].item = new QAction(QString::fromStdString(name), &owner);
            else if (control == plReglages)
                targets[i].widget = new QWidget(&window);
            else
                targets[i].widget = new QToolButton(&window);
        }
        states = std::make_unique<CommandStates>(targets);
    }

    // The controls as they show now.
    Controls shown() const {
        Controls enabled;
        for (size_t i = 0; i < kControlCount; ++i)
            if (states->usable(static_cast<Control>(i))) enabled.insert(static_cast<Control>(i));
        return enabled;
    }

    QObject owner;
    QWidget window;
    std::unique_ptr<CommandStates> states;
};

// After every report, every control shows what the table gives for the
// state: no report forgets a control that depends on what it reports.
TEST_F(CommandStatesTest, EveryReportKeepsTheControlsInLineWithTheTable) {
    EXPECT_EQ(namesOf(shown()), namesOf(kAlwaysWithoutRun));
    const std::vector<std::pair<const char*, std::function<void()>>> reports = {
        {"point added", [&] { states->setPoints(true); }},
        {"point selected", [&] { states->setPointSelected(true); }},
        {"Calculer holds the panel", [&] { states->setSettingsHeld(true); }},
        {"run started", [&] { states->setRunInProgress(true); }},
        {"last point deleted during the run", [&] { states->setPoints(false); }},
        {"point added during the run", [&] { states->setPoints(true); }},
        {"run ended", [&] { states->setRunInProgress(false); }},
        {"printing", [&] { states->setPrinting(true); }},
        {"printed", [&] { states->setPrinting(false); }},
        {"hologram calculated", [&] { states->hologramCalculated(); }},
        {"panel back", [&] { states->setSettingsHeld(false); }},
        {"reconstructable", [&] { states->setReconstructable(true); }},
        {"side changed", [&] { states->sideChanged(); }},
        {"reconstructable no more", [&] { states->setReconstructable(false); }},
        {"written as", [&] { states->projectWrittenAs(); }},
        {"Nouveau",
         [&] {
             states->setPoints(false);
             states->hologramCleared();
             states->setPointSelected(false);
         }},
        {"hologram calculated again", [&] { states->hologramCalculated(); }},
        {"a step done", [&] { states->setHistory(true, false); }},
        {"the step undone", [&] { states->setHistory(false, true); }},
        {"a fresh history", [&] { states->setHistory(false, false); }},
    };
    for (const auto& [name, report] : reports) {
        report();
        EXPECT_EQ(namesOf(shown()), namesOf(enabledControls(states->state()))) << name;
    }
}

// "Enregistrer sous" enables "&Enregistrer" until the points are next told.
TEST_F(CommandStatesTest, WritingAsEnablesEnregistrerUntilThePointsChange) {
    states->projectWrittenAs();
    EXPECT_TRUE(states->usable(miEnregistrer));
    EXPECT_FALSE(states->usable(miEnregistrerSous));
    states->setPoints(false);
    EXPECT_FALSE(states->usable(miEnregistrer));
}

// A held item takes, at the end of the run, the state given to it last,
// whoever gave it; its button shows the same.
TEST_F(CommandStatesTest, RunLockKeepsTheStatesGivenMeanwhile) {
    states->setPoints(true);
    states->setRunInProgress(true);
    EXPECT_FALSE(states->usable(miCalculer));
    EXPECT_FALSE(states->usable(btnCalculer));
    EXPECT_TRUE(states->usable(miArreter));
    states->setPoints(false);
    states->setPoints(true);
    states->setRunInProgress(false);
    EXPECT_TRUE(states->usable(miCalculer));
    EXPECT_TRUE(states->usable(btnCalculer));
    EXPECT_FALSE(states->usable(miArreter));
}

// A button that looks usable is usable: "Calculer" and "Imprimer" are
// enabled exactly when their items are, whatever the state (the settings
// panel around them aside). "Montrer" keeps its own rule: its item stays
// enabled after a change of side and does nothing.
TEST(CommandStatesTable, ButtonsFollowTheirItems) {
    for (int bits = 0; bits < 1 << 6; ++bits) {
        ProgramState s;
        s.points = bits & 1;
        s.running = bits & 2;
        s.printing = bits & 4;
        s.calculated = bits & 8;
        s.projectWrittenAs = bits & 16;
        s.settingsHeld = bits & 32;
        EXPECT_EQ(enabledIn(btnCalculer, s), enabledIn(miCalculer, s)) << bits;
        EXPECT_EQ(enabledIn(btnImprimer, s), enabledIn(miImprimer, s)) << bits;
    }
}

} // namespace
} // namespace frangeur
