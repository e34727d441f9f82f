#include "HologramPrinting.h"

#include <QPainter>

namespace frangeur {

QImage toQImage(const HoloImage& image) {
    const int side = image.side();
    QImage out(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y) {
        const uint32_t* in = image.row(y);
        QRgb* line = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < side; ++x) {
            uint32_t c = in[x]; // 0x00BBGGRR
            line[x] = qRgb(static_cast<int>(c & 0xFF), static_cast<int>((c >> 8) & 0xFF),
                           static_cast<int>((c >> 16) & 0xFF));
        }
    }
    return out;
}

void paintHologram(QPainter& painter, const HoloImage& image, int decalX, int decalY) {
    if (image.side() <= 0) return;
    painter.save();
    painter.resetTransform();
    // Without this Qt stores the image in a PDF as JPEG, which would blur the
    // fringes; and no smoothing, since every dot counts.
    painter.setRenderHint(QPainter::LosslessImageRendering, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.drawImage(QPoint(decalX, decalY), toQImage(image));
    painter.restore();
}

} // namespace frangeur
