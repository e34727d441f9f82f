// The unsaved work's question: asked by every command that would lose the
// project when it differs from the state last opened or saved, with each of
// its answers; never asked when nothing would be lost, nor by SIGTERM.

#include "tests/gui/ImportHistoryTestSupport.h"

#include "files/ProjectFormat.h"
#include "ui/importing/ImportCommand.h"
#include "ui/importing/ImportDialog.h"
#include "ui/mainwindow/OptionRules.h"
#include "ui/mainwindow/Principal.h"
#include "ui/project/FileCommands.h"
#include "ui/project/RecentFiles.h"
#include "ui/project/UnsavedWork.h"
#include "ui/project/WindowProjectControls.h"
#include "ui/widgets/FileDialog.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTimer>
#include <QUrl>

#include <functional>
#include <ostream>

namespace frangeur {
namespace {

using Points = std::vector<THoloObj>;
using Answer = Platform::Answer;

// A project of two points, its values the start-up ones.
const Bytes kOtherProject = {0x48, 0x31, 0x0A, 0x2C, 0x01, 60, 0, 1, '1', 3, '0', '.',
                             '5',  1,    '6',  2,    0,    1,  2, 3, 4,   5, 6};
const Points kOtherPoints = {{1, 2, 3}, {4, 5, 6}};

enum class Command { Nouveau, Ouvrir, Importer, Quitter, Close, Drop, Recent };

const char* nameOf(Command c) {
    switch (c) {
    case Command::Nouveau:
        return "Nouveau";
    case Command::Ouvrir:
        return "Ouvrir";
    case Command::Importer:
        return "Importer";
    case Command::Quitter:
        return "Quitter";
    case Command::Close:
        return "Close";
    case Command::Drop:
        return "Drop";
    case Command::Recent:
        return "Recent";
    }
    return "?";
}

// The answers, with what the save they may start meets.
enum class Reply {
    YesNamed,         // "Oui": the project's file is written again
    YesUnnamed,       // "Oui": "Enregistrer sous" asks for a name, given
    YesSaveCancelled, // "Oui": "Enregistrer sous" asks for a name, cancelled
    YesSaveFails,     // "Oui": the project's file cannot be written
    No,
    Cancel,
};

const char* nameOf(Reply r) {
    switch (r) {
    case Reply::YesNamed:
        return "OuiNamed";
    case Reply::YesUnnamed:
        return "OuiUnnamed";
    case Reply::YesSaveCancelled:
        return "OuiSaveCancelled";
    case Reply::YesSaveFails:
        return "OuiSaveFails";
    case Reply::No:
        return "Non";
    case Reply::Cancel:
        return "Annuler";
    }
    return "?";
}

void PrintTo(Command c, std::ostream* os) {
    *os << nameOf(c);
}
void PrintTo(Reply r, std::ostream* os) {
    *os << nameOf(r);
}

// The command goes on after this answer.
bool goesOn(Reply r) {
    return r == Reply::YesNamed || r == Reply::YesUnnamed || r == Reply::No;
}

// The project's file is written by this answer.
bool saves(Reply r) {
    return r == Reply::YesNamed || r == Reply::YesUnnamed;
}

class UnsavedWorkTest : public ImportHistoryTest {
  protected:
    UnsavedWork& unsaved() { return programme->unsavedWork(); }

    Bytes projectNow() {
        WindowProjectControls controls(ui(), F().options(), F().decimalSeparator());
        return ProjectBytes(controls, scene());
    }

    // A file dropped on a control of the main window, as the desktop drops it.
    void drop(QWidget& target, const QString& file) {
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(file)});
        const QPointF at = QPointF(target.rect().center());
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent dropped(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &dropped);
        ASSERT_TRUE(dropped.isAccepted());
        settle();
    }
};

// Every command that would lose the project, with every answer.
class Question : public UnsavedWorkTest,
                 public ::testing::WithParamInterface<std::tuple<Command, Reply>> {};

TEST_P(Question, AnswerDecidesWhetherTheCommandGoesOn) {
    const auto [command, reply] = GetParam();
    const QString project = path(QStringLiteral("projet.hol"));
    const QString other = path(QStringLiteral("autre.hol"));
    const QString renamed = path(QStringLiteral("nouveau.hol"));
    writeBytes(other, kOtherProject);
    const QString cube = cubeFile();

    const bool named = reply == Reply::YesNamed || reply == Reply::YesSaveFails;
    addPoint({40, 50});
    if (named) enregistrerSous(project);
    addPoint({150, 60});
    ASSERT_TRUE(unsaved().modified());
    const Points work = scene().Objets;
    const Bytes workBytes = projectNow();
    if (reply == Reply::YesSaveFails) {
        ASSERT_TRUE(QFile::remove(project));
        ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("projet.hol")));
    }
    programme->recentFiles().add(other);

    platform.answerQuestion = [reply](const QString&) {
        switch (reply) {
        case Reply::No:
            return Answer::No;
        case Reply::Cancel:
            return Answer::Cancel;
        default:
            return Answer::Yes;
        }
    };
    if (reply == Reply::YesUnnamed)
        platform.answerSave = [renamed](FileDialog& dialog) {
            dialog.setFileName(renamed);
            return true;
        };
    platform.answerOpen = [other](FileDialog& dialog) {
        dialog.setFileName(other);
        return true;
    };
    QSignalSpy quitting(&F(), &TF::quitRequested);

    switch (command) {
    case Command::Nouveau:
        ui().miNouveau->trigger();
        break;
    case Command::Ouvrir:
        ui().miOuvrir->trigger();
        break;
    case Command::Importer:
        importer(cube);
        clickImporter();
        break;
    case Command::Quitter:
        ui().miQuitter->trigger();
        break;
    case Command::Close:
        F().close();
        break;
    case Command::Drop:
        drop(F(), other);
        break;
    case Command::Recent:
        ui().miRecents[0]->trigger();
        break;
    }
    settle();

    ASSERT_EQ(platform.questions.size(), 1u);
    EXPECT_EQ(platform.questions[0].caption, QStringLiteral("Frangeur"));
    EXPECT_EQ(
        platform.questions[0].text,
        QStringLiteral("Le projet a été modifié. Voulez-vous enregistrer les modifications ?"));

    // What the command does when it goes on.
    const bool on = goesOn(reply);
    switch (command) {
    case Command::Nouveau:
        EXPECT_EQ(scene().Objets, on ? Points{} : work);
        break;
    case Command::Ouvrir:
    case Command::Drop:
    case Command::Recent:
        EXPECT_EQ(scene().Objets, on ? kOtherPoints : work);
        break;
    case Command::Importer:
        EXPECT_EQ(scene().Objets, on ? libraryPoints(cube, {}) : work);
        // Stopped, the window stays with its model for another choice.
        EXPECT_EQ(importWindow().isVisible(), !on);
        break;
    case Command::Quitter:
    case Command::Close:
        EXPECT_EQ(quitting.count(), on ? 1 : 0);
        EXPECT_EQ(scene().Objets, work);
        // A close refused leaves the window on screen.
        EXPECT_EQ(F().isVisible(), !on || command == Command::Quitter);
        break;
    }
    if (command != Command::Quitter && command != Command::Close) {
        EXPECT_EQ(quitting.count(), 0);
    }

    // What the answer wrote.
    const QString written = reply == Reply::YesUnnamed ? renamed : project;
    if (saves(reply)) {
        EXPECT_EQ(readBytes(written), workBytes);
    } else if (named) {
        EXPECT_FALSE(QFileInfo(project).isFile());
    }
    EXPECT_EQ(platform.saveDialogsShown,
              (named ? 1 : 0) + (reply == Reply::YesUnnamed || reply == Reply::YesSaveCancelled));
    EXPECT_FALSE(QFileInfo::exists(renamed) && reply != Reply::YesUnnamed);
    // Only a failed save shows an error.
    if (reply == Reply::YesSaveFails) {
        EXPECT_EQ(platform.errorTexts(),
                  std::vector<QString>{QStringLiteral("Impossible d'écrire le fichier « ") +
                                       project + QStringLiteral(" ».")});
    } else {
        EXPECT_TRUE(platform.errorTexts().empty());
    }
}

INSTANTIATE_TEST_SUITE_P(
    CommandsAndAnswers, Question,
    ::testing::Combine(::testing::Values(Command::Nouveau, Command::Ouvrir, Command::Importer,
                                         Command::Quitter, Command::Close, Command::Drop,
                                         Command::Recent),
                       ::testing::Values(Reply::YesNamed, Reply::YesUnnamed,
                                         Reply::YesSaveCancelled, Reply::YesSaveFails, Reply::No,
                                         Reply::Cancel)),
    [](const auto& test) {
        return std::string(nameOf(std::get<0>(test.param))) + "_" + nameOf(std::get<1>(test.param));
    });

// What counts as a change to lose: the points and the values a project
// keeps, compared with the state last opened or saved.
TEST_F(UnsavedWorkTest, TheQuestionComesOnlyWhenSomethingWouldBeLost) {
    const QString other = path(QStringLiteral("autre.hol"));
    writeBytes(other, kOtherProject);
    writeBytes(path(QStringLiteral("liste.loh")), {7, 8, 9});
    const struct {
        const char* name;
        std::function<void()> before;
        bool asked;
    } cases[] = {
        {"at start", [] {}, false},
        {"a point added",
         [this] {
             addPoint({40, 50});
         },
         true},
        {"a point added, then saved",
         [this] {
             addPoint({40, 50});
             enregistrerSous(path(QStringLiteral("projet.hol")));
         },
         false},
        {"saved, then a point moved",
         [this] {
             addPoint({40, 50});
             enregistrerSous(path(QStringLiteral("projet.hol")));
             key(Qt::Key_Left);
         },
         true},
        {"saved, a point moved, the move undone",
         [this] {
             addPoint({40, 50});
             enregistrerSous(path(QStringLiteral("projet.hol")));
             key(Qt::Key_Left);
             annuler();
         },
         false},
        {"a point added and undone",
         [this] {
             addPoint({40, 50});
             annuler();
         },
         false},
        {"a project opened", [this, other] { ouvrir(other); }, false},
        {"a point list opened", [this] { ouvrir(path(QStringLiteral("liste.loh"))); }, false},
        {"Nouveau after a point was added",
         [this] {
             addPoint({40, 50});
             nouveau();
         },
         false},
        {"a value a project keeps", [this] { enterText(*ui().edEchXY, QStringLiteral("55")); },
         true},
        {"an option a project keeps", [this] { F().options().setEmissionLimit(false); }, true},
        {"the option set back",
         [this] {
             F().options().setEmissionLimit(false);
             F().options().setEmissionLimit(true);
         },
         false},
        {"a value a project does not keep",
         [this] { enterText(*ui().edLambda, QStringLiteral("500")); }, false},
        {"the selection",
         [this] {
             ouvrir(path(QStringLiteral("autre.hol")));
             keypadPlus();
         },
         false},
        {"points imported and added", [this] { importFile(cubeFile(), false); }, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        c.before();
        F().releaseFocus();
        settle();
        platform.questions.clear();
        EXPECT_EQ(unsaved().modified(), c.asked);
        QSignalSpy quitting(&F(), &TF::quitRequested);
        ui().miQuitter->trigger();
        EXPECT_EQ(platform.questions.size(), c.asked ? 1u : 0u);
        EXPECT_EQ(quitting.count(), 1);
    }
}

// Importing points added to the scene loses nothing: no question. SIGTERM
// ends the program without one, whatever would be lost.
TEST_F(UnsavedWorkTest, NoQuestionForAnAddedImportNorForSigterm) {
    addPoint({40, 50});
    importFile(cubeFile(), false);
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_EQ(scene().Objets.size(), 9u);

    QSignalSpy quitting(&F(), &TF::quitRequested);
    F().quitNow();
    EXPECT_EQ(quitting.count(), 1);
    EXPECT_TRUE(platform.questions.empty());
}

// With the event loop running, as in the program. Quitting closes every
// window, which must not ask again: "&Quitter" and closing the window ask
// once; SIGTERM ends the loop without a question, whatever would be lost;
// "Annuler" keeps it going.
TEST_F(UnsavedWorkTest, TheRunningProgramEndsAsAskedAndAsksOnce) {
    const struct {
        const char* name;
        std::function<void()> ask;
        Answer answer;
        size_t questions;
        bool ends;
    } cases[] = {
        {"SIGTERM", [this] { F().quitNow(); }, Answer::Cancel, 0, true},
        {"Quitter, Non", [this] { ui().miQuitter->trigger(); }, Answer::No, 1, true},
        {"window closed, Non", [this] { F().close(); }, Answer::No, 1, true},
        {"Quitter, Annuler", [this] { ui().miQuitter->trigger(); }, Answer::Cancel, 1, false},
        {"window closed, Annuler", [this] { F().close(); }, Answer::Cancel, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        addPoint({40, 50});
        platform.questions.clear();
        platform.answerQuestion = [answer = c.answer](const QString&) { return answer; };
        QTimer::singleShot(0, &F(), c.ask);
        // A loop that goes on is ended by the test, with a code of its own.
        QTimer::singleShot(1000, &F(), [] { QCoreApplication::exit(7); });
        const int code = QApplication::exec();
        EXPECT_EQ(code == 0, c.ends);
        EXPECT_EQ(platform.questions.size(), c.questions);
        EXPECT_EQ(F().isVisible(), !c.ends);
    }
}

} // namespace
} // namespace frangeur
