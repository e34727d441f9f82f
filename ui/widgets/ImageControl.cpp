/*
 * Turns mouse events into signals that carry positions in widget pixels, and reports a click when
 * a left press made on the control is later released inside its rectangle.
 */
#include "ui/widgets/ImageControl.h"

#include <QMouseEvent>

namespace frangeur {

ImageControl::ImageControl(QWidget* parent) : QWidget(parent) {
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ImageControl::mousePressEvent(QMouseEvent* event) {
    // The flag ties a click to a press this control received.
    if (event->button() == Qt::LeftButton) leftPressed_ = true;
    emit mousePressed(event->button(), event->position().toPoint());
}

void ImageControl::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event->position().toPoint(), event->globalPosition().toPoint());
}

void ImageControl::mouseReleaseEvent(QMouseEvent* event) {
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton && leftPressed_) {
        leftPressed_ = false;
        // A release outside the rectangle ends the press without a click.
        if (rect().contains(position)) emit clicked();
    }
    emit mouseReleased(event->button(), position);
}

} // namespace frangeur
