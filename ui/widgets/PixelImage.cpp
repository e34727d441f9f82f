#include "ui/widgets/PixelImage.h"

#include <QPainter>

namespace frangeur {

PixelImage::PixelImage(QSize size, QWidget* parent)
    : ImageControl(parent), image_(size, QImage::Format_RGB32) {
    image_.fill(Qt::white);
    // The status bar follows the pointer over the views, buttons held or not.
    setMouseTracking(true);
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

} // namespace frangeur
