/*
 * Draws the reconstructed picture as a square centred in the widget, scaled to the widget's
 * shorter side, with circles at the marked pixels. fitted_ caches the scaled image: setPicture,
 * clear and resizeEvent empty it, and fitted() rebuilds it when its size no longer matches.
 * pictureSide_ only drives sizeHint, which asks for the picture's side clamped to 320..640.
 */
#include "ui/reconstruction/ReconstructionView.h"

#include <QPainter>
#include <QPen>

#include <algorithm>

namespace frangeur {

namespace {

// The side the control asks for: the picture's own, within reason.
constexpr int kSmallestSide = 320;
constexpr int kLargestSide = 640;

} // namespace

ReconstructionView::ReconstructionView(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("Picture"));
    setMinimumSize(160, 160);
    // paintEvent fills the whole widget itself, so Qt need not clear the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void ReconstructionView::setPicture(const QImage& picture, std::vector<FocusMark> marks) {
    picture_ = picture;
    fitted_ = QImage();
    marks_ = std::move(marks);
    setPictureSide(picture.width());
    update();
}

void ReconstructionView::setPictureSide(int side) {
    // Geometry is updated only when the side changes, so a series of pictures of one size does not
    // cause a new layout each time.
    if (side == pictureSide_) return;
    pictureSide_ = side;
    updateGeometry();
}

void ReconstructionView::clear() {
    picture_ = QImage();
    fitted_ = QImage();
    marks_.clear();
    update();
}

QSize ReconstructionView::sizeHint() const {
    const int side = std::clamp(pictureSide_, kSmallestSide, kLargestSide);
    return QSize(side, side);
}

QRect ReconstructionView::pictureRect() const {
    const int side = std::min(width(), height());
    // A widget of 800 by 600 gives a 600-pixel square at (100, 0).
    return QRect((width() - side) / 2, (height() - side) / 2, side, side);
}

QPointF ReconstructionView::toControl(int x, int y) const {
    const QRect area = pictureRect();
    const double scale =
        picture_.isNull() ? 1.0 : static_cast<double>(area.width()) / picture_.width();
    // Adding 0.5 aims at the pixel's centre: with a 300-pixel picture in a 600 square, pixel 10
    // lands 21 pixels from the square's edge.
    return QPointF(area.left() + (x + 0.5) * scale, area.top() + (y + 0.5) * scale);
}

const QImage& ReconstructionView::fitted() {
    const QSize size = pictureRect().size();
    // Only the size is compared, so a new picture of the same size needs fitted_ emptied first,
    // which setPicture does.
    if (fitted_.size() != size) {
        // Reduced by averaging, so that a focused point keeps some of its
        // light; enlarged as squares, which shows the real pixels.
        fitted_ = picture_.scaledToWidth(size.width(), size.width() < picture_.width()
                                                           ? Qt::SmoothTransformation
                                                           : Qt::FastTransformation);
    }
    return fitted_;
}

void ReconstructionView::resizeEvent(QResizeEvent* event) {
    fitted_ = QImage();
    QWidget::resizeEvent(event);
}

void ReconstructionView::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), palette().window());
    if (picture_.isNull()) return;
    const QRect area = pictureRect();
    painter.drawImage(area.topLeft(), fitted());

    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor::fromRgb(kFocusMarkColour), 1.5));
    painter.setBrush(Qt::NoBrush);
    for (const FocusMark& mark : marks_)
        painter.drawEllipse(toControl(mark.x, mark.y), kFocusMarkRadius, kFocusMarkRadius);
}

} // namespace frangeur
