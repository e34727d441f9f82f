/*
 * Turns a hologram image into a QImage and paints it in the image control at the current scale.
 * paintEvent prefers a given averaged reduction, draws just the exposed part directly at scale 1,
 * and otherwise scales the whole picture without smoothing inside a clip. setImage drops any
 * reduction, since it was made from the old image, and setScale keeps one only below 1.
 */
#include "ui/widgets/HoloPicture.h"

#include "synthesis/HoloImage.h"

#include <QImage>
#include <QPaintEvent>
#include <QPainter>

#include <bit>
#include <utility>

namespace frangeur {

QImage pictureOf(const HoloImage& image) {
    const int side = image.side();
    if (side == 0) return QImage();
    const auto* bytes = reinterpret_cast<const uchar*>(image.pixels().data());
    const qsizetype stride = static_cast<qsizetype>(side) * 4;
    if constexpr (std::endian::native == std::endian::little)
        return QImage(bytes, side, side, stride, QImage::Format_RGBX8888);
    // On a big-endian machine the word's bytes lie in another order, so each word is split by
    // value: 0x00332211 gives red 0x11, green 0x22 and blue 0x33.
    QImage copy(side, side, QImage::Format_RGB32);
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x) {
            const uint32_t c = image.pixel(x, y);
            copy.setPixel(x, y, qRgb(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF));
        }
    return copy;
}

HoloPicture::HoloPicture(QWidget* parent) : ImageControl(parent) {
    setObjectName(QStringLiteral("Image1"));
}

void HoloPicture::setImage(std::shared_ptr<const HoloImage> image) {
    image_ = std::move(image);
    reduced_ = QImage();
    update();
}

void HoloPicture::setScale(double scale, QImage reduced) {
    // A zero or negative scale is taken as 1.
    scale_ = scale > 0 ? scale : 1;
    // A reduction passed with a scale of 1 or more is dropped, so painting goes back to the image
    // itself.
    reduced_ = scale_ < 1 ? std::move(reduced) : QImage();
    update();
}

void HoloPicture::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect exposed = event->rect();
    if (!image_) {
        painter.fillRect(exposed, Qt::white);
        return;
    }
    // The window colour covers whatever the picture does not reach, since the control paints all
    // of itself.
    painter.fillRect(exposed, palette().color(QPalette::Window));
    if (!reduced_.isNull()) {
        const QRect shown = exposed.intersected(reduced_.rect());
        if (!shown.isEmpty()) painter.drawImage(shown.topLeft(), reduced_, shown);
        return;
    }
    // The picture is rebuilt on each paint; on a little-endian machine that only wraps the image's
    // pixels.
    const QImage picture = pictureOf(*image_);
    if (scale_ == 1) {
        const QRect shown = exposed.intersected(picture.rect());
        if (!shown.isEmpty()) painter.drawImage(shown.topLeft(), picture, shown);
        return;
    }
    // Square pixels when enlarged, one pixel of each block when reduced:
    // only the part exposed is drawn.
    painter.setRenderHint(QPainter::SmoothPixmapTransform, false);
    painter.setClipRect(exposed);
    // For example, a 1000-pixel image at scale 2 fills a 2000-unit square, each image pixel a 2 by
    // 2 block; at 0.5 it fills 500.
    const double side = image_->side() * scale_;
    painter.drawImage(QRectF(0, 0, side, side), picture);
}

QImage averagedPicture(const HoloImage& image, int side) {
    // An empty image or a non-positive side gives a null picture, which setScale treats as no
    // reduction.
    if (image.side() <= 0 || side <= 0) return QImage();
    // The scaling makes new pixels, so the result does not point into the hologram's buffer.
    return pictureOf(image)
        .scaled(side, side, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

} // namespace frangeur
