// "&Nouveau" and "&Ouvrir ..." through the menu: what each empties, reads,
// paints and switches, the two formats, the names read as a project, the
// files refused or cut short, and the dialog cancelled.

#include "tests/gui/test_file_commands_support.h"

#include "synthesis/ColourRamp.h"
#include "ui/calculation/Affichage.h"
#include "ui/calculation/HologramWindowCommands.h"
#include "ui/mainwindow/FieldRules.h"
#include "ui/mainwindow/OptionRules.h"
#include "ui/mainwindow/Principal.h"
#include "ui/project/FileCommands.h"
#include "ui/widgets/FileDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QLineEdit>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>
#include <ostream>

namespace frangeur {
namespace {

using Points = std::vector<THoloObj>;

const QString kFileError = QStringLiteral("Il s'est produit une erreur fichier.");
const QStringList kNoSelection = {"", "", "", ""};
// Ouvrir enables these; the selection group and the delete button stay off.
const QStringList kPointCommands = {"miCalculer",        "miImprimer",  "miEnregistrer",
                                    "miEnregistrerSous", "btnCalculer", "btnImprimer"};

// A project: flags with two extent modes set (the lower one wins) and
// "Limiter émission" off, side 64, object size 50, the three texts, then
// `count` as the point count followed by `records`.
Bytes project(uint16_t count, const Bytes& records) {
    Bytes bytes = {0x48, 0x31, 0x35, 64, 0, 50, 0, 3, '2', '.', '5', 4, '0', '.', '2', '5', 1, '7'};
    bytes.push_back(static_cast<uint8_t>(count));
    bytes.push_back(static_cast<uint8_t>(count >> 8));
    bytes.insert(bytes.end(), records.begin(), records.end());
    return bytes;
}

const Bytes kThreeRecords = {10, 20, 30, 150, 60, 190, 200, 200, 0};
const Points kThreePoints = {{10, 20, 30}, {150, 60, 190}, {200, 200, 0}};

class NewAndOpen : public FileCommandsTest {
  protected:
    // The views show exactly these points, black, with no ring.
    void expectViewsShow(const Points& points) {
        for (View view : {View::XY, View::ZY}) {
            SCOPED_TRACE(view == View::XY ? "front view" : "side view");
            EXPECT_EQ(blackPixels(view), pixelsOf(points, view));
            EXPECT_EQ(yellowCount(view), 0);
        }
    }

    // A black-and-white run of the scene, shown, with the main window active.
    void blackAndWhiteRun() {
        F().options().setNoirBlanc(true);
        clickCalculer();
        ASSERT_TRUE(platform.errorTexts().empty());
        ASSERT_TRUE(ramp().NoirBlanc);
        ASSERT_TRUE(holo().isVisible());
    }
};

TEST_F(NewAndOpen, NouveauEmptiesTheSceneAndSwitchesOffWhatNeedsPoints) {
    addPoint({100, 100});
    addPoint({40, 150});
    enregistrerSous(path("projet.hol"));
    blackAndWhiteRun();
    ASSERT_EQ(scene().Selection, 1);
    ASSERT_NE(selectionFields(), kNoSelection);
    ASSERT_TRUE(files().FichierNomme());
    const QStringList settingsBefore = settings();
    const HoloImage hologram = holo().image();
    const TPoint3D pointRef = scene().PointRef;
    click(*ui().edLambda);
    ASSERT_EQ(focused(), ui().edLambda);

    nouveau();

    EXPECT_TRUE(platform.errorTexts().empty());
    EXPECT_TRUE(scene().Objets.empty());
    EXPECT_EQ(scene().Selection, -1);
    EXPECT_TRUE(viewsWhite());
    EXPECT_EQ(enabledCommands(), QStringList());
    EXPECT_EQ(deleteCaption(), QStringLiteral("   Supprimer (0 pts)"));
    EXPECT_EQ(selectionFields(), kNoSelection);
    EXPECT_FALSE(files().FichierNomme());
    EXPECT_FALSE(ramp().NoirBlanc);
    EXPECT_EQ(focused(), nullptr);
    // Nothing else changes: the settings, PointRef, the open dialog's name,
    // and the hologram window, which stays on screen with its image.
    EXPECT_EQ(settings(), settingsBefore);
    EXPECT_EQ(scene().PointRef.X, pointRef.X);
    EXPECT_EQ(scene().PointRef.Z, pointRef.Z);
    EXPECT_EQ(ui().dlgOpen->fileName(), path("projet.hol"));
    EXPECT_TRUE(holo().isVisible());
    EXPECT_EQ(holo().image(), hologram);
    EXPECT_FALSE(holo().imageIsBlank());
}

class OpenProject : public NewAndOpen, public ::testing::WithParamInterface<char> {
  protected:
    void SetUp() override {
        start(GetParam());
        ASSERT_TRUE(dir.isValid());
    }
};

TEST_P(OpenProject, SetsTheControlsPaintsThePointsAndAppliesTheSide) {
    const char sep = GetParam();
    writeBytes(path("projet.hol"), project(3, kThreeRecords));
    addPoint({100, 100});
    blackAndWhiteRun();
    ASSERT_TRUE(ui().btnMontrer->isEnabled());
    ASSERT_EQ(holo().width(), 300);
    click(*ui().edDecalX);

    ouvrir(path("projet.hol"));

    EXPECT_TRUE(platform.errorTexts().empty());
    EXPECT_EQ(scene().Objets, kThreePoints);
    EXPECT_EQ(scene().Selection, -1);
    expectViewsShow(kThreePoints);
    EXPECT_EQ(deleteCaption(), QStringLiteral("   Supprimer (3 pts)"));
    EXPECT_EQ(selectionFields(), kNoSelection);
    // "Montrer" goes with the old image; "&Montrer holo" and the export keep
    // their states.
    EXPECT_EQ(enabledCommands(), sorted(kPointCommands + QStringList{"miMontrer", "miEnregHolo"}));
    EXPECT_TRUE(files().FichierNomme());
    EXPECT_EQ(files().projectFileName(), path("projet.hol"));
    EXPECT_FALSE(ramp().NoirBlanc);
    EXPECT_EQ(focused(), nullptr);

    const QString s(QChar::fromLatin1(sep));
    EXPECT_EQ(ui().edCoteHolo->text(), QStringLiteral("64"));
    EXPECT_EQ(ui().edEchXY->text(), QStringLiteral("50"));
    EXPECT_EQ(ui().edEchPZ->text(), "2" + s + "5");
    EXPECT_EQ(ui().edEchTZ->text(), "0" + s + "25");
    EXPECT_EQ(ui().edEpsilon->text(), QStringLiteral("7"));
    EXPECT_TRUE(ui().rbTminL->isChecked());
    EXPECT_FALSE(ui().rbPix->isChecked());
    EXPECT_FALSE(ui().rbVar->isChecked());
    EXPECT_FALSE(ui().cbEpsilon->isChecked());
    EXPECT_FALSE(ui().gbEpsilon->isEnabled());
    EXPECT_TRUE(ui().cbPhiPi->isChecked());
    EXPECT_TRUE(ui().cbFondBl->isChecked());
    // The colour mode is not part of a project.
    EXPECT_TRUE(ui().rbNoirBlanc->isChecked());

    // The side read, applied last: a new blank image of 64 pixels.
    EXPECT_EQ(programme->hologramWindow().CoteHolo(), 64);
    EXPECT_EQ(holo().size(), QSize(64, 64));
    EXPECT_EQ(holo().image().side(), 64);
    EXPECT_TRUE(holo().imageIsBlank());
}

INSTANTIATE_TEST_SUITE_P(Separators, OpenProject, ::testing::Values(',', '.'));

// A point list replaces the points only, whether or not the project had a
// file; the project's file stays the one Enregistrer writes.
TEST_F(NewAndOpen, PointListReplacesOnlyThePoints) {
    writeBytes(path("liste.loh"), {10, 20, 30, 40, 50, 60});
    for (bool named : {false, true}) {
        SCOPED_TRACE(named ? "project named" : "project without a name");
        nouveau();
        addPoint({100, 100});
        if (named) enregistrerSous(path("projet.hol"));
        const QString projectName = files().projectFileName();
        const QStringList settingsBefore = settings();

        ouvrir(path("liste.loh"));

        EXPECT_TRUE(platform.errorTexts().empty());
        EXPECT_EQ(scene().Objets, (Points{{10, 20, 30}, {40, 50, 60}}));
        EXPECT_EQ(scene().Selection, -1);
        expectViewsShow(scene().Objets);
        EXPECT_EQ(deleteCaption(), QStringLiteral("   Supprimer (2 pts)"));
        EXPECT_EQ(selectionFields(), kNoSelection);
        EXPECT_EQ(enabledCommands(), sorted(kPointCommands));
        EXPECT_EQ(files().FichierNomme(), named);
        EXPECT_EQ(files().projectFileName(), projectName);
        EXPECT_EQ(settings(), settingsBefore);
        EXPECT_EQ(ui().dlgOpen->fileName(), path("liste.loh"));
    }
}

// Files refused before a point is read: the error box, and nothing changed
// but the views, cleared once the file could be opened. The side is not
// applied (the hologram window keeps its first side, 200).
struct RefusedFile {
    const char* name;
    const char* file;
    Bytes bytes;       // the file's content, when it is a file
    bool folder;       // the name is a folder's
    bool viewsCleared; // the file could be opened
};

void PrintTo(const RefusedFile& c, std::ostream* os) {
    *os << c.name;
}

class OpenRefused : public NewAndOpen, public ::testing::WithParamInterface<RefusedFile> {};

TEST_P(OpenRefused, ShowsTheFileErrorAndChangesNoPointNorControl) {
    const RefusedFile& c = GetParam();
    const QString name = path(c.file);
    if (c.folder)
        ASSERT_TRUE(QDir(dir.path()).mkdir(c.file));
    else if (!c.bytes.empty())
        writeBytes(name, c.bytes);
    addPoint({100, 100});
    addPoint({40, 150});
    const std::vector<QImage> viewsBefore = viewPictures();
    const QStringList settingsBefore = settings();

    ouvrir(name);

    EXPECT_EQ(platform.errorTexts(), std::vector<QString>{kFileError});
    EXPECT_EQ(scene().Objets, (Points{{100, 100, 100}, {40, 150, 100}}));
    EXPECT_EQ(settings(), settingsBefore);
    EXPECT_FALSE(files().FichierNomme());
    EXPECT_EQ(deleteCaption(), QStringLiteral("   Supprimer (2 pts)"));
    EXPECT_EQ(ui().dlgOpen->fileName(), name);
    EXPECT_EQ(holo().width(), 200);
    if (c.viewsCleared) {
        // Refused once opened: the points stay, shown again, none selected.
        expectViewsShow(scene().Objets);
        EXPECT_EQ(scene().Selection, -1);
        EXPECT_EQ(selectionFields(), kNoSelection);
        EXPECT_EQ(enabledCommands(), sorted(kPointCommands));
    } else {
        EXPECT_EQ(viewPictures(), viewsBefore);
        EXPECT_EQ(scene().Selection, 1);
        EXPECT_EQ(enabledCommands(),
                  sorted(kPointCommands + QStringList{"sbSupprimer", "gbSelection"}));
    }
}

INSTANTIATE_TEST_SUITE_P(Files, OpenRefused,
                         ::testing::Values(
                             // A point list named in capitals is read as a project: no magic.
                             RefusedFile{
                                 "CapitalLOH", "liste.LOH", {10, 20, 30, 40, 50, 60}, false, true},
                             // Cut short in its texts, before any value is applied.
                             RefusedFile{"ShortHeader",
                                         "court.hol",
                                         {0x48, 0x31, 0x0A, 0x2C, 0x01, 0x3C, 0, 3, '1'},
                                         false,
                                         true},
                             RefusedFile{"Missing", "absent.hol", {}, false, false},
                             RefusedFile{"Folder", "dossier.hol", {}, true, false}),
                         [](const auto& test) { return std::string(test.param.name); });

// A project cut short in its points: the header is applied, the points read
// so far stay and show, and the scene is consistent (no selection, the
// selection group and the delete button off, the count in the caption, the
// commands that need points on exactly when there are points).
struct CutShort {
    const char* name;
    int pointsBefore;
    int recordBytes; // the bytes of records the file holds, of 5 promised
};

void PrintTo(const CutShort& c, std::ostream* os) {
    *os << c.name;
}

class OpenCutShort : public NewAndOpen, public ::testing::WithParamInterface<CutShort> {};

TEST_P(OpenCutShort, KeepsThePointsReadAndTheProjectsFile) {
    const CutShort& c = GetParam();
    Bytes records(kThreeRecords.begin(), kThreeRecords.begin() + c.recordBytes);
    writeBytes(path("abime.hol"), project(5, records));
    if (c.pointsBefore > 0) {
        addPoint({100, 100});
        enregistrerSous(path("projet.hol"));
        ASSERT_TRUE(ui().gbSelection->isEnabled());
    }

    ouvrir(path("abime.hol"));

    EXPECT_EQ(platform.errorTexts(), std::vector<QString>{kFileError});
    const Points read(kThreePoints.begin(), kThreePoints.begin() + c.recordBytes / 3);
    EXPECT_EQ(scene().Objets, read);
    EXPECT_EQ(scene().Selection, -1);
    expectViewsShow(read);
    EXPECT_EQ(selectionFields(), kNoSelection);
    EXPECT_EQ(deleteCaption(),
              QStringLiteral("   Supprimer (%1 pts)").arg(static_cast<int>(read.size())));
    EXPECT_EQ(enabledCommands(), read.empty() ? QStringList() : sorted(kPointCommands));
    EXPECT_EQ(ui().edCoteHolo->text(), QStringLiteral("64"));
    // A failed reading leaves the project's file as it was.
    EXPECT_EQ(files().FichierNomme(), c.pointsBefore > 0);
    EXPECT_EQ(files().projectFileName(), c.pointsBefore > 0 ? path("projet.hol") : QString());
}

INSTANTIATE_TEST_SUITE_P(Files, OpenCutShort,
                         ::testing::Values(CutShort{"TwoPointsReadOverOne", 1, 7},
                                           CutShort{"TwoPointsReadOverNone", 0, 8},
                                           CutShort{"NoPointReadOverOne", 1, 2}),
                         [](const auto& test) { return std::string(test.param.name); });

// Cancelling changes no point, no control and no name, but the focus is
// released and the side applied all the same.
TEST_F(NewAndOpen, CancelledDialogStillAppliesTheSide) {
    addPoint({100, 100});
    const std::vector<QImage> viewsBefore = viewPictures();
    const QStringList settingsBefore = settings();
    const QStringList selectionBefore = selectionFields();
    const QStringList commandsBefore = enabledCommands();
    click(*ui().edLambda);
    FileDialog* shown = nullptr;
    platform.answerOpen = [&shown](FileDialog& dialog) {
        shown = &dialog;
        return false;
    };

    ui().miOuvrir->trigger();
    settle();

    ASSERT_EQ(shown, ui().dlgOpen);
    EXPECT_EQ(shown->filter(), QStringLiteral("Fichiers hologrammes (*.hol)|*.hol|Fichiers Liste "
                                              "Objets Hologramme (*.loh)|*.loh"));
    EXPECT_EQ(shown->filterIndex(), 0);
    EXPECT_EQ(shown->defaultExt(), QString());
    EXPECT_TRUE(platform.errorTexts().empty());
    EXPECT_EQ(scene().Objets, (Points{{100, 100, 100}}));
    EXPECT_EQ(scene().Selection, 0);
    EXPECT_EQ(selectionFields(), selectionBefore);
    EXPECT_EQ(viewPictures(), viewsBefore);
    EXPECT_EQ(settings(), settingsBefore);
    EXPECT_EQ(enabledCommands(), commandsBefore);
    EXPECT_FALSE(files().FichierNomme());
    EXPECT_EQ(ui().dlgOpen->fileName(), QString());
    EXPECT_EQ(focused(), nullptr);
    EXPECT_EQ(programme->hologramWindow().CoteHolo(), 300);
    EXPECT_EQ(holo().size(), QSize(300, 300));
}

} // namespace
} // namespace frangeur
