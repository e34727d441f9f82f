#include "ui/widgets/PixelImage.h"

#include <QMouseEvent>
#include <QPainter>

namespace frangeur {

PixelImage::PixelImage(QSize size, QWidget* parent)
    : QWidget(parent), image_(size, QImage::Format_RGB32) {
    image_.fill(Qt::white);
    setFocusPolicy(Qt::NoFocus);
    // The status bar follows the pointer over the views, buttons held or not.
    setMouseTracking(true);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void PixelImage::setImage(const QImage& image) {
    image_ = image;
    update();
}

void PixelImage::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QRect picture(QPoint(0, 0), image_.size());
    if (!picture.contains(rect())) painter.fillRect(rect(), palette().color(QPalette::Window));
    painter.drawImage(0, 0, image_);
}

void PixelImage::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::LeftButton) leftPressed_ = true;
    emit mousePressed(event->button(), event->position().toPoint(), event->modifiers());
}

void PixelImage::mouseMoveEvent(QMouseEvent* event) {
    emit mouseMoved(event->buttons(), event->position().toPoint(), event->modifiers());
}

void PixelImage::mouseReleaseEvent(QMouseEvent* event) {
    // The click comes before the release, as the handlers expect.
    const QPoint position = event->position().toPoint();
    if (event->button() == Qt::LeftButton && leftPressed_) {
        leftPressed_ = false;
        if (rect().contains(position)) emit clicked();
    }
    emit mouseReleased(event->button(), position, event->modifiers());
}

} // namespace frangeur
