/*
 * Gives the import and history fixture its steps: model files written into the test's folder, the
 * open dialog answered with a chosen file, the import window's reading waited for, and the undo
 * and redo items triggered. Each action that starts work is followed by settle so that its jobs
 * end. libraryPoints computes the expected points from the model library directly, for comparison
 * with what the window imports.
 */
#include "tests/gui/ImportHistoryTestSupport.h"

#include "models/ModelFile.h"
#include "ui/history/EditHistory.h"
#include "ui/importing/ImportCommand.h"
#include "ui/importing/ImportDialog.h"
#include "ui/widgets/FileDialog.h"

#include <QAction>
#include <QFile>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

namespace frangeur {

const char* const kCubeObj = "# a cube\n"
                             "v -1 -1 -1\nv 1 -1 -1\nv 1 1 -1\nv -1 1 -1\n"
                             "v -1 -1 1\nv 1 -1 1\nv 1 1 1\nv -1 1 1\n"
                             "f 1 3 2\nf 1 4 3\nf 5 6 7\nf 5 7 8\n"
                             "f 1 2 6\nf 1 6 5\nf 2 3 7\nf 2 7 6\n"
                             "f 3 4 8\nf 3 8 7\nf 4 1 5\nf 4 5 8\n";

std::vector<THoloObj> libraryPoints(const QString& file, const ImportSettings& settings) {
    // The name goes through UTF-16, so non-ASCII names reach the filesystem path intact.
    return modelPoints(readModelFile(std::filesystem::path(file.toStdU16String())), settings);
}

ImportDialog& ImportHistoryTest::importWindow() {
    return programme->importing().dialog();
}

EditHistory& ImportHistoryTest::history() {
    return programme->history();
}

QString ImportHistoryTest::writeFile(const QString& name, const QByteArray& bytes) {
    const QString full = path(name);
    QFile file(full);
    // Failures are EXPECTs, so the test goes on and the full name is returned even when the write
    // failed.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    EXPECT_EQ(file.write(bytes), bytes.size());
    return full;
}

void ImportHistoryTest::importer(const QString& file) {
    // The answer is set only for the time of the trigger, since the dialog runs inside it.
    // Clearing it afterwards makes any later open dialog cancel.
    platform.answerOpen = [file](FileDialog& dialog) {
        dialog.setFileName(file);
        return true;
    };
    ui().miImporter->trigger();
    platform.answerOpen = nullptr;
    EXPECT_TRUE(readingOver());
}

bool ImportHistoryTest::readingOver() {
    // Polls while handling events, for up to 20 s, and returns true as soon as reading() is false.
    return QTest::qWaitFor([this] { return !importWindow().reading(); }, 20000);
}

void ImportHistoryTest::clickImporter() {
    importWindow().btnImporter().click();
    settle();
}

void ImportHistoryTest::importFile(const QString& file, bool replace) {
    importer(file);
    (replace ? importWindow().rbRemplacer() : importWindow().rbAjouter()).setChecked(true);
    clickImporter();
}

void ImportHistoryTest::annuler() {
    ui().miAnnuler->trigger();
    settle();
}

void ImportHistoryTest::retablir() {
    ui().miRetablir->trigger();
    settle();
}

QString ImportHistoryTest::undoItem() {
    // Every '&' is removed, so "&Annuler" reads "Annuler".
    return ui().miAnnuler->text().remove(u'&');
}

QString ImportHistoryTest::redoItem() {
    return ui().miRetablir->text().remove(u'&');
}

} // namespace frangeur
