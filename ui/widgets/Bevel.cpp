/*
 * Draws a one-pixel bevel as four one-pixel strips, swapping the palette's Light and Dark between
 * raised and lowered.
 */
#include "ui/widgets/Bevel.h"

#include <QPainter>
#include <QPalette>

namespace frangeur {

void drawBevel(QPainter& painter, const QRect& r, BevelKind kind, const QPalette& palette) {
    if (kind == BevelKind::None) return;
    const QColor light = palette.color(QPalette::Light);
    const QColor dark = palette.color(QPalette::Dark);
    const QColor topLeft = kind == BevelKind::Raised ? light : dark;
    const QColor bottomRight = kind == BevelKind::Raised ? dark : light;
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), topLeft);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), topLeft);
    // The bottom and right strips are drawn last, so the bottom-left and top-right corner pixels
    // take the bottom-right colour.
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), bottomRight);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), bottomRight);
}

} // namespace frangeur
