#pragma once
// What the import, history, unsaved-work, drop and recent-file tests share:
// the file commands' fixture, model files written in the test's folder, the
// import window worked as the user works it, and the "&Edition" items.

#include "tests/gui/test_file_commands_support.h"

#include "models/ModelImport.h"

#include <QByteArray>
#include <QString>

namespace frangeur {

class EditHistory;
class ImportDialog;

// A cube of side 2 about the origin, its faces cut into triangles: 8
// vertices, 18 edges, 12 triangles.
extern const char* const kCubeObj;

// The points the import gives for this file and these settings, worked out
// by the import library alone.
std::vector<THoloObj> libraryPoints(const QString& file, const ImportSettings& settings);

class ImportHistoryTest : public FileCommandsTest {
  protected:
    ImportDialog& importWindow();
    EditHistory& history();

    // A file of the test's folder with these bytes; its full name.
    QString writeFile(const QString& name, const QByteArray& bytes);
    QString cubeFile() { return writeFile(QStringLiteral("cube.obj"), kCubeObj); }

    // "&Importer un modèle ...", the file dialog answered with this file,
    // then the reading waited for.
    void importer(const QString& file);
    // Waits until the window's reading is over; false if it is not within
    // a long time.
    bool readingOver();
    // The window's "Importer".
    void clickImporter();
    // Both in one: the file imported with the window's settings.
    void importFile(const QString& file, bool replace = true);

    // "&Annuler" and "&Rétablir" through their items, and their texts
    // without the accelerator mark.
    void annuler();
    void retablir();
    QString undoItem();
    QString redoItem();

    // The points the window's views show, as (across, down).
    std::vector<QPoint> shownPixels(View view) { return blackPixels(view); }
};

} // namespace frangeur
