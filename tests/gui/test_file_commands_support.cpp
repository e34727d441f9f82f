/*
 * Helpers and a fixture for the tests of the file, print and export commands. The free functions
 * turn scene points into the black pixels a view should show, compare a printed page with a
 * black-and-white image, and move raw bytes in and out of files. FileCommandsTest adds a temporary
 * folder to SceneBindingTest. Each command helper puts an answer into `platform` for its dialog,
 * triggers the menu item, key or button, and settles. The open and save helpers then clear that
 * answer. The readers (`settings`, `enabledCommands`, `blackPixels`, `viewsWhite`) return the
 * window's state in forms that two snapshots can compare with ==.
 */
#include "tests/gui/test_file_commands_support.h"

#include "synthesis/ColourRamp.h"
#include "synthesis/Synthesis.h"
#include "ui/calculation/Affichage.h"
#include "ui/calculation/CalculationFields.h"
#include "ui/mainwindow/Principal.h"
#include "ui/project/FileCommands.h"
#include "ui/widgets/FieldEdit.h"
#include "ui/widgets/FileDialog.h"
#include "ui/widgets/FramedGroup.h"
#include "ui/widgets/PixelImage.h"
#include "ui/widgets/PrinterSetupDialog.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QPageLayout>
#include <QPrinter>
#include <QRadioButton>
#include <QToolButton>

#include <algorithm>

namespace frangeur {

// The XY view maps X across and Y down, and the ZY view maps Z across and Y down. Sorting by row,
// then column, gives the order of `blackPixels`' row scan. For example, points (3,5,9) and (3,5,2)
// both give (3,5) in XY, kept once; in ZY they give (2,5) and then (9,5).
std::vector<QPoint> pixelsOf(const std::vector<THoloObj>& points, View view) {
    std::vector<QPoint> pixels;
    for (const THoloObj& p : points)
        pixels.push_back(view == View::XY ? QPoint(p.X, p.Y) : QPoint(p.Z, p.Y));
    std::sort(pixels.begin(), pixels.end(),
              [](QPoint a, QPoint b) { return a.y() != b.y() ? a.y() < b.y() : a.x() < b.x(); });
    // `std::unique` only drops neighbours, so it needs the sort above; points that share a pixel
    // show as one black pixel.
    pixels.erase(std::unique(pixels.begin(), pixels.end()), pixels.end());
    return pixels;
}

// -1 tells "no page" apart from a page with 0 mismatches. Each page pixel is moved into image
// coordinates by subtracting (left, top): with left=10 and top=20, page pixel (10,20) is checked
// against image pixel (0,0).
int pageMismatches(const QImage& page, const HoloImage& image, int left, int top) {
    if (page.isNull()) return -1;
    int wrong = 0;
    for (int py = 0; py < page.height(); ++py)
        for (int px = 0; px < page.width(); ++px) {
            const int x = px - left, y = py - top;
            const bool inImage = x >= 0 && y >= 0 && x < image.side() && y < image.side();
            // Only opaque pure black or pure white matches, so any grey or blended pixel counts as
            // wrong.
            const QRgb expected = inImage && image.pixel(x, y) == kBlack ? 0xFF000000 : 0xFFFFFFFF;
            wrong += page.pixel(px, py) != expected;
        }
    return wrong;
}

// An empty result comes both from a file that cannot be opened and from an empty file.
Bytes readBytes(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) return {};
    const QByteArray all = file.readAll();
    return Bytes(all.begin(), all.end());
}

QStringList sorted(QStringList names) {
    names.sort();
    return names;
}

// Truncate lets shorter bytes fully replace a longer old file. An ASSERT failing here only returns
// from this helper; the calling test goes on.
void writeBytes(const QString& path, const Bytes& bytes) {
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ASSERT_EQ(
        file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<qint64>(bytes.size())),
        static_cast<qint64>(bytes.size()));
}

// The base setup runs first; the folder must exist before `path()` names are used.
void FileCommandsTest::SetUp() {
    SceneBindingTest::SetUp();
    ASSERT_TRUE(dir.isValid());
}

FileCommands& FileCommandsTest::files() {
    return programme->files();
}

TFHolo& FileCommandsTest::holo() {
    return programme->FHolo();
}

ColourRamp& FileCommandsTest::ramp() {
    return programme->ramp();
}

QString FileCommandsTest::path(const QString& name) const {
    return dir.filePath(name);
}

namespace {

// The name is captured by value, so the answer outlives its argument. An empty name returns false
// and sets no file name.
std::function<bool(FileDialog&)> choose(const QString& name) {
    return [name](FileDialog& dialog) {
        if (name.isEmpty()) return false;
        dialog.setFileName(name);
        return true;
    };
}

} // namespace

void FileCommandsTest::nouveau() {
    ui().miNouveau->trigger();
    settle();
}

// The answer stays in place through `settle()`, so a dialog reached by queued work still gets it.
// Clearing it keeps later dialogs from reusing the name.
void FileCommandsTest::ouvrir(const QString& name) {
    platform.answerOpen = choose(name);
    ui().miOuvrir->trigger();
    settle();
    platform.answerOpen = nullptr;
}

// `filter` and `defaultExt` are captured by reference and must outlive the save dialog. This
// answer is not cleared here, so every later save dialog gets it until it is replaced.
void FileCommandsTest::answerSaveAs(const QString& name, QString& filter, QString& defaultExt) {
    platform.answerSave = [name, &filter, &defaultExt](FileDialog& dialog) {
        filter = dialog.filter();
        defaultExt = dialog.defaultExt();
        dialog.setFileName(name);
        return true;
    };
}

void FileCommandsTest::enregistrerSous(const QString& name) {
    platform.answerSave = choose(name);
    ui().miEnregistrerSous->trigger();
    settle();
    platform.answerSave = nullptr;
}

// The window is activated first so that Ctrl+S goes to the main window.
void FileCommandsTest::ctrlS() {
    activate(F());
    press(F(), Qt::Key_S, Qt::ControlModifier);
    settle();
}

// The second activation makes the main window the active one again for the next helper, whatever
// the print command showed.
void FileCommandsTest::clickImprimer() {
    activate(F());
    click(*ui().btnImprimer);
    settle();
    activate(F());
}

void FileCommandsTest::enregistrerHologramme(const QString& name) {
    platform.answerSave = choose(name);
    ui().miEnregHolo->trigger();
    settle();
    platform.answerSave = nullptr;
}

void FileCommandsTest::clickCalculer() {
    activate(F());
    click(*ui().btnCalculer);
    settle();
    activate(F());
}

void FileCommandsTest::addPoint(QPoint at) {
    activate(F());
    // The desktop reports no move to where the pointer already is, and a
    // test's window opens where the last one was: a move elsewhere first.
    moveTo(View::XY, at + QPoint(1, 1));
    clickAt(View::XY, Qt::RightButton, at);
    settle();
}

// The answer redirects the dialog's own printer to a PDF on A4 and returns true to confirm. Like
// `answerSaveAs`, it stays installed.
void FileCommandsTest::answerPrinterWithPdf(const QString& pdf, QMarginsF marginsInPoints) {
    platform.answerPrinter = [pdf, marginsInPoints](PrinterSetupDialog& dialog) {
        QPrinter& printer = dialog.printer();
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(pdf);
        printer.setPageSize(QPageSize(QPageSize::A4));
        printer.setPageMargins(marginsInPoints, QPageLayout::Point);
        return true;
    };
}

// Entries read "objectName=value", with "=on" or "=off" for buttons (for example "cbEpsilon=on")
// and the index for colour lists. The fixed order lets snapshots be compared directly.
QStringList FileCommandsTest::settings() {
    MainControls& u = ui();
    QStringList state;
    for (QLineEdit* field :
         std::initializer_list<QLineEdit*>{u.edLambda, u.edResImp, u.edEchTZ, u.edEchPZ, u.edEchXY,
                                           u.edCoteHolo, u.edEpsilon, u.edDecalX, u.edDecalY})
        state << field->objectName() + u'=' + field->text();
    for (QAbstractButton* button :
         std::initializer_list<QAbstractButton*>{u.rbNoirBlanc, u.rb256niv, u.rbPix, u.rbVar,
                                                 u.rbTminL, u.cbEpsilon, u.cbFondBl, u.cbPhiPi})
        state << button->objectName() + QString::fromLatin1(button->isChecked() ? "=on" : "=off");
    for (QComboBox* list : {u.cbCouleur1, u.cbCouleur2})
        state << list->objectName() + u'=' + QString::number(list->currentIndex());
    return state;
}

// The XY view comes first, then ZY.
std::vector<QImage> FileCommandsTest::viewPictures() {
    return {ui().ImageXY->image(), ui().ImageZY->image()};
}

// Empty pictures count as white.
bool FileCommandsTest::viewsWhite() {
    for (const QImage& picture : viewPictures())
        for (int v = 0; v < picture.height(); ++v)
            for (int h = 0; h < picture.width(); ++h)
                if (picture.pixel(h, v) != PictureWhite) return false;
    return true;
}

// The scan goes row by row, left to right, which is the order `pixelsOf` sorts into.
std::vector<QPoint> FileCommandsTest::blackPixels(View view) {
    std::vector<QPoint> found;
    const QImage& picture = control(view).image();
    for (int v = 0; v < picture.height(); ++v)
        for (int h = 0; h < picture.width(); ++h)
            if (picture.pixel(h, v) == PictureBlack) found.push_back({h, v});
    return found;
}

// Menu items and controls are gathered into one list and then sorted, so the result does not
// depend on the order they are listed in.
QStringList FileCommandsTest::enabledCommands() {
    MainControls& u = ui();
    QStringList names;
    for (QAction* item : {u.miCalculer, u.miImprimer, u.miMontrer, u.miEnregHolo, u.miEnregistrer,
                          u.miEnregistrerSous})
        if (item->isEnabled()) names << item->objectName();
    for (QWidget* control : std::initializer_list<QWidget*>{
             u.btnCalculer, u.btnImprimer, u.btnMontrer, u.sbSupprimer, u.gbSelection})
        if (control->isEnabled()) names << control->objectName();
    return sorted(names);
}

// The fields are parsed with the window's decimal separator, so the values match what the user
// sees.
HoloImage FileCommandsTest::expectedImage() {
    const SynthesisFields fields = synthesisFieldsFrom(ui(), F().decimalSeparator());
    ReferenceEngine engine;
    return hologramOf(fields, scene().Objets, engine);
}

} // namespace frangeur
