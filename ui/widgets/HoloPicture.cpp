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
    update();
}

void HoloPicture::paintEvent(QPaintEvent* event) {
    QPainter painter(this);
    const QRect exposed = event->rect();
    if (!image_) {
        painter.fillRect(exposed, Qt::white);
        return;
    }
    const QRect picture(0, 0, image_->side(), image_->side());
    painter.fillRect(exposed, palette().color(QPalette::Window));
    const QRect shown = exposed.intersected(picture);
    if (!shown.isEmpty()) painter.drawImage(shown.topLeft(), pictureOf(*image_), shown);
}

} // namespace frangeur
