#include "ui/output/HologramPrinting.h"

#include "numbers/Errors.h"
#include "ui/widgets/HoloPicture.h"

#include <QFile>
#include <QPainter>
#include <QPrinter>

namespace frangeur {

QImage pagePicture(const HoloImage& image) {
    if (image.side() <= 0) return QImage();
    // The picture's fourth byte is 0, which a PDF would take for transparency:
    // an opaque copy of the same colours goes to the page.
    QImage picture = pictureOf(image).convertToFormat(QImage::Format_RGB32);
    // Qt answers a lack of memory with a null image, which would print as a
    // blank page.
    if (picture.isNull()) throw ResourceError("Plus de ressources système");
    return picture;
}

void paintHologram(QPainter& painter, const QImage& picture, int decalX, int decalY) {
    if (picture.isNull()) return;
    painter.save();
    painter.resetTransform();
    // Without this Qt stores the image in a PDF as JPEG, which would blur the
    // fringes; and no smoothing, since every dot counts.
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(QPoint(decalX, decalY), picture);
    painter.restore();
}

void printPage(QPrinter& printer, const std::function<void(QPainter&)>& drawPage) {
    QPainter painter;
    if (!painter.begin(&printer)) throw Error("Impossible de commencer l'impression");
    try {
        drawPage(painter);
    } catch (...) {
        // Qt's PDF and CUPS engines cannot abort: ending the painter completes
        // the document. A file being written is then removed, so that no
        // partial page is left; a CUPS job goes out all the same, which is why
        // the picture is made before the document begins.
        printer.abort();
        painter.end();
        if (!printer.outputFileName().isEmpty()) QFile::remove(printer.outputFileName());
        throw;
    }
    if (!painter.end()) throw Error("L'impression n'a pas pu être terminée");
}

} // namespace frangeur
