// Makes the README's picture of an import: a small house, written here as an
// OBJ file, imported with "Arêtes" in the import window, and the hologram
// "Calculer" computes from it, side by side. The real windows on Qt's
// offscreen platform, the dialogs answered by the fake platform.
//
//   frangeur-doc-import-picture OUT.png

#include "tests/gui/FakePlatform.h"
#include "ui/Programme.h"
#include "ui/calculation/Affichage.h"
#include "ui/importing/ImportCommand.h"
#include "ui/importing/ImportDialog.h"
#include "ui/mainwindow/MainControls.h"
#include "ui/mainwindow/Principal.h"

#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <cstdio>

namespace {

// Walls of 2 x 1.2 x 1.6 under a roof whose ridge runs along X: quads and
// triangles, so that "Arêtes" draws the house's lines and no diagonal.
const char* const kHouse = "v -1 0 -0.8\nv 1 0 -0.8\nv 1 1.2 -0.8\nv -1 1.2 -0.8\n"
                           "v -1 0 0.8\nv 1 0 0.8\nv 1 1.2 0.8\nv -1 1.2 0.8\n"
                           "v -1 1.9 0\nv 1 1.9 0\n"
                           "f 5 6 7 8\nf 1 4 3 2\nf 1 5 8 4\nf 2 3 7 6\nf 1 2 6 5\n"
                           "f 8 7 10 9\nf 4 9 10 3\nf 8 9 4\nf 7 3 10\n";

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: frangeur-doc-import-picture OUT.png\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QStandardPaths::setTestModeEnabled(true);
    QApplication application(argc, argv);
    frangeur::initialiseApplication(application);
    QTemporaryDir dir;
    const QString house = dir.filePath(QStringLiteral("maison.obj"));
    QFile file(house);
    if (!file.open(QIODevice::WriteOnly) || file.write(kHouse) < 0) return 1;
    file.close();

    frangeur::FakePlatform platform;
    frangeur::Programme programme(platform, '.', dir.filePath(QStringLiteral("frangeur.ini")));
    programme.show();
    programme.importing().importFile(house);
    frangeur::ImportDialog& window = programme.importing().dialog();
    if (!QTest::qWaitFor([&] { return !window.reading(); }, 10000) || !window.model()) return 1;
    window.rbAretes().click();
    window.spNbPoints().setValue(160);
    window.cbTour(1).setCurrentIndex(1); // the gable in front
    QTest::qWait(100);
    const QImage importShot = window.grab().toImage();
    window.btnImporter().click();
    programme.F().ui().btnCalculer->click();
    QTest::qWait(100);
    const QImage hologram = programme.FHolo().grab().toImage();
    if (!platform.errorTexts().empty()) {
        std::fprintf(stderr, "%s\n", platform.errorTexts().front().toStdString().c_str());
        return 1;
    }

    constexpr int gap = 16;
    QImage picture(importShot.width() + gap + hologram.width(),
                   std::max(importShot.height(), hologram.height()), QImage::Format_RGB32);
    picture.fill(Qt::white);
    QPainter painter(&picture);
    painter.drawImage(0, 0, importShot);
    painter.drawImage(importShot.width() + gap, (picture.height() - hologram.height()) / 2,
                      hologram);
    painter.end();
    return picture.save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
