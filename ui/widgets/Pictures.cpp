#include "ui/widgets/Pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace frangeur {

// Draws the program's small pictures into new ARGB images, transparent wherever nothing is drawn:
// the ring icon pixel by pixel, the tick and the delete glyph with a painter.
QImage programIconImage() {
    constexpr int kSide = 49;
    // The centre is the middle pixel (24 of 0 to 48), and the outer radius, 24.5, reaches the edge
    // pixels' outer sides.
    constexpr double kCentre = (kSide - 1) / 2.0;
    constexpr double kOuter = kSide / 2.0;
    // Zones of equal area: ring n ends at radius sqrt(n) times the first one.
    constexpr double kFirstRadius = 5.0;
    const QRgb yellow = qRgb(255, 230, 0);
    const QRgb dark = qRgb(40, 36, 70);
    QImage image(kSide, kSide, QImage::Format_ARGB32);
    for (int y = 0; y < kSide; ++y) {
        for (int x = 0; x < kSide; ++x) {
            const double dx = x - kCentre;
            const double dy = y - kCentre;
            const double r2 = dx * dx + dy * dy;
            if (std::sqrt(r2) > kOuter) {
                image.setPixel(x, y, qRgba(0, 0, 0, 0));
                continue;
            }
            // The zone is the squared distance divided by 25: at 6 pixels 36 / 25 gives zone 1,
            // dark; at 8 pixels 64 / 25 gives 2, yellow. The rings therefore end at 5, about 7.07,
            // 8.66 and 10 pixels.
            const int zone = static_cast<int>(r2 / (kFirstRadius * kFirstRadius));
            image.setPixel(x, y, zone % 2 == 0 ? yellow : dark);
        }
    }
    return image;
}

QIcon programIcon() {
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(programIconImage()));
    return icon;
}

QImage checkMarkGlyph() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // With the 3-pixel pen and half-pixel coordinates, each stroke is centred on a pixel's middle.
    painter.setRenderHint(QPainter::Antialiasing);
    QPen pen(QColor(0, 128, 0), 3, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    QPainterPath tick;
    // The stroke goes down from the left to the lowest point, then up to the top right.
    tick.moveTo(2.5, 8.5);
    tick.lineTo(6.5, 12.5);
    tick.lineTo(13.5, 3.5);
    painter.drawPath(tick);
    return image;
}

QImage deleteGlyph() {
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    // Two key caps...
    for (int left : {1, 9}) {
        // Caps start at columns 1 and 9, six pixels wide, with two pixels between them.
        const QRect cap(left, 6, 6, 6);
        painter.fillRect(cap, QColor(224, 224, 224));
        painter.setPen(QColor(64, 64, 64));
        // The outline is drawn one pixel smaller so that it stays inside the filled square.
        painter.drawRect(cap.adjusted(0, 0, -1, -1));
        // A small black dot on each cap.
        painter.fillRect(QRect(left + 2, 8, 2, 2), Qt::black);
    }
    // ...under a red bar.
    painter.fillRect(QRect(0, 2, 16, 2), QColor(220, 0, 0));
    return image;
}

} // namespace frangeur
