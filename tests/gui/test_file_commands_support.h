#pragma once
// What the file, print and export command tests share: the program started
// with its scene editing, a folder of their own for the files, the dialogs
// answered as the user would answer them, and the state of the window read
// back in one piece to see what a command changed.

#include "tests/gui/SceneBindingTestSupport.h"

#include "scene/HoloObj.h"
#include "synthesis/HoloImage.h"

#include <QImage>
#include <QMarginsF>
#include <QPoint>
#include <QStringList>
#include <QTemporaryDir>

#include <cstdint>
#include <vector>

namespace frangeur {

class FileCommands;
class TFHolo;
struct ColourRamp;

using Bytes = std::vector<uint8_t>;

Bytes readBytes(const QString& path);
QStringList sorted(QStringList names);
void writeBytes(const QString& path, const Bytes& bytes);

// Where the points show in a view, in the order FileCommandsTest::
// blackPixels() finds them.
std::vector<QPoint> pixelsOf(const std::vector<THoloObj>& points, View view);

// The page pixels of a printed corner that differ from the black-and-white
// image printed at (left, top) on white paper: pure black exactly where a
// black image pixel lands, pure white elsewhere. -1 without a page.
int pageMismatches(const QImage& page, const HoloImage& image, int left, int top);

class FileCommandsTest : public SceneBindingTest {
  protected:
    void SetUp() override;

    FileCommands& files();
    TFHolo& holo();
    ColourRamp& ramp();

    // A name in the test's own folder.
    QString path(const QString& name) const;

    // The commands, through their menu items or keys; each answers its
    // dialog with the name given, or cancels it for an empty name (dialogs
    // shown later are cancelled).
    void nouveau();
    void ouvrir(const QString& name);
    void enregistrerSous(const QString& name);
    void ctrlS();
    void clickImprimer();
    void enregistrerHologramme(const QString& name);
    void clickCalculer();

    // A point added by a right click in the front view (its Z from PointRef).
    void addPoint(QPoint at);

    // The save dialog confirmed with this name; filter and defaultExt receive
    // what the command set in the dialog.
    void answerSaveAs(const QString& name, QString& filter, QString& defaultExt);

    // The printer dialog confirmed with a PDF file as the printer.
    void answerPrinterWithPdf(const QString& pdf, QMarginsF marginsInPoints = {});

    // Every parameter field's text and every option control's state.
    QStringList settings();
    // Both views as the window shows them.
    std::vector<QImage> viewPictures();
    bool viewsWhite();
    // The points a view shows: its black pixels, as (across, down).
    std::vector<QPoint> blackPixels(View view);
    // The enabled ones among the commands the file commands switch, by name
    // in alphabetical order.
    QStringList enabledCommands();

    // The image of the scene's points with the values the window shows now,
    // computed by the reference loop.
    HoloImage expectedImage();

    QTemporaryDir dir;
};

} // namespace frangeur
