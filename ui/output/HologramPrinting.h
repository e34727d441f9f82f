#pragma once
// Putting the hologram on a page: one device pixel for each image pixel, no
// scaling, no smoothing and no lossy compression, shifted by the offsets,
// with the control ruler beside it when asked; and the one-page document
// around it, never left half done. A print and its preview draw the page
// through the same paintPage().

#include "files/ControlRuler.h"
#include "synthesis/HoloImage.h"

#include <QImage>
#include <QPointF>
#include <QSize>

#include <functional>
#include <optional>

class QPainter;
class QPrinter;

namespace frangeur {

// The picture that goes to the page: the image's colours, opaque. Made before
// the document begins, so that a lack of memory stops the print before
// anything reaches the printer. Throws ResourceError when it cannot be made.
QImage pagePicture(const HoloImage& image);

// Paints the picture with its top-left pixel at device pixel (decalX, decalY)
// of the painter's device, counted from the printable area's corner, over a
// square of `side` device pixels: one device pixel per picture pixel when
// the picture has that side, smoothly scaled otherwise (a preview's); pixels
// that fall off the page are simply not printed.
void paintHologram(QPainter& painter, const QImage& picture, int decalX, int decalY, int side);

// Paints the control ruler with the top-left corner of its drawing at
// `topLeft` (device pixels), its millimetres in the device's own units at
// `deviceDotsPerInch`: filled rectangles and text, never a picture, so that
// nothing is resampled on the way to the paper.
void paintRuler(QPainter& painter, const RulerDrawing& ruler, QPointF topLeft,
                double deviceDotsPerInch);

// Everything the page holds, made before the document begins.
struct PrintedPage {
    QImage picture; // pagePicture(), or a reduction of it for a preview
    int side = 0;   // of the hologram, in device pixels
    int decalX = 0, decalY = 0;
    std::optional<RulerDrawing> ruler;
};

// The page of an image computed for `dotsPerInch`, with the ruler when
// values are given. Throws as pagePicture().
PrintedPage printedPage(const HoloImage& image, int decalX, int decalY,
                        const std::optional<RulerValues>& ruler, int dotsPerInch);

// The largest side of the hologram's picture in a preview's page.
inline constexpr int kPreviewSide = 1200;

// The same page for a preview on the screen: the hologram's picture reduced
// to at most kPreviewSide pixels a side, each pixel the average of those it
// stands for (so that fine fringes show as the grey they make rather than as
// a pattern that is not on the sheet), drawn at the hologram's true size.
// A preview records its page, pictures included, and a full-sized picture
// would take seconds to record.
PrintedPage previewedPage(const HoloImage& image, int decalX, int decalY,
                          const std::optional<RulerValues>& ruler, int dotsPerInch);

// Where the ruler goes, in device pixels from the printable area's corner:
// under the hologram (its left end with the image's, kept on the page), or
// beside it on the right when only there it fits in `printable`.
QPointF rulerPlace(const PrintedPage& page, const RulerDrawing& ruler, double deviceDotsPerInch,
                   QSize printable);

// The whole page on a printer's painter (a print or its preview), whose
// device has `deviceDotsPerInch` and a printable area of `printable` device
// pixels.
void paintPage(QPainter& painter, const PrintedPage& page, double deviceDotsPerInch,
               QSize printable);

// One page: begins the document, lets drawPage paint it and ends it. Throws
// Error when the document cannot begin. When drawPage fails, the document is
// aborted before the error passes on. A printer that writes a file writes it
// as saves do: a new file that replaces the previous one once complete, none
// left when the print fails ("Impossible d'écrire le fichier « name »" when
// the file cannot be written whole).
void printPage(QPrinter& printer, const std::function<void(QPainter&)>& drawPage);

} // namespace frangeur
