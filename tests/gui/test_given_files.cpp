// The files named when the program starts ("frangeur FICHIER", as a file
// manager opens a file): each kind goes where "Ouvrir" or the import takes
// it, named from the current folder or in full, and the files that cannot be
// opened, the unknown kinds and the files after the first are told, the
// window left empty.

#include "tests/gui/ImportHistoryTestSupport.h"

#include "ui/Programme.h"
#include "ui/importing/ImportCommand.h"
#include "ui/importing/ImportDialog.h"
#include "ui/project/FileCommands.h"

#include <QDir>
#include <QScopeGuard>

namespace frangeur {
namespace {

using Points = std::vector<THoloObj>;

// The same bytes are written as "projet.hol" and as the extension-less "projet", so only the name
// decides whether they open.
const Bytes kProject = {0x48, 0x31, 0x0A, 0x2C, 0x01, 60, 0, 1, '1', 3, '0', '.',
                        '5',  1,    '6',  2,    0,    1,  2, 3, 4,   5, 6};
// Appended after the quoted full path of a file whose kind is not recognised.
const QString kModelKinds = QStringLiteral(
    " n'est ni un projet (.hol), ni une liste de points (.loh), ni un modèle ou un nuage de "
    "points (.obj, .stl, .ply, .off, .xyz, .csv, .txt) : il n'est pas ouvert.");

// Reuses the import fixture for `cubeFile`, `readingOver` and `importWindow`.
class GivenFilesTest : public ImportHistoryTest {};

TEST_F(GivenFilesTest, EachFileGoesWhereOuvrirOrTheImportTakesItAndFailuresAreTold) {
    // What each case must leave behind: a named project, a scene from a point list, an import
    // window with or without a model, or an empty window.
    enum class Outcome { Project, PointList, Import, FailedImport, Nothing };
    const struct {
        const char* name;
        QStringList files; // relative names are from the test's folder
        Outcome outcome;
        QStringList errors; // "%1" is the test's folder
    } cases[] = {
        {"project", {"projet.hol"}, Outcome::Project, {}},
        {"project named in full", {"%1/projet.hol"}, Outcome::Project, {}},
        {"point list", {"liste.loh"}, Outcome::PointList, {}},
        {"mesh", {"cube.obj"}, Outcome::Import, {}},
        {"no file", {}, Outcome::Nothing, {}},
        {"missing project",
         {"absent.hol"},
         Outcome::Nothing,
         {"Il s'est produit une erreur fichier."}},
        {"damaged project",
         {"abime.hol"},
         Outcome::Nothing,
         {"Il s'est produit une erreur fichier."}},
        {"folder", {"dossier.hol"}, Outcome::Nothing, {"Il s'est produit une erreur fichier."}},
        {"missing model",
         {"absent.obj"},
         Outcome::FailedImport,
         {"Le fichier « absent.obj » n'existe pas."}},
        {"unknown kind", {"image.png"}, Outcome::Nothing, {"« %1/image.png »" + kModelKinds}},
        {"no extension", {"projet"}, Outcome::Nothing, {"« %1/projet »" + kModelKinds}},
        {"two files",
         {"projet.hol", "liste.loh"},
         Outcome::Project,
         {"Un seul fichier s'ouvre à la fois : « liste.loh » n'est pas ouvert."}},
        {"three files",
         {"image.png", "projet.hol", "cube.obj"},
         Outcome::Nothing,
         {"« %1/image.png »" + kModelKinds,
          "Un seul fichier s'ouvre à la fois : « projet.hol », « cube.obj » ne sont pas "
          "ouverts."}},
    };
    // The cases change the current folder so that relative names resolve into the test's folder.
    // The guard puts the previous folder back even when an ASSERT leaves the loop early.
    const QString before = QDir::currentPath();
    const auto restore = qScopeGuard([&before] { QDir::setCurrent(before); });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh fixture for each case gives a new programme and a new temporary folder, so no
        // case sees another's files or scene.
        TearDown();
        SetUp();
        platform.errorBoxes.clear();
        // This is set again for each case because `SetUp` just made a new folder.
        ASSERT_TRUE(QDir::setCurrent(dir.path()));
        writeBytes(path("projet.hol"), kProject);
        writeBytes(path("projet"), kProject);
        writeBytes(path("liste.loh"), {7, 8, 9});
        writeBytes(path("image.png"), {1, 2, 3});
        // Cut short in its texts: refused before any point.
        writeBytes(path("abime.hol"), {0x48, 0x31, 0x0A, 0x2C, 0x01, 0x3C, 0, 3, '1'});
        // A folder carrying the project extension must fail as a file error.
        ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("dossier.hol")));
        const QString cube = cubeFile();
        QStringList given;
        // For example, "%1/projet.hol" becomes the full path of "projet.hol" in the test's folder,
        // covering names given in full.
        for (const QString& file : c.files)
            given << QString(file).replace(QStringLiteral("%1"), dir.path());
        QStringList errors;
        for (const QString& error : c.errors)
            errors << QString(error).replace(QStringLiteral("%1"), dir.path());

        programme->openGivenFiles(given);
        settle();
        // The import window's reading must be over before its file and model are checked.
        const bool importing = c.outcome == Outcome::Import || c.outcome == Outcome::FailedImport;
        if (importing) {
            ASSERT_TRUE(readingOver());
        }

        const std::vector<QString> shownErrors = platform.errorTexts();
        EXPECT_EQ(QStringList(shownErrors.begin(), shownErrors.end()), errors);
        // Given files never go through the open dialog.
        EXPECT_EQ(platform.openDialogsShown, 0);
        // The import dialog shows for both import outcomes, including the failed one, and for no
        // other.
        EXPECT_EQ(programme->importing().dialog().isVisible(), importing);
        Points shown;
        switch (c.outcome) {
        case Outcome::Project:
            shown = {{1, 2, 3}, {4, 5, 6}};
            EXPECT_TRUE(files().FichierNomme());
            EXPECT_EQ(files().projectFileName(), path("projet.hol"));
            EXPECT_EQ(ui().edCoteHolo->text(), QStringLiteral("300"));
            break;
        case Outcome::PointList:
            // A point list fills the scene but does not name the project.
            shown = {{7, 8, 9}};
            EXPECT_FALSE(files().FichierNomme());
            break;
        case Outcome::Import:
            EXPECT_EQ(importWindow().file(), cube);
            EXPECT_NE(importWindow().model(), nullptr);
            break;
        case Outcome::FailedImport:
            EXPECT_EQ(importWindow().model(), nullptr);
            break;
        case Outcome::Nothing:
            EXPECT_FALSE(files().FichierNomme());
            break;
        }
        // Outcomes that leave `shown` empty expect an empty scene and no black pixel in either
        // view.
        EXPECT_EQ(scene().Objets, shown);
        for (View view : {View::XY, View::ZY})
            EXPECT_EQ(blackPixels(view), pixelsOf(shown, view));
    }
}

} // namespace
} // namespace frangeur
