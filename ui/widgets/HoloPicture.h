#pragma once
// The image control of the hologram window: shows a hologram image, by
// default at one screen pixel per image pixel, and reports the mouse in its
// own pixels. It never copies the image: the pixels are drawn straight from
// the image it shares with whoever else reads it (printing, the export).
// Without an image it shows a white square of its own size: a new hologram
// is white, and is made only when a run writes it.
//
// At another scale, above 1 each image pixel is a square of screen pixels;
// below 1 each screen pixel shows the average of the image pixels it covers,
// once that reduction is given (fine fringes then show as the grey they
// make, not as a pattern that is not on the sheet), and one of them until
// then.

#include "ui/widgets/ImageControl.h"

#include <QImage>

#include <memory>

namespace frangeur {

class HoloImage;

class HoloPicture : public ImageControl {
    Q_OBJECT
  public:
    explicit HoloPicture(QWidget* parent);

    // The image shown, or none for white.
    void setImage(std::shared_ptr<const HoloImage> image);

    // The scale, and below 1 the averaged reduction to it when there is one
    // (a picture of the image's side times the scale, rounded).
    void setScale(double scale, QImage reduced = QImage());
    double scale() const { return scale_; }
    bool hasReduction() const { return !reduced_.isNull(); }

  protected:
    void paintEvent(QPaintEvent* event) override;

  private:
    std::shared_ptr<const HoloImage> image_;
    double scale_ = 1;
    QImage reduced_;
};

// The image as a QImage over the same pixels (0x00BBGGRR words are R, G, B, X
// bytes in memory on a little-endian machine); a converted copy elsewhere.
// Valid while the image keeps its side.
QImage pictureOf(const HoloImage& image);

// The image reduced to `side` pixels a side, each pixel the average of those
// it covers (Qt's smooth reduction averages them all), opaque.
QImage averagedPicture(const HoloImage& image, int side);

} // namespace frangeur
