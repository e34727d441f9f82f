// Files dropped on the main window, and the recent files of "&Fichier": each
// kind of file dropped, on the window or on one of its fields; the last four
// projects opened or saved, kept between sessions, opened again, and a
// missing one reported and taken off the list.

#include "tests/gui/ImportHistoryTestSupport.h"

#include "ui/CommandStates.h"
#include "ui/importing/ImportCommand.h"
#include "ui/importing/ImportDialog.h"
#include "ui/mainwindow/Principal.h"
#include "ui/project/FileCommands.h"
#include "ui/project/RecentFiles.h"
#include "ui/widgets/FileDialog.h"

#include <QAction>
#include <QCoreApplication>
#include <QDropEvent>
#include <QFile>
#include <QLineEdit>
#include <QMimeData>
#include <QSettings>
#include <QUrl>

namespace frangeur {
namespace {

using Points = std::vector<THoloObj>;

const Bytes kProject = {0x48, 0x31, 0x0A, 0x2C, 0x01, 60, 0, 1, '1', 3, '0', '.',
                        '5',  1,    '6',  2,    0,    1,  2, 3, 4,   5, 6};

class DropAndRecentTest : public ImportHistoryTest {
  protected:
    // Sends the drag of these files over a control, then, when it is taken,
    // the drop; tells whether the drag was taken.
    bool drop(QWidget& target, const QList<QUrl>& urls) {
        QMimeData data;
        data.setUrls(urls);
        data.setText(urls.isEmpty() ? QString() : urls.front().toString());
        const QPoint at = target.rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &enter);
        if (!enter.isAccepted()) return false;
        QDropEvent dropped(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(&target, &dropped);
        settle();
        return dropped.isAccepted();
    }
    bool drop(QWidget& target, const QString& file) {
        return drop(target, {QUrl::fromLocalFile(file)});
    }

    RecentFiles& recent() { return programme->recentFiles(); }
    QStringList recentItems() {
        QStringList texts;
        for (QAction* item : ui().miRecents)
            if (item->isVisible()) texts << item->text();
        return texts;
    }
};

// Each kind of file, dropped on the window or on a field (which would
// otherwise take its name as text).
TEST_F(DropAndRecentTest, EachKindOfFileDroppedGoesWhereItBelongs) {
    writeBytes(path("projet.hol"), kProject);
    writeBytes(path("liste.loh"), {7, 8, 9});
    writeBytes(path("image.png"), {1, 2, 3});
    const QString cube = cubeFile();
    const QString cloud = writeFile(QStringLiteral("nuage.txt"), "1 2 3\n4 5 6\n");
    enum class Outcome { Project, PointList, Import, Refused };
    const struct {
        const char* name;
        QList<QUrl> urls;
        Outcome outcome;
    } cases[] = {
        {"project", {QUrl::fromLocalFile(path("projet.hol"))}, Outcome::Project},
        {"point list", {QUrl::fromLocalFile(path("liste.loh"))}, Outcome::PointList},
        {"mesh", {QUrl::fromLocalFile(cube)}, Outcome::Import},
        {"point cloud", {QUrl::fromLocalFile(cloud)}, Outcome::Import},
        {"another kind", {QUrl::fromLocalFile(path("image.png"))}, Outcome::Refused},
        {"two files", {QUrl::fromLocalFile(cube), QUrl::fromLocalFile(cloud)}, Outcome::Refused},
        {"not a local file",
         {QUrl(QStringLiteral("https://example.org/cube.obj"))},
         Outcome::Refused},
    };
    for (const auto& c : cases) {
        for (bool onField : {false, true}) {
            // What the program does not take, a field takes as text.
            if (onField && c.outcome == Outcome::Refused) continue;
            SCOPED_TRACE(std::string(c.name) + (onField ? ", on a field" : ", on the window"));
            TearDown();
            SetUp();
            addPoint({40, 50});
            const Points before = scene().Objets;
            const QString lambda = ui().edLambda->text();
            QWidget& target = onField ? static_cast<QWidget&>(*ui().edLambda) : F();

            const bool taken = drop(target, c.urls);

            EXPECT_EQ(taken, c.outcome != Outcome::Refused);
            EXPECT_EQ(ui().edLambda->text(), lambda);
            EXPECT_TRUE(platform.errorTexts().empty());
            EXPECT_EQ(platform.openDialogsShown, 0);
            const bool importing = c.outcome == Outcome::Import;
            EXPECT_EQ(programme->importing().dialog().isVisible(), importing);
            switch (c.outcome) {
            case Outcome::Project:
                EXPECT_EQ(scene().Objets, (Points{{1, 2, 3}, {4, 5, 6}}));
                EXPECT_TRUE(files().FichierNomme());
                EXPECT_EQ(files().projectFileName(), path("projet.hol"));
                EXPECT_EQ(ui().edCoteHolo->text(), QStringLiteral("300"));
                break;
            case Outcome::PointList:
                EXPECT_EQ(scene().Objets, (Points{{7, 8, 9}}));
                EXPECT_FALSE(files().FichierNomme());
                break;
            case Outcome::Import:
                ASSERT_TRUE(readingOver());
                EXPECT_EQ(importWindow().file(), c.urls.front().toLocalFile());
                ASSERT_NE(importWindow().model(), nullptr);
                EXPECT_EQ(scene().Objets, before);
                break;
            case Outcome::Refused:
                EXPECT_EQ(scene().Objets, before);
                break;
            }
        }
    }
}

// A project dropped during a run is refused as "Ouvrir" is.
TEST_F(DropAndRecentTest, AProjectDroppedDuringARunIsRefused) {
    writeBytes(path("projet.hol"), kProject);
    addPoint({40, 50});
    programme->commandStates().setRunInProgress(true);
    EXPECT_TRUE(drop(F(), path("projet.hol")));
    programme->commandStates().setRunInProgress(false);
    EXPECT_EQ(platform.errorTexts(),
              std::vector<QString>{QStringLiteral("Un calcul est déjà en cours.")});
    EXPECT_EQ(scene().Objets, (Points{{40, 50, 100}}));
}

// The last four projects opened or saved, the latest first and each once,
// kept for the next session; a point list is no project.
TEST_F(DropAndRecentTest, RecentProjectsAreKeptBetweenSessions) {
    const QString names[] = {path("a.hol"), path("b.hol"), path("c.hol"), path("d.hol"),
                             path("e.hol")};
    for (const QString& name : names)
        writeBytes(name, kProject);
    writeBytes(path("liste.loh"), {7, 8, 9});
    EXPECT_TRUE(recentItems().isEmpty());
    EXPECT_FALSE(ui().miN3->isVisible());

    ouvrir(names[0]);
    ouvrir(names[1]);
    enregistrerSous(names[2]);
    ouvrir(names[3]);
    ouvrir(names[1]);
    ouvrir(path("liste.loh"));
    ouvrir(path("absent.hol")); // not read: not a recent project
    ASSERT_EQ(platform.errorTexts().size(), 1u);
    platform.errorBoxes.clear();
    EXPECT_EQ(recent().names(), (QStringList{names[1], names[3], names[2], names[0]}));
    EXPECT_EQ(recentItems(), (QStringList{"&1 " + names[1], "&2 " + names[3], "&3 " + names[2],
                                          "&4 " + names[0]}));
    EXPECT_TRUE(ui().miN3->isVisible());
    enregistrerSous(names[4]);
    EXPECT_EQ(recent().names(), (QStringList{names[4], names[1], names[3], names[2]}));

    // The next session finds them, from the settings file alone.
    EXPECT_EQ(QSettings(settingsFile(), QSettings::IniFormat)
                  .value(QStringLiteral("FichiersRecents"))
                  .toStringList(),
              recent().names());
    TearDown();
    start();
    EXPECT_EQ(recent().names(), (QStringList{names[4], names[1], names[3], names[2]}));
    EXPECT_EQ(recentItems().size(), 4);

    // Chosen, an item opens its file as "Ouvrir" does, and goes first.
    ui().miRecents[2]->trigger();
    settle();
    EXPECT_TRUE(platform.errorTexts().empty());
    EXPECT_EQ(scene().Objets, (Points{{1, 2, 3}, {4, 5, 6}}));
    EXPECT_EQ(files().projectFileName(), names[3]);
    EXPECT_EQ(ui().dlgOpen->fileName(), names[3]);
    EXPECT_EQ(recent().names(), (QStringList{names[3], names[4], names[1], names[2]}));
}

// A recent file that has gone is reported and leaves the list, in this
// session and the next; nothing else changes.
TEST_F(DropAndRecentTest, AMissingRecentFileIsReportedAndRemoved) {
    writeBytes(path("a.hol"), kProject);
    writeBytes(path("b.hol"), kProject);
    ouvrir(path("a.hol"));
    ouvrir(path("b.hol"));
    addPoint({40, 50});
    const Points before = scene().Objets;
    ASSERT_TRUE(QFile::remove(path("a.hol")));

    ui().miRecents[1]->trigger();
    settle();

    EXPECT_EQ(platform.errorTexts(),
              std::vector<QString>{QStringLiteral("Le fichier « ") + path("a.hol") +
                                   QStringLiteral(" » n'existe plus : il est retiré de la liste "
                                                  "des derniers fichiers.")});
    EXPECT_TRUE(platform.questions.empty());
    EXPECT_EQ(scene().Objets, before);
    EXPECT_EQ(recent().names(), QStringList{path("b.hol")});
    EXPECT_EQ(recentItems(), QStringList{"&1 " + path("b.hol")});
    TearDown();
    start();
    EXPECT_EQ(recent().names(), QStringList{path("b.hol")});
}

} // namespace
} // namespace frangeur
