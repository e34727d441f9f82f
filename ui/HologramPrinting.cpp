#include "HologramPrinting.h"

#include "HoloPicture.h"

#include <QPainter>

namespace frangeur {

void paintHologram(QPainter& painter, const HoloImage& image, int decalX, int decalY) {
    if (image.side() <= 0) return;
    painter.save();
    painter.resetTransform();
    // Without this Qt stores the image in a PDF as JPEG, which would blur the
    // fringes; and no smoothing, since every dot counts.
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The picture's fourth byte is 0, which a PDF would take for transparency:
    // an opaque copy of the same colours goes to the page.
    painter.drawImage(QPoint(decalX, decalY),
                      pictureOf(image).convertToFormat(QImage::Format_RGB32));
    painter.restore();
}

} // namespace frangeur
