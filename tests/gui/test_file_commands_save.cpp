// "Enregistrer sous ..." and "&Enregistrer" (Ctrl+S) through the menu and
// the key: the dialog as it is shown, the bytes written, the project's file
// name and where Enregistrer writes, and saves that fail.

#include "tests/gui/test_file_commands_support.h"

#include "files/ProjectFormat.h"
#include "ui/mainwindow/Principal.h"
#include "ui/output/ExportCommand.h"
#include "ui/project/FileCommands.h"
#include "ui/project/WindowProjectControls.h"
#include "ui/widgets/FileDialog.h"

#include <QAction>
#include <QDir>
#include <QFileInfo>

#include <ostream>

namespace frangeur {
namespace {

using Points = std::vector<THoloObj>;

// The start-up parameters and one point at (100, 100, 100).
const Bytes kWorkedExample = {0x48, 0x31, 0x0A, 0x2C, 0x01, 0x3C, 0x00, 0x01, 0x31, 0x03,
                              0x30, 0x2E, 0x35, 0x01, 0x36, 0x01, 0x00, 0x64, 0x64, 0x64};

QString cannotWrite(const QString& name) {
    return QStringLiteral("Impossible d'écrire le fichier « ") + name + QStringLiteral(" ».");
}

class Save : public FileCommandsTest {
  protected:
    // What Enregistrer should write now.
    Bytes projectNow() {
        WindowProjectControls controls(ui(), F().options(), F().decimalSeparator());
        return ProjectBytes(controls, scene());
    }
};

class WorkedExample : public Save, public ::testing::WithParamInterface<char> {
  protected:
    void SetUp() override {
        start(GetParam());
        ASSERT_TRUE(dir.isValid());
    }
};

TEST_P(WorkedExample, WrittenFromTheStartUpStateThenRewrittenByCtrlS) {
    const QString name = path("exemple.hol");
    addPoint({100, 100});
    ASSERT_EQ(scene().Objets, (Points{{100, 100, 100}}));
    QString filter, defaultExt;
    answerSaveAs(name, filter, defaultExt);
    ui().miEnregistrerSous->trigger();
    settle();

    EXPECT_TRUE(platform.errorTexts().empty());
    EXPECT_EQ(filter, QStringLiteral("Fichiers hologrammes (*.hol)|*.hol"));
    EXPECT_EQ(defaultExt, QStringLiteral("hol"));
    EXPECT_EQ(readBytes(name), kWorkedExample);
    EXPECT_TRUE(files().FichierNomme());
    EXPECT_EQ(files().projectFileName(), name);
    EXPECT_TRUE(ui().miEnregistrer->isEnabled());

    // The next Ouvrir proposes the name just written.
    QString proposed;
    platform.answerOpen = [&proposed](FileDialog& dialog) {
        proposed = dialog.fileName();
        return false;
    };
    ui().miOuvrir->trigger();
    settle();
    EXPECT_EQ(proposed, name);

    // Ctrl+S writes the project's file again, without a dialog.
    addPoint({30, 40});
    ctrlS();
    EXPECT_TRUE(platform.errorTexts().empty());
    EXPECT_EQ(platform.saveDialogsShown, 1);
    Bytes twoPoints = kWorkedExample;
    twoPoints[15] = 2;
    twoPoints.insert(twoPoints.end(), {30, 40, 100});
    EXPECT_EQ(readBytes(name), twoPoints);
}

INSTANTIATE_TEST_SUITE_P(Separators, WorkedExample, ::testing::Values(',', '.'));

// The save dialog is shared with the bitmap export. Each command sets it for
// its own kind of file and proposes the name chosen last with its own
// extension, so that accepting the proposal never writes over a file of the
// other kind.
TEST_F(Save, SharedSaveDialogIsSetForEachCommand) {
    struct Shown {
        QString filter, defaultExt, name;
    } shown;
    auto look = [&shown](bool accept) {
        return [&shown, accept](FileDialog& dialog) {
            shown = {dialog.filter(), dialog.defaultExt(), dialog.fileName()};
            return accept;
        };
    };
    addPoint({100, 100});
    clickCalculer();
    enregistrerHologramme(path("holo.bmp"));
    ASSERT_TRUE(QFileInfo::exists(path("holo.bmp")));

    platform.answerSave = look(false);
    ui().miEnregistrerSous->trigger();
    settle();
    EXPECT_EQ(shown.filter, QStringLiteral("Fichiers hologrammes (*.hol)|*.hol"));
    EXPECT_EQ(shown.defaultExt, QStringLiteral("hol"));
    EXPECT_EQ(shown.name, path("holo.hol"));
    EXPECT_FALSE(files().FichierNomme());

    enregistrerSous(path("projet.hol"));
    platform.answerSave = look(true);
    ui().miEnregHolo->trigger();
    settle();
    EXPECT_EQ(shown.filter, imageExportFilter());
    EXPECT_EQ(shown.defaultExt, QStringLiteral("bmp"));
    EXPECT_EQ(shown.name, path("projet.bmp"));
    EXPECT_TRUE(QFileInfo::exists(path("projet.bmp")));
    EXPECT_EQ(readBytes(path("projet.hol")), kWorkedExample);
    EXPECT_TRUE(platform.errorTexts().empty());
}

TEST(ProposedName, TakesTheExtensionOfTheFileToWrite) {
    struct Case {
        const char *last, *extension, *proposed;
    };
    const Case cases[] = {
        {"", "hol", ""},
        {"/d/holo.bmp", "hol", "/d/holo.hol"},
        {"/d/projet.hol", "bmp", "/d/projet.bmp"},
        {"/d/projet.HOL", "hol", "/d/projet.HOL"},
        {"/d/projet", "hol", "/d/projet"},
        {"/d.bmp/projet", "hol", "/d.bmp/projet"},
        {"/d/a.b.bmp", "hol", "/d/a.b.hol"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(proposedName(QString::fromUtf8(c.last), QString::fromUtf8(c.extension)),
                  QString::fromUtf8(c.proposed))
            << c.last;
}

// After Nouveau the save commands are off; with a point again, Ctrl+S asks
// for a name, since the new project has none.
TEST_F(Save, AfterNouveauCtrlSAsksForAName) {
    const QString first = path("premier.hol");
    addPoint({100, 100});
    enregistrerSous(first);
    ASSERT_TRUE(files().FichierNomme());
    nouveau();
    ASSERT_FALSE(ui().miEnregistrer->isEnabled());
    ASSERT_FALSE(ui().miEnregistrerSous->isEnabled());

    ctrlS();
    EXPECT_EQ(platform.saveDialogsShown, 1);

    addPoint({30, 40});
    ctrlS();
    EXPECT_EQ(platform.saveDialogsShown, 2);
    EXPECT_EQ(readBytes(first), kWorkedExample);

    const QString second = path("second.hol");
    enregistrerSous(second);
    ctrlS();
    EXPECT_EQ(platform.saveDialogsShown, 3);
    EXPECT_EQ(files().projectFileName(), second);
    EXPECT_EQ(readBytes(second), projectNow());
    EXPECT_TRUE(platform.errorTexts().empty());
}

// A field that refuses its text keeps the focus, and nothing is saved.
TEST_F(Save, FieldRefusingItsTextStopsBothCommands) {
    const QString project = path("projet.hol");
    addPoint({100, 100});
    enregistrerSous(project);
    addPoint({30, 40});
    for (QAction* command : {ui().miEnregistrerSous, ui().miEnregistrer}) {
        SCOPED_TRACE(command->objectName().toStdString());
        platform.errorBoxes.clear();
        enterText(*ui().edEchXY, QStringLiteral("5x"));
        ASSERT_EQ(focused(), ui().edEchXY);
        platform.answerSave = [](FileDialog&) {
            ADD_FAILURE() << "the save dialog is shown";
            return false;
        };
        command->trigger();
        settle();
        platform.answerSave = nullptr;
        EXPECT_EQ(platform.errorTexts(), std::vector<QString>{QStringLiteral(
                                             "'5x' n'est pas une valeur entière correcte.")});
        EXPECT_EQ(focused(), ui().edEchXY);
        EXPECT_EQ(readBytes(project), kWorkedExample);
    }
}

// Enregistrer sous onto an existing file replaces it whole, without asking.
TEST_F(Save, SaveAsReplacesAnExistingFile) {
    const QString name = path("ancien.hol");
    writeBytes(name, Bytes(500, 0xAA));
    addPoint({100, 100});
    enregistrerSous(name);
    EXPECT_TRUE(platform.errorTexts().empty());
    EXPECT_EQ(readBytes(name), kWorkedExample);
}

// A save that cannot make its file says so, and the project keeps the file
// it had (or keeps having none).
TEST_F(Save, SaveAsThatCannotWriteKeepsTheProjectsFile) {
    const QString project = path("projet.hol");
    const QString unwritable = path("absent/projet.hol");
    for (bool named : {false, true}) {
        SCOPED_TRACE(named ? "project named" : "project without a name");
        platform.errorBoxes.clear();
        nouveau();
        addPoint({100, 100});
        if (named) enregistrerSous(project);
        const QString proposed = ui().dlgOpen->fileName();

        enregistrerSous(unwritable);

        EXPECT_EQ(platform.errorTexts(), std::vector<QString>{cannotWrite(unwritable)});
        EXPECT_FALSE(QFileInfo::exists(unwritable));
        EXPECT_FALSE(QFileInfo::exists(path("absent")));
        EXPECT_EQ(files().FichierNomme(), named);
        EXPECT_EQ(files().projectFileName(), named ? project : QString());
        EXPECT_EQ(ui().dlgOpen->fileName(), proposed);

        // Ctrl+S goes where it went before: the project's file, or the dialog.
        const int dialogs = platform.saveDialogsShown;
        addPoint({30, 40});
        ctrlS();
        EXPECT_EQ(platform.saveDialogsShown, named ? dialogs : dialogs + 1);
        if (named) {
            EXPECT_EQ(readBytes(project), projectNow());
        }
    }
}

// Enregistrer onto a project's file that can no longer be written: the error
// is shown, what stands there is left alone, and the project keeps its file
// for the next try.
TEST_F(Save, EnregistrerThatCannotWriteKeepsTheProjectsFile) {
    const QString project = path("projet.hol");
    addPoint({100, 100});
    enregistrerSous(project);
    ASSERT_TRUE(QFile::remove(project));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("projet.hol")));
    addPoint({30, 40});

    ctrlS();

    EXPECT_EQ(platform.errorTexts(), std::vector<QString>{cannotWrite(project)});
    EXPECT_TRUE(QFileInfo(project).isDir());
    EXPECT_TRUE(QDir(project).isEmpty());
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList());
    EXPECT_TRUE(files().FichierNomme());
    EXPECT_EQ(files().projectFileName(), project);

    ASSERT_TRUE(QDir(dir.path()).rmdir(QStringLiteral("projet.hol")));
    ctrlS();
    EXPECT_EQ(readBytes(project), projectNow());
    EXPECT_EQ(platform.saveDialogsShown, 1);
}

// Opening a file that is not read whole as a project never makes it the file
// Enregistrer writes: Ctrl+S still writes the project's own file.
struct NotAProject {
    const char* name;
    const char* file;
    Bytes bytes;
};

void PrintTo(const NotAProject& c, std::ostream* os) {
    *os << c.name;
}

class OpenedNotAsProject : public Save, public ::testing::WithParamInterface<NotAProject> {};

TEST_P(OpenedNotAsProject, LeavesEnregistrerWritingTheProjectsFile) {
    const NotAProject& c = GetParam();
    const QString project = path("projet.hol");
    const QString other = path(c.file);
    writeBytes(other, c.bytes);
    addPoint({100, 100});
    enregistrerSous(project);

    ouvrir(other);
    ASSERT_EQ(ui().dlgOpen->fileName(), other);
    ctrlS();

    EXPECT_EQ(platform.saveDialogsShown, 1);
    EXPECT_EQ(readBytes(other), c.bytes);
    EXPECT_EQ(readBytes(project), projectNow());
    EXPECT_NE(readBytes(project), kWorkedExample); // the points read went there
    EXPECT_TRUE(files().FichierNomme());
    EXPECT_EQ(files().projectFileName(), project);
}

INSTANTIATE_TEST_SUITE_P(
    Files, OpenedNotAsProject,
    ::testing::Values(NotAProject{"PointList", "liste.loh", {10, 20, 30, 40, 50, 60}},
                      NotAProject{"CutShortInItsPoints",
                                  "abime.hol",
                                  {0x48, 0x31, 0x0A, 0x2C, 0x01, 0x3C, 0x00, 0x01, 0x31, 0x03, 0x30,
                                   0x2E, 0x35, 0x01, 0x36, 0x03, 0x00, 0x10, 0x20, 0x30, 0x40}}),
    [](const auto& test) { return std::string(test.param.name); });

} // namespace
} // namespace frangeur
