/*
 * Paints a one-pixel black border along the widget's edges and lets the mouse through to whatever
 * lies beneath.
 */
#include "ui/widgets/OutlineShape.h"

#include <QPainter>

namespace frangeur {

OutlineShape::OutlineShape(QWidget* parent) : QWidget(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents);
}

void OutlineShape::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect r = rect();
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), Qt::black);
    // bottom() and right() are the last row and column, so with a height of 1 the top and bottom
    // lines are one row.
    painter.fillRect(QRect(r.left(), r.bottom(), r.width(), 1), Qt::black);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), Qt::black);
    painter.fillRect(QRect(r.right(), r.top(), 1, r.height()), Qt::black);
}

} // namespace frangeur
