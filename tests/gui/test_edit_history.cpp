// "&Edition > &Annuler" and "&Rétablir" through the real widgets: every kind
// of edit undone and redone with the items' texts and states, the point the
// step concerned selected, nudges of one point merged, a drag in progress and
// a coordinate being typed, and a fresh history after "Ouvrir" and "Nouveau".

#include "tests/gui/ImportHistoryTestSupport.h"

#include "ui/history/EditHistory.h"
#include "ui/mainwindow/Principal.h"

#include <QAction>
#include <QLineEdit>
#include <QToolButton>
#include <QUndoStack>

#include <functional>

namespace frangeur {
namespace {

using Points = std::vector<THoloObj>;

const QStringList kNoSelection = {"", "", "", ""};

QStringList fieldsOf(const THoloObj& p, const char* depth) {
    return {QString::number(p.X - 100), QString::number(p.Y - 100), QString::number(p.Z - 100),
            QString::fromLatin1(depth)};
}

class EditHistoryTest : public ImportHistoryTest {
  protected:
    // Three points put in by hand, none selected, then a fresh history.
    void threePoints() {
        addPoint({40, 50});
        addPoint({100, 100});
        addPoint({150, 60});
        key(Qt::Key_Escape);
        programme->history().clear();
        settle();
    }
};

// Each kind of edit is one step: its name in both items, undone and redone
// with the point it concerned selected (none when that point is gone), the
// views, the fields, the counter and the commands following.
TEST_F(EditHistoryTest, EachKindOfEditIsUndoneAndRedone) {
    struct Case {
        const char* name;
        std::function<void()> edit;
        const char* step;
        int selectedAfterUndo;
        int selectedAfterRedo;
    };
    const Case cases[] = {
        {"add and drag",
         [this] {
             pressAt(View::XY, Qt::RightButton, {120, 30});
             moveTo(View::XY, {125, 35});
             releaseAt(View::XY, Qt::RightButton, {130, 40});
         },
         "l'ajout du point", -1, 3},
        {"drag",
         [this] {
             pressAt(View::ZY, Qt::LeftButton, {100, 100});
             moveTo(View::ZY, {110, 120});
             releaseAt(View::ZY, Qt::LeftButton, {120, 130});
         },
         "le déplacement du point", 1, 1},
        {"nudges",
         [this] {
             keypadPlus();
             key(Qt::Key_Right);
             key(Qt::Key_Right);
             key(Qt::Key_Down);
             key(Qt::Key_PageUp);
         },
         "le déplacement du point", 0, 0},
        {"typed coordinate",
         [this] {
             keypadMinus();
             enterText(*ui().edSelY, QStringLiteral("-70"));
             frangeur::press(F(), Qt::Key_Return);
         },
         "la saisie des coordonnées", 2, 2},
        {"deletion with the button",
         [this] {
             keypadPlus();
             keypadPlus();
             click(*ui().sbSupprimer);
         },
         "la suppression du point", 1, -1},
        {"deletion with the key",
         [this] {
             keypadMinus();
             key(Qt::Key_Delete);
         },
         "la suppression du point", 2, -1},
        {"import", [this] { importFile(cubeFile(), true); }, "l'importation du modèle", -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        threePoints();
        EXPECT_FALSE(ui().miAnnuler->isEnabled());
        EXPECT_FALSE(ui().miRetablir->isEnabled());
        EXPECT_EQ(undoItem(), QStringLiteral("Annuler"));
        EXPECT_EQ(redoItem(), QStringLiteral("Rétablir"));
        const Points before = scene().Objets;
        const std::vector<QImage> viewsBefore = viewPictures();

        c.edit();
        settle();
        const Points after = scene().Objets;
        ASSERT_NE(after, before);
        const std::vector<QImage> viewsAfter = [&] {
            key(Qt::Key_Escape); // the ring aside, for the pictures
            return viewPictures();
        }();
        EXPECT_EQ(undoItem(), QStringLiteral("Annuler ") + QString::fromUtf8(c.step));
        EXPECT_TRUE(ui().miAnnuler->isEnabled());
        EXPECT_FALSE(ui().miRetablir->isEnabled());
        EXPECT_EQ(history().stack().count(), 1);

        annuler();
        EXPECT_EQ(scene().Objets, before);
        EXPECT_EQ(scene().Selection, c.selectedAfterUndo);
        EXPECT_EQ(redoItem(), QStringLiteral("Rétablir ") + QString::fromUtf8(c.step));
        EXPECT_FALSE(ui().miAnnuler->isEnabled());
        EXPECT_TRUE(ui().miRetablir->isEnabled());
        EXPECT_EQ(ui().sbSupprimer->isEnabled(), c.selectedAfterUndo >= 0);
        EXPECT_EQ(ui().gbSelection->isEnabled(), c.selectedAfterUndo >= 0);
        if (c.selectedAfterUndo >= 0)
            EXPECT_EQ(selectionFields().mid(0, 3), fieldsOf(scene().selected(), "").mid(0, 3));
        else
            EXPECT_EQ(selectionFields(), kNoSelection);
        EXPECT_EQ(deleteCaption(), QStringLiteral("   Supprimer (3 pts)"));
        key(Qt::Key_Escape);
        EXPECT_EQ(viewPictures(), viewsBefore);

        retablir();
        EXPECT_EQ(scene().Objets, after);
        EXPECT_EQ(scene().Selection, c.selectedAfterRedo);
        EXPECT_TRUE(ui().miAnnuler->isEnabled());
        EXPECT_FALSE(ui().miRetablir->isEnabled());
        EXPECT_EQ(deleteCaption(), QStringLiteral("   Supprimer (%1 pts)").arg(after.size()));
        key(Qt::Key_Escape);
        EXPECT_EQ(viewPictures(), viewsAfter);
        EXPECT_TRUE(platform.errorTexts().empty());
    }
}

// Ctrl+Z, Ctrl+Y and Ctrl+Maj+Z go through the items, step after step; an
// edit after an undo drops the steps that could have been redone.
TEST_F(EditHistoryTest, ShortcutsWalkThroughTheSteps) {
    addPoint({40, 50});
    addPoint({100, 100});
    key(Qt::Key_Left);
    const Points three[] = {
        {{40, 50, 100}}, {{40, 50, 100}, {100, 100, 100}}, {{40, 50, 100}, {99, 100, 100}}};
    ASSERT_EQ(scene().Objets, three[2]);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(scene().Objets, three[1]);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(scene().Objets, three[0]);
    EXPECT_EQ(undoItem(), QStringLiteral("Annuler l'ajout du point"));
    EXPECT_EQ(redoItem(), QStringLiteral("Rétablir l'ajout du point"));
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(scene().Objets, three[1]);
    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(scene().Objets, three[2]);
    EXPECT_FALSE(ui().miRetablir->isEnabled());

    key(Qt::Key_Z, Qt::ControlModifier);
    key(Qt::Key_Z, Qt::ControlModifier);
    addPoint({20, 20});
    EXPECT_FALSE(ui().miRetablir->isEnabled());
    EXPECT_EQ(history().stack().count(), 2);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(scene().Objets, three[0]);
}

// Consecutive nudges of one point are one step, whatever the keys; another
// point's nudges are a step of their own; nudges that bring the point back
// leave no step.
TEST_F(EditHistoryTest, NudgesOfOnePointMergeIntoOneStep) {
    threePoints();
    keypadPlus();
    for (Qt::Key k : {Qt::Key_Right, Qt::Key_Right, Qt::Key_Up, Qt::Key_PageDown, Qt::Key_Right})
        key(k);
    EXPECT_EQ(history().stack().count(), 1);
    EXPECT_EQ(scene().Objets[0], (THoloObj{43, 49, 99}));
    keypadPlus();
    key(Qt::Key_Left);
    key(Qt::Key_Left);
    EXPECT_EQ(history().stack().count(), 2);

    annuler();
    EXPECT_EQ(scene().Objets[1], (THoloObj{100, 100, 100}));
    EXPECT_EQ(scene().Selection, 1);
    annuler();
    EXPECT_EQ(scene().Objets[0], (THoloObj{40, 50, 100}));
    EXPECT_EQ(scene().Selection, 0);
    EXPECT_FALSE(ui().miAnnuler->isEnabled());

    // There and back: nothing to undo.
    key(Qt::Key_Down);
    key(Qt::Key_Down);
    key(Qt::Key_Up);
    key(Qt::Key_Up);
    EXPECT_EQ(history().stack().count(), 0);
    EXPECT_FALSE(ui().miAnnuler->isEnabled());
    // A nudge at the edge moves nothing and is no step.
    addPoint({200, 100});
    const int steps = history().stack().count();
    key(Qt::Key_Right);
    EXPECT_EQ(history().stack().count(), steps);
}

// The undo item reads the fields first, as a command does: a coordinate
// being typed becomes a step, which is the one undone. In the field itself
// Ctrl+Z undoes the typing, not the scene.
TEST_F(EditHistoryTest, ACoordinateBeingTypedIsAStepOfItsOwn) {
    threePoints();
    keypadPlus();
    key(Qt::Key_Right);
    ASSERT_EQ(scene().Objets[0].X, 41);
    click(*ui().edSelX);
    ui().edSelX->selectAll();
    type(F(), QStringLiteral("-7"));
    ASSERT_EQ(focused(), ui().edSelX);
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(focused(), ui().edSelX);
    EXPECT_NE(ui().edSelX->text(), QStringLiteral("-7"));
    EXPECT_EQ(scene().Objets[0].X, 41);
    EXPECT_EQ(history().stack().index(), 1);

    ui().edSelX->selectAll();
    type(F(), QStringLiteral("-9"));
    annuler();
    EXPECT_EQ(focused(), nullptr);
    EXPECT_EQ(scene().Objets[0].X, 41);
    EXPECT_EQ(scene().Selection, 0);
    EXPECT_EQ(ui().edSelX->text(), QStringLiteral("-59"));
    EXPECT_EQ(redoItem(), QStringLiteral("Rétablir la saisie des coordonnées"));
    EXPECT_EQ(undoItem(), QStringLiteral("Annuler le déplacement du point"));
    retablir();
    EXPECT_EQ(scene().Objets[0].X, 91);

    // A text that does not convert stops the undo.
    platform.errorBoxes.clear();
    click(*ui().edSelX);
    ui().edSelX->selectAll();
    type(F(), QStringLiteral("x"));
    annuler();
    settle();
    EXPECT_EQ(platform.errorTexts().size(), 1u);
    EXPECT_EQ(focused(), ui().edSelX);
    EXPECT_EQ(scene().Objets[0].X, 91);
}

// Undoing during a drag ends the drag: the step so far is the one undone, and
// the moves until the release move nothing.
TEST_F(EditHistoryTest, UndoDuringADragEndsIt) {
    addPoint({40, 50});
    pressAt(View::XY, Qt::RightButton, {120, 30});
    moveTo(View::XY, {125, 35});
    key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(scene().Objets, (Points{{40, 50, 100}}));
    EXPECT_EQ(scene().Selection, -1);
    moveTo(View::XY, {140, 50});
    releaseAt(View::XY, Qt::RightButton, {150, 60});
    EXPECT_EQ(scene().Objets, (Points{{40, 50, 100}}));
    EXPECT_EQ(redoItem(), QStringLiteral("Rétablir l'ajout du point"));
    retablir();
    EXPECT_EQ(scene().Objets, (Points{{40, 50, 100}, {125, 35, 100}}));
    EXPECT_EQ(scene().Selection, 1);
}

// Opening a file, whole or in part, and "Nouveau" start a fresh history;
// saving does not.
TEST_F(EditHistoryTest, OpeningAndNouveauStartAFreshHistory) {
    writeBytes(path("liste.loh"), {10, 20, 30, 40, 50, 60});
    // A project cut short in its points: the first one is read.
    writeBytes(path("coupe.hol"), {0x48, 0x31, 0x0A, 0x2C, 0x01, 60, 0,  1,  '1', 3,  '0',
                                   '.',  '5',  1,    '6',  3,    0,  10, 20, 30,  40, 50});
    writeBytes(path("pas-un-projet.hol"), {1, 2, 3});
    const struct {
        const char* name;
        std::function<void()> command;
        bool fresh;
    } cases[] = {
        {"Ouvrir", [this] { ouvrir(path("liste.loh")); }, true},
        {"Ouvrir, the file cut short", [this] { ouvrir(path("coupe.hol")); }, true},
        {"Nouveau", [this] { nouveau(); }, true},
        {"Ouvrir refused before the points", [this] { ouvrir(path("pas-un-projet.hol")); }, false},
        {"Ouvrir cancelled", [this] { ouvrir(QString()); }, false},
        {"Enregistrer sous", [this] { enregistrerSous(path("projet.hol")); }, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        addPoint({40, 50});
        key(Qt::Key_Left);
        annuler();
        ASSERT_TRUE(ui().miAnnuler->isEnabled());
        ASSERT_TRUE(ui().miRetablir->isEnabled());
        c.command();
        EXPECT_EQ(ui().miAnnuler->isEnabled(), !c.fresh);
        EXPECT_EQ(ui().miRetablir->isEnabled(), !c.fresh);
        EXPECT_EQ(history().stack().count(), c.fresh ? 0 : 2);
    }
}

} // namespace
} // namespace frangeur
