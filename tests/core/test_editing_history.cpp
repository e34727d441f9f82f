// The steps the editing records for its history, and those steps undone and
// redone: the list, the views, the selection and the fields.

#include "scene/KeyCodes.h"
#include "tests/core/test_editing_support.h"

#include <functional>
#include <random>
#include <stdexcept>

using namespace frangeur;
using namespace frangeur::testing;

namespace {

using Kind = PointChange::Kind;
using Points = std::vector<THoloObj>;

// Each case reloads this list, so the indices in the expected steps refer to it.
const Points threePoints{{10, 20, 30}, {40, 50, 60}, {70, 80, 90}};

// Supplies the word a described step starts with; "?" covers a value outside the enumerators.
const char* kindName(Kind kind) {
    switch (kind) {
    case Kind::Add:
        return "add";
    case Kind::Drag:
        return "drag";
    case Kind::Nudge:
        return "nudge";
    case Kind::Field:
        return "field";
    case Kind::Delete:
        return "delete";
    case Kind::Import:
        return "import";
    }
    return "?";
}

// A step as text, to compare whole sequences at once.
std::string describe(const PointChange& c) {
    auto point = [](const THoloObj& p) {
        return "(" + std::to_string(p.X) + "," + std::to_string(p.Y) + "," + std::to_string(p.Z) +
               ")";
    };
    // The text starts with "kind index". Import then adds the list sizes before and after ("import
    // -1 3->5"). Other kinds add the point before unless Add, and the point after unless Delete,
    // e.g. "drag 1 (40,50,60) (50,55,60)".
    std::string text = std::string(kindName(c.kind)) + " " + std::to_string(c.index);
    if (c.kind == Kind::Import)
        return text + " " + std::to_string(c.pointsBefore.size()) + "->" +
               std::to_string(c.pointsAfter.size());
    if (c.kind != Kind::Add) text += " " + point(c.before);
    if (c.kind != Kind::Delete) text += " " + point(c.after);
    return text;
}

// Keeps the steps; makes those handed over as the window's history does.
class StepRecorder : public ChangeRecorder {
  public:
    StepRecorder(SceneEditor& editor, std::vector<PointChange>& steps)
        : editor_(editor), steps_(steps) {}
    // A change the editor has already applied is only stored.
    void recordDone(const PointChange& change) override { steps_.push_back(change); }
    // A change handed over as still to do is stored and then applied through editor_.redo, so it
    // takes effect at the moment it is recorded.
    void recordToDo(const PointChange& change) override {
        steps_.push_back(change);
        editor_.redo(change);
    }

  private:
    // These are references to the fixture's editor and step list, so the recorder must not outlive
    // them.
    SceneEditor& editor_;
    std::vector<PointChange>& steps_;
};

// This fixture installs a StepRecorder, so each test sees, in order, the steps the editor hands
// over.
class History : public Editing {
  protected:
    std::vector<PointChange> steps;
    // This member is declared after steps, which it refers to, so steps is constructed first;
    // editor comes from the base class and already exists.
    StepRecorder recorder{editor, steps};

    // The recorder is installed before any test body edits, so no step is missed.
    void SetUp() override { editor.setChangeRecorder(&recorder); }

    std::vector<std::string> described() const {
        std::vector<std::string> texts;
        for (const PointChange& c : steps)
            texts.push_back(describe(c));
        return texts;
    }

    // Sets the text and applies it as leaving the field would.
    void typeInField(SelectionField field, const std::string& text) {
        window.field(field) = text;
        editor.applySelectionField(field);
    }
};

// Each case loads threePoints with the given selection, clears the steps, runs the edit and
// compares the whole described list. A press-drag-release gives one step from the press position
// to the release position. KeypadPlus, a nudge, Escape or endDrag during a drag closes its step.
// In the ring grab, the press at (62, 51) on point 1, drawn at (60, 50), holds an offset of (2,
// 1), so the release at (72, 41) leaves Z 70 and Y 40.
TEST_F(History, EachEditRecordsOneStepWithThePointBeforeAndAfter) {
    struct Case {
        const char* name;
        int selected; // in threePoints before the edit
        std::function<void()> edit;
        std::vector<std::string> recorded;
    } cases[] = {
        {"right press, drag, release: one add where the drag left it",
         -1,
         [this] {
             press(View::XY, 150, 60, MouseButton::Right);
             move(View::XY, 160, 65);
             move(View::XY, 170, 70);
             editor.releaseButton();
         },
         {"add 3 (170,70,100)"}},
        {"pick and drag: one drag from the press to the release",
         -1,
         [this] {
             press(View::XY, 40, 50, MouseButton::Left);
             move(View::XY, 45, 52);
             move(View::XY, 50, 55);
             editor.releaseButton();
         },
         {"drag 1 (40,50,60) (50,55,60)"}},
        {"grab by the ring and drag in the side view",
         1,
         [this] {
             press(View::ZY, 62, 51, MouseButton::Left);
             move(View::ZY, 72, 41);
             editor.releaseButton();
         },
         {"drag 1 (40,50,60) (40,40,70)"}},
        {"a pick released in place records nothing",
         -1,
         [this] { click(View::XY, 70, 80, MouseButton::Left); },
         {}},
        {"each nudge is a step",
         0,
         [this] {
             editor.pressKey(keys::Right);
             editor.pressKey(keys::PageUp);
         },
         {"nudge 0 (10,20,30) (11,20,30)", "nudge 0 (11,20,30) (11,20,31)"}},
        {"a typed coordinate",
         2,
         [this] { typeInField(SelectionField::Y, "-5"); },
         {"field 2 (70,80,90) (70,95,90)"}},
        {"a typed coordinate brought to the cube",
         2,
         [this] { typeInField(SelectionField::Z, "250"); },
         {"field 2 (70,80,90) (70,80,200)"}},
        {"the value the point already has records nothing",
         2,
         [this] { typeInField(SelectionField::X, "-30"); },
         {}},
        {"a refused text records nothing",
         2,
         [this] { EXPECT_THROW(typeInField(SelectionField::X, "abc"), ConversionError); },
         {}},
        {"a deletion", 1, [this] { editor.deleteSelection(); }, {"delete 1 (40,50,60)"}},
        {"deleting with the key",
         0,
         [this] { editor.pressKey(keys::Delete); },
         {"delete 0 (10,20,30)"}},
        {"a drag goes on with the next point after +: two steps",
         0,
         [this] {
             // The press lands exactly on point 0, so the offset is zero. After KeypadPlus the
             // drag moves point 1 to the pointer and keeps its Z of 60.
             press(View::XY, 10, 20, MouseButton::Left);
             move(View::XY, 12, 20);
             editor.pressKey(keys::KeypadPlus);
             move(View::XY, 14, 20);
             editor.releaseButton();
         },
         {"drag 0 (10,20,30) (12,20,30)", "drag 1 (40,50,60) (14,20,60)"}},
        {"a nudge during a drag ends the drag's step",
         0,
         [this] {
             // Down adds 1 to Y, giving (11,21,30), and the drag that resumes starts its new step
             // from that position.
             press(View::XY, 10, 20, MouseButton::Left);
             move(View::XY, 11, 20);
             editor.pressKey(keys::Down);
             move(View::XY, 13, 20);
             editor.releaseButton();
         },
         {"drag 0 (10,20,30) (11,20,30)", "nudge 0 (11,20,30) (11,21,30)",
          "drag 0 (11,21,30) (13,20,30)"}},
        {"deleting the point being added",
         -1,
         [this] {
             // The right press adds point 3, and the move makes it (101, 100, 100). Delete records
             // the add as it stands, deletes the point and selects point 2. The ongoing drag then
             // carries point 2 to (105, 100) with no offset.
             press(View::XY, 100, 100, MouseButton::Right);
             move(View::XY, 101, 100);
             editor.pressKey(keys::Delete);
             move(View::XY, 105, 100);
             editor.releaseButton();
         },
         {"add 3 (101,100,100)", "delete 3 (101,100,100)", "drag 2 (70,80,90) (105,100,90)"}},
        {"Escape during a drag ends its step; the moves after it move nothing",
         0,
         [this] {
             press(View::XY, 10, 20, MouseButton::Left);
             move(View::XY, 15, 20);
             editor.pressKey(keys::Escape);
             move(View::XY, 20, 20);
             editor.releaseButton();
         },
         {"drag 0 (10,20,30) (15,20,30)"}},
        {"endDrag records the drag so far and ends it",
         0,
         [this] {
             press(View::XY, 10, 20, MouseButton::Left);
             move(View::XY, 15, 20);
             editor.endDrag();
             move(View::XY, 20, 20);
             editor.releaseButton();
         },
         {"drag 0 (10,20,30) (15,20,30)"}},
        {"an import, added",
         -1,
         [this] {
             // Imports record index -1 and only the list sizes: adding two points to three gives
             // 3->5, and replacing gives 3->1.
             editor.importPoints({{1, 2, 3}, {4, 5, 6}}, false);
         },
         {"import -1 3->5"}},
        {"an import, replacing",
         -1,
         [this] {
             editor.importPoints({{1, 2, 3}}, true);
         },
         {"import -1 3->1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(threePoints, c.selected);
        steps.clear();
        c.edit();
        EXPECT_EQ(described(), c.recorded);
    }
}

// After each edit, every step is undone in reverse, giving back the first list, and then redone in
// order. Undoing an add selects nothing, and redoing it selects the new point 3. Undoing a
// deletion selects the restored point, and redoing it selects nothing. Both import cases leave
// nothing selected. The fields, caption, enabled commands and drag flag must then match the final
// list.
TEST_F(History, UndoAndRedoPutTheListBackAndSelectThePointConcerned) {
    struct Case {
        const char* name;
        int selected;
        std::function<void()> edit;
        int selectedAfterUndo;
        int selectedAfterRedo;
    } cases[] = {
        {"add", 1, [this] { add(View::XY, 150, 60); }, -1, 3},
        {"drag", -1,
         [this] {
             press(View::XY, 40, 50, MouseButton::Left);
             move(View::XY, 90, 95);
             editor.releaseButton();
         },
         1, 1},
        {"nudge", 2, [this] { editor.pressKey(keys::Up); }, 2, 2},
        {"field", 0, [this] { typeInField(SelectionField::X, "0"); }, 0, 0},
        {"deletion", 1, [this] { editor.deleteSelection(); }, 1, -1},
        {"deletion of the last point", 0,
         [this] {
             // Each deletion removes index 0, because a deletion of point 0 selects the new first
             // point. Undoing the earliest one restores index 0 and selects it.
             editor.deleteSelection();
             editor.deleteSelection();
             editor.deleteSelection();
         },
         0, -1},
        {"import added", 2,
         [this] {
             editor.importPoints({{5, 5, 5}}, false);
         },
         -1, -1},
        {"import replacing", 2,
         [this] {
             editor.importPoints({{5, 5, 5}}, true);
         },
         -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        load(threePoints, c.selected);
        steps.clear();
        const Points before = scene.Objets;
        c.edit();
        // The copy of the last step below needs at least one recorded step.
        ASSERT_FALSE(steps.empty());
        const Points after = scene.Objets;
        const PointChange last = steps.back();

        // Reverse order is needed because each step's index refers to the list as it stood when
        // that step was made.
        for (auto it = steps.rbegin(); it != steps.rend(); ++it)
            editor.undo(*it);
        EXPECT_EQ(scene.Objets, before);
        EXPECT_EQ(scene.Selection, c.selectedAfterUndo);
        EXPECT_TRUE(viewsShowScene(views, scene));

        for (const PointChange& step : steps)
            editor.redo(step);
        EXPECT_EQ(scene.Objets, after);
        EXPECT_EQ(scene.Selection, c.selectedAfterRedo);
        EXPECT_TRUE(viewsShowScene(views, scene));
        // deleteCaption gives the caption text for a count, so the window's caption is checked
        // against the restored number of points.
        EXPECT_EQ(window.caption, frangeur::deleteCaption(scene.NbObjets()));
        EXPECT_EQ(window.commandsEnabled, !scene.Objets.empty());
        EXPECT_EQ(window.groupEnabled, scene.hasSelection());
        EXPECT_EQ(window.deleteEnabled, scene.hasSelection());
        if (scene.hasSelection()) {
            const THoloObj& p = scene.selected();
            EXPECT_EQ(window.fields,
                      fields(centredText(p.X).c_str(), centredText(p.Y).c_str(),
                             centredText(p.Z).c_str(), depthText(p.Z, "0.5", "1", '.').c_str()));
        } else {
            EXPECT_EQ(window.fields, fields("", "", "", ""));
        }
        EXPECT_FALSE(scene.Glisser);
        // Undo and redo are not steps of their own.
        EXPECT_EQ(describe(steps.back()), describe(last));
    }
}

// Replacing an empty list keeps duplicate points, here two (0, 0, 0). It selects nothing and
// enables the commands but not the group or delete, and the caption counts 3.
TEST_F(History, AnImportLeavesNothingSelectedAndThePointCommandsUsable) {
    load({}, -1);
    editor.importPoints({{0, 0, 0}, {200, 200, 200}, {0, 0, 0}}, true);
    EXPECT_EQ(scene.Objets, (Points{{0, 0, 0}, {200, 200, 200}, {0, 0, 0}}));
    EXPECT_EQ(scene.Selection, -1);
    EXPECT_TRUE(window.commandsEnabled);
    EXPECT_FALSE(window.groupEnabled);
    EXPECT_FALSE(window.deleteEnabled);
    EXPECT_EQ(window.caption, "   Supprimer (3 pts)");
    EXPECT_TRUE(viewsShowScene(views, scene));
}

// The list has indices 0 to 2. A nudge at 3 has no point, redoing a deletion at 4 has nothing to
// remove, and undoing it would insert past index 3, the last place an insert fits. Each attempt
// throws std::logic_error, and the list, selection and front view stay unchanged.
TEST_F(History, AStepThatDoesNotFitTheListIsRefusedWithNothingChanged) {
    load(threePoints, 1);
    const SceneViews viewsBefore = views;
    PointChange beyond;
    beyond.kind = Kind::Nudge;
    beyond.index = 3;
    PointChange deleteBeyond;
    deleteBeyond.kind = Kind::Delete;
    deleteBeyond.index = 4;
    EXPECT_THROW(editor.undo(beyond), std::logic_error);
    EXPECT_THROW(editor.redo(deleteBeyond), std::logic_error);
    EXPECT_THROW(editor.undo(deleteBeyond), std::logic_error);
    EXPECT_EQ(scene.Objets, threePoints);
    EXPECT_EQ(scene.Selection, 1);
    EXPECT_EQ(views.ImageXY.pixels(), viewsBefore.ImageXY.pixels());
}

// Many edits of every kind, with points sharing pixels: undoing them all in
// reverse order gives back the first list and views, redoing them all the
// last ones, and every state in between is met again on the way.
TEST_F(History, AnyRunOfEditsUndoesAndRedoesThroughTheSameStates) {
    // The fixed seed makes the run of 400 actions the same every time, so a failure can be
    // replayed.
    std::mt19937 random(15);
    // Returns 0 to n − 1.
    auto roll = [&](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
    // The three points lie inside the 90 to 119 pointer range used below, so presses often pick,
    // and points often share pixels.
    load({{100, 100, 100}, {100, 100, 120}, {120, 100, 100}}, 0);
    steps.clear();
    // states[k] is the list before step k, and states[k + 1] the list after it.
    std::vector<Points> states{scene.Objets};
    for (int i = 0; i < 400; ++i) {
        const size_t recorded = steps.size();
        const View view = roll(2) ? View::XY : View::ZY;
        switch (roll(6)) {
        case 0:
            add(view, 90 + roll(30), 90 + roll(30));
            break;
        case 1:
            press(view, 90 + roll(30), 90 + roll(30), MouseButton::Left);
            move(view, 90 + roll(30), 90 + roll(30));
            editor.releaseButton();
            break;
        case 2: {
            const int ks[] = {keys::Left,   keys::Right,    keys::Up,         keys::Down,
                              keys::PageUp, keys::PageDown, keys::KeypadPlus, keys::Escape};
            editor.pressKey(ks[roll(8)]);
            break;
        }
        // Typing happens only where the field would act. The value −30 to 29 is centred, i.e. a
        // coordinate of 70 to 129.
        case 3:
            if (scene.hasSelection() && window.groupEnabled)
                typeInField(roll(2) ? SelectionField::X : SelectionField::Z,
                            std::to_string(roll(60) - 30));
            break;
        case 4:
            // Only one in three of these rolls deletes.
            if (roll(3) == 0) editor.deleteSelection();
            break;
        case 5:
            // One in eight of these rolls imports, replacing or adding as roll(2) decides.
            if (roll(8) == 0) editor.importPoints({{100, 100, 100}, {110, 90, 100}}, roll(2));
            break;
        }
        // An action may hand over at most one step; more would break the pairing of states with
        // steps.
        ASSERT_LE(steps.size(), recorded + 1);
        // An action that records nothing adds no state, so states stays exactly one entry longer
        // than steps.
        if (steps.size() > recorded) states.push_back(scene.Objets);
    }
    // More than 150 recorded steps are required before the history counts as exercised.
    ASSERT_GT(steps.size(), 150u);
    const Points last = scene.Objets;
    // k-- > 0 runs k from size − 1 down to 0 without wrapping the unsigned counter below zero.
    for (size_t k = steps.size(); k-- > 0;) {
        editor.undo(steps[k]);
        ASSERT_EQ(scene.Objets, states[k]) << "after undoing step " << k;
        ASSERT_TRUE(viewsShowScene(views, scene));
    }
    // Redoing step k must reach states[k + 1], the list recorded right after that step.
    for (size_t k = 0; k < steps.size(); ++k) {
        editor.redo(steps[k]);
        ASSERT_EQ(scene.Objets, states[k + 1]) << "after redoing step " << k;
        ASSERT_TRUE(viewsShowScene(views, scene));
    }
    EXPECT_EQ(scene.Objets, last);
}

} // namespace
