#pragma once
// Putting the hologram on a page: one device pixel for each image pixel, no
// scaling, no smoothing and no lossy compression, shifted by the offsets; and
// the one-page document around it, never left half done.

#include "synthesis/HoloImage.h"

#include <QImage>

#include <functional>

class QPainter;
class QPrinter;

namespace frangeur {

// The picture that goes to the page: the image's colours, opaque. Made before
// the document begins, so that a lack of memory stops the print before
// anything reaches the printer. Throws ResourceError when it cannot be made.
QImage pagePicture(const HoloImage& image);

// Paints the picture with its top-left pixel at device pixel (decalX, decalY)
// of the painter's device, counted from the printable area's corner; pixels
// that fall off the page are simply not printed.
void paintHologram(QPainter& painter, const QImage& picture, int decalX, int decalY);

// One page: begins the document, lets drawPage paint it and ends it. Throws
// Error when the document cannot begin. When drawPage fails, the document is
// aborted before the error passes on. A printer that writes a file writes it
// as saves do: a new file that replaces the previous one once complete, none
// left when the print fails ("Impossible d'écrire le fichier « name »" when
// the file cannot be written whole).
void printPage(QPrinter& printer, const std::function<void(QPainter&)>& drawPage);

} // namespace frangeur
