// "&Importer un modèle ..." through the real widgets: the file read off the
// window's thread while the window stays live, the settings with the count
// and the preview they give, the points replacing the scene's or added to
// them as after "Ouvrir", and the files and counts that are refused with
// nothing of the scene changed.

#include "tests/gui/ImportHistoryTestSupport.h"

#include "synthesis/ColourRamp.h"
#include "ui/importing/ImportCommand.h"
#include "ui/importing/ImportDialog.h"
#include "ui/platform/Job.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/PixelImage.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>

#include <algorithm>
#include <set>
#include <tuple>

namespace frangeur {
namespace {

using Points = std::vector<THoloObj>;

std::set<std::tuple<int, int, int>> cellsOf(const Points& points) {
    std::set<std::tuple<int, int, int>> cells;
    for (const THoloObj& p : points)
        cells.insert({p.X, p.Y, p.Z});
    return cells;
}

// Black pixels of a picture, as (across, down), sorted as blackPixels() sorts.
std::vector<QPoint> black(const QImage& picture) {
    std::vector<QPoint> found;
    for (int v = 0; v < picture.height(); ++v)
        for (int h = 0; h < picture.width(); ++h)
            if (picture.pixel(h, v) == PictureBlack) found.push_back({h, v});
    return found;
}

// A point cloud of n points a line, in distinct grid cells once placed.
QByteArray cloud(int n) {
    QByteArray text = "x;y;z\n";
    const int side = static_cast<int>(std::cbrt(double(n))) + 1;
    for (int k = 0; k < n; ++k)
        text += QByteArray::number(k % side) + ';' + QByteArray::number(k / side % side) + ';' +
                QByteArray::number(k / (side * side)) + '\n';
    return text;
}

class ImportTest : public ImportHistoryTest {};

// The cube's eight vertices land on the grid's eight corners; "Remplacer"
// puts them in place of the scene's points, "Ajouter" after them; either way
// the views, the counter and the commands follow as after "Ouvrir", and the
// import is one step of the history.
TEST_F(ImportTest, PointsReplaceOrJoinTheSceneAsAfterOpening) {
    const Points corners = libraryPoints(cubeFile(), ImportSettings{});
    ASSERT_EQ(cellsOf(corners), (std::set<std::tuple<int, int, int>>{
                                    {0, 0, 0},
                                    {0, 0, 200},
                                    {0, 200, 0},
                                    {0, 200, 200},
                                    {200, 0, 0},
                                    {200, 0, 200},
                                    {200, 200, 0},
                                    {200, 200, 200},
                                }));
    for (bool replace : {true, false}) {
        SCOPED_TRACE(replace ? "Remplacer" : "Ajouter");
        TearDown();
        SetUp();
        addPoint({50, 60});
        addPoint({150, 70});
        const Points before = scene().Objets;
        ramp().NoirBlanc = true;

        importFile(cubeFile(), replace);

        EXPECT_TRUE(platform.errorTexts().empty());
        EXPECT_FALSE(importWindow().isVisible());
        Points expected = replace ? Points{} : before;
        expected.insert(expected.end(), corners.begin(), corners.end());
        EXPECT_EQ(scene().Objets, expected);
        EXPECT_EQ(scene().Selection, -1);
        for (View view : {View::XY, View::ZY})
            EXPECT_EQ(blackPixels(view), pixelsOf(expected, view));
        EXPECT_EQ(yellowCount(View::XY), 0);
        EXPECT_EQ(deleteCaption(), QStringLiteral("   Supprimer (%1 pts)").arg(expected.size()));
        EXPECT_EQ(selectionFields(), QStringList({"", "", "", ""}));
        EXPECT_TRUE(pointCommandsEnabled());
        EXPECT_FALSE(ui().sbSupprimer->isEnabled());
        EXPECT_FALSE(ramp().NoirBlanc);
        EXPECT_EQ(undoItem(), QStringLiteral("Annuler l'importation du modèle"));

        annuler();
        EXPECT_EQ(scene().Objets, before);
        for (View view : {View::XY, View::ZY})
            EXPECT_EQ(blackPixels(view), pixelsOf(before, view));
        EXPECT_EQ(redoItem(), QStringLiteral("Rétablir l'importation du modèle"));
        retablir();
        EXPECT_EQ(scene().Objets, expected);
    }
}

// Every setting changes the count and the preview at once, and the import
// brings exactly the points the preview showed, which are the library's.
TEST_F(ImportTest, SettingsGiveTheCountAndThePreviewLive) {
    struct Case {
        const char* name;
        std::function<void(ImportDialog&)> set;
        ImportSettings settings;
    };
    ImportSettings edges;
    edges.sampling = SamplingMode::Edges;
    edges.maxPoints = 120;
    ImportSettings surface = edges;
    surface.sampling = SamplingMode::Surface;
    surface.maxPoints = 300;
    ImportSettings unmerged = surface;
    unmerged.merge = false;
    unmerged.maxPoints = 2000;
    ImportSettings turned = edges;
    turned.turns = {1, 0, 3};
    turned.sizePercent = 40;
    const Case cases[] = {
        {"Sommets", [](ImportDialog&) {}, ImportSettings{}},
        {"Arêtes, 120 points",
         [](ImportDialog& d) {
             d.rbAretes().click();
             d.spNbPoints().setValue(120);
         },
         edges},
        {"Surface, 300 points",
         [](ImportDialog& d) {
             d.rbSurface().click();
             d.spNbPoints().setValue(300);
         },
         surface},
        {"Surface without merging",
         [](ImportDialog& d) {
             d.rbSurface().click();
             d.spNbPoints().setValue(2000);
             d.cbFusion().click();
         },
         unmerged},
        {"turned and shrunk",
         [](ImportDialog& d) {
             d.rbAretes().click();
             d.spNbPoints().setValue(120);
             d.cbTour(0).setCurrentIndex(1);
             d.cbTour(2).setCurrentIndex(3);
             d.spTaille().setValue(40);
         },
         turned},
    };
    const QString cube = cubeFile();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        importer(cube);
        ImportDialog& window = importWindow();
        ASSERT_TRUE(window.isVisible());
        EXPECT_EQ(window.lbModele().text(),
                  QStringLiteral("Maillage « cube.obj » : 8 sommets, 18 arêtes, 12 triangles"));
        c.set(window);

        const Points expected = libraryPoints(cube, c.settings);
        EXPECT_EQ(window.previewPoints(), expected);
        const size_t sampled = sampleCount(*window.model(), c.settings.samplingSettings());
        QString count = QStringLiteral("Points obtenus : %1").arg(expected.size());
        // Points of one cell merged: the count before says so.
        if (sampled != expected.size())
            count += QStringLiteral(" (%1 avant la fusion)").arg(sampled);
        EXPECT_EQ(window.lbNbPoints().text(), count);
        EXPECT_EQ(black(window.ImageXY().image()), pixelsOf(expected, View::XY));
        EXPECT_EQ(black(window.ImageZY().image()), pixelsOf(expected, View::ZY));

        clickImporter();
        EXPECT_EQ(scene().Objets, expected);
    }
}

// The window keeps the settings of the last import, and "Autre fichier ..."
// reads another file in place of the first.
TEST_F(ImportTest, AnotherFileReplacesTheModelAndTheSettingsStay) {
    const QString cube = cubeFile();
    const QString points = writeFile(QStringLiteral("nuage.xyz"), "1 2 3\n4 5 6\n7 8 10\n");
    importer(cube);
    ImportDialog& window = importWindow();
    window.rbAretes().click();
    window.spNbPoints().setValue(50);
    platform.answerOpen = [points](FileDialog& dialog) {
        dialog.setFileName(points);
        return true;
    };
    window.btnParcourir().click();
    ASSERT_TRUE(readingOver());
    EXPECT_EQ(window.edFichier().text(), QStringLiteral("nuage.xyz"));
    EXPECT_EQ(window.lbModele().text(), QStringLiteral("Nuage de points « nuage.xyz » : 3 points"));
    // A cloud is taken as it is: the modes of a mesh do not apply.
    EXPECT_FALSE(window.rbAretes().isEnabled());
    EXPECT_FALSE(window.rbSurface().isEnabled());
    EXPECT_TRUE(window.rbSommets().isChecked());
    EXPECT_EQ(window.previewPoints().size(), 3u);
    window.btnAnnuler().click();
    settle();
    EXPECT_TRUE(scene().Objets.empty());

    // The mode chosen last comes back with a model that can use it.
    importer(cube);
    EXPECT_TRUE(importWindow().rbAretes().isChecked());
    EXPECT_EQ(importWindow().spNbPoints().value(), 50);
    EXPECT_EQ(importWindow().previewPoints().size(), libraryPoints(cube,
                                                                   [] {
                                                                       ImportSettings s;
                                                                       s.sampling =
                                                                           SamplingMode::Edges;
                                                                       s.maxPoints = 50;
                                                                       return s;
                                                                   }())
                                                         .size());
    // The file dialog proposes the model chosen last, among the model files.
    EXPECT_EQ(programme->importing().dlgModel().fileName(), cube);
    EXPECT_EQ(programme->importing().dlgModel().filter(),
              QStringLiteral("Modèles 3D et nuages de points (*.obj *.stl *.ply *.off *.xyz "
                             "*.csv *.txt)|*.obj;*.stl;*.ply;*.off;*.xyz;*.csv;*.txt|Tous les "
                             "fichiers (*)|*"));
}

// A file that cannot be read is reported by its name and what is wrong with
// it; nothing can be imported from it and nothing of the scene changes.
TEST_F(ImportTest, DamagedOrUnsupportedFilesAreReportedWithNothingChanged) {
    QByteArray truncatedStl(80, ' ');
    truncatedStl += QByteArray("\x0c\x00\x00\x00", 4); // 12 triangles announced
    truncatedStl += QByteArray(50, '\0');              // one given
    const struct {
        const char* file;
        QByteArray bytes;
        const char* message; // the start of it
    } cases[] = {
        {"coupe.stl", truncatedStl, "Le fichier « coupe.stl »"},
        {"entete.ply", "ply\nformat ascii 1.0\nelement vertex deux\nend_header\n",
         "Le fichier « entete.ply »"},
        {"deux.csv", "1;2;3\n4;5\n", "Le fichier « deux.csv », ligne 2 :"},
        {"vide.obj", "", "Le fichier « vide.obj » est vide"},
        {"image.png", "\x89PNG", "Format de modèle non reconnu : « image.png »"},
    };
    addPoint({50, 60});
    const Points before = scene().Objets;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        platform.errorBoxes.clear();
        importer(writeFile(QString::fromUtf8(c.file), c.bytes));
        ASSERT_EQ(platform.errorTexts().size(), 1u);
        EXPECT_TRUE(platform.errorTexts().front().startsWith(QString::fromUtf8(c.message)))
            << platform.errorTexts().front().toStdString();
        EXPECT_EQ(importWindow().model(), nullptr);
        EXPECT_FALSE(importWindow().btnImporter().isEnabled());
        EXPECT_TRUE(importWindow().previewPoints().empty());
        clickImporter();
        EXPECT_EQ(scene().Objets, before);
        EXPECT_EQ(undoItem(), QStringLiteral("Annuler l'ajout du point"));
        importWindow().reject();
    }
    // A file that has gone.
    platform.errorBoxes.clear();
    importer(path(QStringLiteral("absent.obj")));
    EXPECT_EQ(platform.errorTexts(),
              std::vector<QString>{QStringLiteral("Le fichier « absent.obj » n'existe pas.")});
    EXPECT_EQ(scene().Objets, before);
}

// More points than a project can hold are refused with the library's
// message, or, added to the scene's, with the total; nothing changes.
TEST_F(ImportTest, MorePointsThanAProjectHoldsAreRefused) {
    const QString big = writeFile(QStringLiteral("grand.csv"), cloud(70000));
    const QString justUnder = writeFile(QStringLiteral("juste.csv"), cloud(65534));
    addPoint({50, 60});
    addPoint({60, 70});
    const Points before = scene().Objets;

    importer(big);
    importWindow().spNbPoints().setValue(100000);
    ASSERT_EQ(importWindow().previewPoints().size(), 70000u);
    EXPECT_TRUE(importWindow().lbNbPoints().text().endsWith(
        QStringLiteral(", plus que les 65535 qu'un projet peut contenir")));
    clickImporter();
    EXPECT_EQ(platform.errorTexts(),
              std::vector<QString>{QStringLiteral(
                  "L'import de « grand.csv » donnerait 70000 points, plus que les 65535 qu'un "
                  "projet peut contenir : réduisez le nombre de points.")});
    EXPECT_EQ(scene().Objets, before);
    EXPECT_TRUE(importWindow().isVisible());

    platform.errorBoxes.clear();
    importWindow().reject();
    importer(justUnder);
    importWindow().spNbPoints().setValue(100000);
    importWindow().rbAjouter().click();
    // Not merged with the scene's points, which would leave out those it has.
    importWindow().cbFusion().setChecked(false);
    clickImporter();
    EXPECT_EQ(platform.errorTexts(),
              std::vector<QString>{QStringLiteral(
                  "La scène a déjà 2 points : avec les 65534 de « juste.csv », elle en aurait "
                  "65536, plus que les 65535 qu'un projet peut contenir.")});
    EXPECT_EQ(scene().Objets, before);

    // In place of the scene's points they fit.
    platform.errorBoxes.clear();
    importWindow().rbRemplacer().click();
    clickImporter();
    EXPECT_TRUE(platform.errorTexts().empty());
    EXPECT_EQ(scene().Objets.size(), 65534u);
}

// A large file is read while the window keeps handling its events and shows
// how far the reading has gone; stopping it leaves no model at once, and
// what the abandoned reading finds later never arrives.
TEST_F(ImportTest, ReadingIsLiveWithProgressAndCanBeStopped) {
    QElapsedTimer whole;
    QByteArray text;
    text.reserve(60 << 20);
    for (int k = 0; k < 3'000'000; ++k)
        text += QByteArray::number(k % 997) + ' ' + QByteArray::number(k % 991) + ' ' +
                QByteArray::number(k % 983) + '\n';
    const QString large = writeFile(QStringLiteral("grand.xyz"), text);
    text.clear();

    platform.answerOpen = [large](FileDialog& dialog) {
        dialog.setFileName(large);
        return true;
    };
    whole.start();
    ui().miImporter->trigger();
    ImportDialog& window = importWindow();
    ASSERT_TRUE(window.reading());
    EXPECT_TRUE(window.btnArreterLecture().isEnabled());
    EXPECT_FALSE(window.btnImporter().isEnabled());
    EXPECT_EQ(window.lbModele().text(), QStringLiteral("Lecture de « grand.xyz » ..."));
    // The progress bar moves while the reading goes on.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window.pbLecture().value() > 0 || !window.reading(); },
                                20000));
    const bool caughtUnderWay = window.reading();
    if (caughtUnderWay) {
        EXPECT_GT(window.pbLecture().value(), 0);
        EXPECT_LT(window.pbLecture().value(), window.pbLecture().maximum());
    }
    ASSERT_TRUE(readingOver());
    const qint64 wholeRead = whole.elapsed();
    ASSERT_NE(window.model(), nullptr);
    EXPECT_EQ(window.model()->points.size(), 3'000'000u);
    EXPECT_EQ(window.pbLecture().value(), window.pbLecture().maximum());

    // Stopped at once, and closed while reading: nothing arrives afterwards.
    for (bool close : {false, true}) {
        SCOPED_TRACE(close ? "window closed" : "reading stopped");
        window.start(large);
        ASSERT_TRUE(window.reading());
        // Well into the file, so that the reader is busy with it.
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.pbLecture().value() > 100; }, 20000));
        QElapsedTimer stopped;
        stopped.start();
        if (close)
            window.btnAnnuler().click();
        else
            window.btnArreterLecture().click();
        EXPECT_FALSE(window.reading());
        // The reader's thread ends at once, not when the file is read.
        EXPECT_TRUE(waitForJobs(std::chrono::seconds(5)));
        EXPECT_LT(stopped.elapsed(), std::min<qint64>(1000, wholeRead / 2));
        EXPECT_EQ(window.model(), nullptr);
        EXPECT_FALSE(window.btnImporter().isEnabled());
        if (!close) {
            EXPECT_EQ(window.lbModele().text(),
                      QStringLiteral("Lecture de « grand.xyz » arrêtée : aucun modèle"));
        }
        QTest::qWait(1500);
        EXPECT_EQ(window.model(), nullptr);
        EXPECT_TRUE(platform.errorTexts().empty());
    }
    EXPECT_TRUE(scene().Objets.empty());
    RecordProperty("progress_caught_under_way", caughtUnderWay ? 1 : 0);
}

// A mode the file cannot use is neither chosen nor can be: a cloud has
// neither edges nor surface, lines have no surface; the mode chosen last
// comes back with a file that can use it.
TEST_F(ImportTest, ModesAFileCannotUseAreNeitherChosenNorChoosable) {
    const QString cloud = writeFile(QStringLiteral("nuage.xyz"), "1 2 3\n4 5 6\n7 8 10\n");
    const QString lines =
        writeFile(QStringLiteral("lignes.obj"), "v 0 0 0\nv 1 0 0\nv 1 1 0\nl 1 2 3\n");
    const QString cube = cubeFile();
    importer(cube);
    ImportDialog& window = importWindow();
    window.rbSurface().click();
    const struct {
        QString file;
        bool edges, surface; // enabled
        QRadioButton& (ImportDialog::*checked)();
    } cases[] = {
        {cloud, false, false, &ImportDialog::rbSommets},
        {lines, true, false, &ImportDialog::rbAretes},
        {cube, true, true, &ImportDialog::rbSurface},
        {cloud, false, false, &ImportDialog::rbSommets},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        platform.answerOpen = [&c](FileDialog& dialog) {
            dialog.setFileName(c.file);
            return true;
        };
        window.btnParcourir().click();
        ASSERT_TRUE(readingOver());
        EXPECT_TRUE(window.rbSommets().isEnabled());
        EXPECT_EQ(window.rbAretes().isEnabled(), c.edges);
        EXPECT_EQ(window.rbSurface().isEnabled(), c.surface);
        EXPECT_TRUE((window.*c.checked)().isChecked());
        EXPECT_EQ(window.settings().sampling,
                  effectiveMode(*window.model(), SamplingMode::Surface));
        EXPECT_EQ(window.previewPoints(), libraryPoints(c.file, window.settings()));
    }
}

// Larger than the cube, the points that leave it are dropped, and the
// window says how many.
TEST_F(ImportTest, PointsLeavingTheCubeAreDroppedAndCounted) {
    QByteArray text;
    for (int k = 0; k <= 20; ++k)
        text += QByteArray::number(-1 + 0.1 * k) + " 0 0\n";
    const QString line = writeFile(QStringLiteral("ligne.xyz"), text);
    importer(line);
    ImportDialog& window = importWindow();
    const struct {
        int size;
        size_t kept;
        const char* label;
    } cases[] = {
        {100, 21, "Points obtenus : 21"},
        {300, 7, "Points obtenus : 7\n14 points hors du cube, écartés"},
        {400, 5, "Points obtenus : 5\n16 points hors du cube, écartés"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.size);
        window.spTaille().setValue(c.size);
        EXPECT_EQ(window.previewPoints().size(), c.kept);
        EXPECT_EQ(window.droppedPoints(), 21 - c.kept);
        EXPECT_EQ(window.lbNbPoints().text(), QString::fromUtf8(c.label));
        // None pressed onto the cube's faces.
        for (const THoloObj& p : window.previewPoints())
            EXPECT_TRUE(c.size == 100 || (p.X > 0 && p.X < 200)) << int(p.X);
    }
    // What the window shows is what comes.
    const Points shown = window.previewPoints();
    clickImporter();
    EXPECT_EQ(scene().Objets, shown);
}

// "Ajouter aux points" with merging leaves out the imported points whose
// cell the scene holds already: the same model added twice is there once.
TEST_F(ImportTest, AddingWithMergingLeavesOutTheScenesCells) {
    const QString cube = cubeFile();
    // The cube's corners and its centre.
    const QString centred =
        writeFile(QStringLiteral("centre.obj"), QByteArray(kCubeObj) + "v 0 0 0\np 9\n");
    for (bool merge : {true, false}) {
        SCOPED_TRACE(merge ? "Fusionner" : "sans fusion");
        TearDown();
        SetUp();
        addPoint({50, 60});
        importFile(cube, false);
        const Points before = scene().Objets;
        ASSERT_EQ(before.size(), 9u);

        importer(centred);
        importWindow().cbFusion().setChecked(merge);
        importWindow().rbAjouter().click();
        clickImporter();
        EXPECT_TRUE(platform.errorTexts().empty());
        Points expected = before;
        if (merge)
            expected.push_back({100, 100, 100});
        else
            for (const THoloObj& p : libraryPoints(centred, importWindow().settings()))
                expected.push_back(p);
        EXPECT_EQ(scene().Objets, expected);
        annuler();
        EXPECT_EQ(scene().Objets, before);
    }
    // All there already: nothing to add, and the window says so.
    importer(cube);
    importWindow().cbFusion().setChecked(true);
    importWindow().rbAjouter().click();
    clickImporter();
    EXPECT_EQ(
        platform.errorTexts(),
        std::vector<QString>{QStringLiteral(
            "Les points de « cube.obj » sont déjà tous dans la scène : aucun n'est ajouté.")});
    EXPECT_EQ(scene().Objets.size(), 9u);
}

// The import window's texts fit their controls once it is laid out.
TEST_F(ImportTest, TextsFitTheWindow) {
    importer(cubeFile());
    ImportDialog& window = importWindow();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    for (QAbstractButton* b : window.findChildren<QAbstractButton*>())
        EXPECT_LE(b->sizeHint().width(), b->width()) << b->objectName().toStdString();
    for (QLabel* l : window.findChildren<QLabel*>())
        EXPECT_LE(l->geometry().right(), l->parentWidget()->width())
            << l->objectName().toStdString();
}

} // namespace
} // namespace frangeur
